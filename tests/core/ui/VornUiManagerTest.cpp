// Tests of the UI window manager: settings load and its error line, window creation under
// the main canvas, group switching, the back history, element lookup and the font hand-over.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/foundation/VornRootForSingletons.h"
#include "core/ui/VornReview.h"
#include "core/ui/VornUIText.h"
#include "core/ui/VornUiElement.h"
#include "core/ui/VornUiManager.h"
#include "core/ui/VornUiManagerSettings.h"
#include "core/ui/VornUiWindow.h"
#include "core/ui/VornUiWindowGroup.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/Templates.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiObject.h"
#include "tests/core/support/VornTestWorld.h"

namespace vorn {
namespace {

using engine::LogLevel;
using engine::ui::UiObject;
using GroupPtr = std::shared_ptr<VornUiWindowGroup>;

// A window template: child "Play" (element with an Image), child "Label" (element "Play"
// too, with a Text), and a grandchild element "Deep" that is not a direct child.
engine::GameObject& BuildWindow(const std::string& name) {
  engine::GameObject& root = UiObject::Create(name);
  engine::GameObject& play = UiObject::Create("Play", &root.transform());
  play.AddComponent<engine::ui::Image>();
  play.AddComponent<VornUiElement>().nameElements = "Play";
  engine::GameObject& label = UiObject::Create("Label", &root.transform());
  // The label shows the window's own name, so a test that finds a Text can tell which window it
  // came from.
  label.AddComponent<engine::ui::Text>().SetText(name);
  label.AddComponent<VornUiElement>().nameElements = "Play";
  // The parent is "Play" and not the root, which places this element one level too deep for the
  // lookup of direct children.
  engine::GameObject& deep = UiObject::Create("Deep", &play.transform());
  deep.AddComponent<engine::ui::Text>();
  deep.AddComponent<VornUiElement>().nameElements = "Deep";
  return root;
}

// Four groups of one window each are stored as named resources, and a settings asset lists the
// groups by those names. Tests create the manager only when they call CreateManager, so they can
// change the assets beforehand or leave the manager out. The group pointers kept here are the same
// objects that the manager works on, so a test can open a group directly and then read the
// manager's history.
class VornUiManagerTest : public testing::VornTestWorld {
 protected:
  VornUiManagerTest() {
    engine::Templates::Register("TestCanvas", []() -> engine::GameObject& {
      engine::GameObject& canvas = UiObject::Create("TestCanvas");
      canvas.AddComponent<engine::ui::Canvas>();
      return canvas;
    });
    // The lambda keeps its own copy of the name, so each template goes on building its own window
    // after the loop has ended.
    for (const char* w : {"WinA", "WinB", "WinC", "WinLobby"})
      engine::Templates::Register(w, [name = std::string(w)]() -> engine::GameObject& { return BuildWindow(name); });
    a = AddGroup("GroupA", "A", {"WinA"});
    b = AddGroup("GroupB", "B", {"WinB"});
    c = AddGroup("GroupC", "C", {"WinC"});
    // The asset name "Lobby" and the group name "MainMenu" differ on purpose in this data: opening
    // by name goes by the group name, while the back step recognises the lobby by its asset name.
    lobby = AddGroup("Lobby", "MainMenu", {"WinLobby"});
    auto settings = std::make_shared<VornUiManagerSettings>();
    settings->mainCanvas = engine::TemplateRef("TestCanvas");
    // The order of this list becomes the order of the manager's windows, and element lookup by
    // name depends on it as well.
    for (const char* g : {"GroupA", "GroupB", "GroupC", "Lobby"}) settings->windowGroups.emplace_back(g);
    settings->fontAsset = "DejaVuSans";
    engine::Resources::Add("VornUiManagerSettings", settings);
  }

  // Stores each window under its template name plus "Asset" and the group under its own asset
  // name. The group refers to its windows by name, so they are found through the resources when
  // Windows() is called. The returned pointer is the stored object, not a copy.
  GroupPtr AddGroup(const std::string& asset, const std::string& nameGroup, const std::vector<std::string>& wins) {
    auto group = std::make_shared<VornUiWindowGroup>();
    group->nameGroup = nameGroup;
    for (const auto& w : wins) {
      auto window = std::make_shared<VornUiWindow>();
      window->prefabWindow = engine::TemplateRef(w);
      engine::Resources::Add(w + "Asset", window);
      group->windows.emplace_back(w + "Asset");
    }
    engine::Resources::Add(asset, group);
    return group;
  }

  // Creates the singleton and runs one frame, after which the settings have been read. Passing
  // false stops before InitWindows, for tests that check the state in between or need only the
  // settings.
  VornUiManager& CreateManager(bool init = true) {
    VornUiManager::InstantiateSingleton(true);
    Step();
    VornUiManager& manager = *VornUiManager::Instance();
    if (init) manager.InitWindows();
    return manager;
  }

  // Dereferences the window's instance, so it may be used only after InitWindows has built the
  // window and while that instance still exists.
  static engine::GameObject& Instance(const GroupPtr& group) { return *group->Windows().at(0)->InitWindow(); }
  static bool Shown(const GroupPtr& group) { return Instance(group).ActiveSelf(); }
  // Returns a copy, so a result taken earlier does not change when more groups are opened.
  std::vector<GroupPtr> History() { return VornUiManager::Instance()->openWindowGroups; }

  GroupPtr a, b, c, lobby;
};

TEST_F(VornUiManagerTest, InitWindowsBuildsEveryWindowHiddenUnderTheCanvasUnderTheManager) {
  VornUiManager& manager = CreateManager(false);
  ASSERT_EQ(manager.windows.size(), 4u);
  EXPECT_EQ(manager.windows[0], a);  // the settings' own group objects, in designer order
  // The groups are known after the first frame, but the flag stays false until InitWindows has
  // built their windows.
  EXPECT_FALSE(manager.AwaitInitAllWindow());
  manager.InitWindows();
  EXPECT_TRUE(manager.AwaitInitAllWindow());
  ASSERT_TRUE(manager.mainCanvas);
  EXPECT_EQ(manager.mainCanvas->Parent(), &manager.transform());
  EXPECT_EQ(manager.transform().Parent(), VornRootForSingletons::Instance());
  for (const GroupPtr& g : {a, b, c, lobby}) {
    EXPECT_EQ(Instance(g).transform().Parent(), manager.mainCanvas.Get());
    EXPECT_FALSE(Shown(g));
    EXPECT_FALSE(g->IsEnabledWidnow());
    // Only the direct children are elements.
    EXPECT_EQ(g->Windows()[0]->ListVornUiElements().size(), 2u);
  }
}

TEST_F(VornUiManagerTest, MissingSettingsWriteTheErrorLineAndCreateNothing) {
  const auto empty = std::filesystem::temp_directory_path() / "vorn-ui-no-assets";
  std::filesystem::create_directories(empty);
  // The constructor has already stored settings in the fixture's world. The world is dropped, the
  // statics are reset, and a new world with an empty asset folder takes its place, so the manager
  // finds nothing to load.
  world.reset();
  VornStatics::ResetForTests();
  world =
      std::make_unique<engine::World>(engine::WorldOptions{.fixedFrameTime = 1.0f / 60, .assetsDir = empty.string()});
  // The capture has to start before the manager is created, because the error line is written
  // during creation and its first frame.
  engine::ScopedLogCapture log;
  VornUiManager& manager = CreateManager(false);
  ASSERT_EQ(log->Count(LogLevel::Error), 1);
  EXPECT_EQ(log->entries.back().text, "<color=red>[VornUiManager] VornUiSettings Not Loaded == null</color>");
  EXPECT_TRUE(manager.windows.empty());
  manager.InitWindows();
  // Without settings InitWindows builds no canvas and leaves the flag false, so code that waits
  // for the flag would go on waiting.
  EXPECT_FALSE(manager.AwaitInitAllWindow());
  EXPECT_FALSE(manager.mainCanvas);
  EXPECT_EQ(manager.transform().ChildCount(), 0);
}

TEST_F(VornUiManagerTest, OpeningAGroupClosesTheOthersAndRecordsEveryOpening) {
  CreateManager();
  a->OpenWindow();
  b->OpenWindow();
  a->OpenWindow();
  EXPECT_TRUE(Shown(a));
  EXPECT_TRUE(a->IsEnabledWidnow());
  EXPECT_FALSE(Shown(b));
  EXPECT_FALSE(b->IsEnabledWidnow());
  // An opening is appended even if the group is already in the history, so "A" appears twice here.
  EXPECT_EQ(History(), (std::vector<GroupPtr>{a, b, a}));
  a->OpenWindow();  // already shown: not even the history changes
  EXPECT_EQ(History(), (std::vector<GroupPtr>{a, b, a}));
}

TEST_F(VornUiManagerTest, OpenByNameUsesNameGroupAndReportsUnknownNames) {
  VornUiManager& manager = CreateManager();
  manager.InitWindowFindByName("MainMenu");
  EXPECT_TRUE(Shown(lobby));
  engine::ScopedLogCapture log;
  manager.InitWindowFindByName("Lobby");  // the asset's name is not a group name
  // The trailing space makes this a different name: the comparison is exact and does not trim, so
  // it gives the second error.
  manager.InitWindowFindByName("B ");
  ASSERT_EQ(log->Count(LogLevel::Error), 2);
  EXPECT_EQ(log->entries[0].text, "<color=red>[VornUiManager] Окно Lobby не существует!</color>");
  EXPECT_TRUE(Shown(lobby));
  // A failed lookup closes nothing and records nothing; the lobby remains shown and is the single
  // entry.
  EXPECT_EQ(History(), std::vector<GroupPtr>{lobby});
}

TEST_F(VornUiManagerTest, BackReopensThePreviousGroupAndReordersTheHistory) {
  VornUiManager& manager = CreateManager();
  a->OpenWindow();
  b->OpenWindow();
  c->OpenWindow();
  // From a, b, c the entry before the last is b. It is taken out of its place and appended again
  // as it opens, which gives a, c, b.
  manager.OpenLastWindow();
  EXPECT_TRUE(Shown(b));
  EXPECT_FALSE(Shown(c));
  EXPECT_EQ(History(), (std::vector<GroupPtr>{a, c, b}));
  c->OpenLastWindow();  // the group's button target goes through the manager
  EXPECT_TRUE(Shown(c));
  // The second step back starts from a, c, b and moves c to the end. Repeated steps back therefore
  // swap between the last two groups and do not reach a.
  EXPECT_EQ(History(), (std::vector<GroupPtr>{a, b, c}));
}

TEST_F(VornUiManagerTest, BackNeverLeavesTheLobbyAndNeedsAnEarlierGroup) {
  VornUiManager& manager = CreateManager();
  manager.OpenLastWindow();  // empty history
  EXPECT_TRUE(History().empty());
  a->OpenWindow();
  // With one entry there is no earlier group to return to, so the shown group stays open and the
  // history is unchanged.
  manager.OpenLastWindow();  // a single entry
  EXPECT_EQ(History(), std::vector<GroupPtr>{a});
  EXPECT_TRUE(Shown(a));
  lobby->OpenWindow();
  manager.OpenLastWindow();  // the last entry is the asset named "Lobby"
  EXPECT_TRUE(Shown(lobby));
  EXPECT_FALSE(Shown(a));
  EXPECT_EQ(History(), (std::vector<GroupPtr>{a, lobby}));
}

TEST_F(VornUiManagerTest, CloseAllGroupHidesEverythingAndKeepsTheHistory) {
  VornUiManager& manager = CreateManager();
  a->OpenWindow();
  // Hiding everything does not touch the history, so its last entry need not be a group that is
  // visible.
  manager.CloseAllGroup();
  EXPECT_FALSE(Shown(a));
  EXPECT_FALSE(a->IsEnabledWidnow());
  EXPECT_EQ(History(), std::vector<GroupPtr>{a});
  a->OpenWindow();  // hidden again, so it opens and is recorded again
  EXPECT_EQ(History(), (std::vector<GroupPtr>{a, a}));
}

TEST_F(VornUiManagerTest, GetUiElementSearchesDirectChildrenByNameAndType) {
  VornUiManager& manager = CreateManager();
  // The first "Play" element of WinA has an Image; the first with a Text is the second one.
  engine::ui::Image* image = manager.GetUiElement<engine::ui::Image>("Play");
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(image->gameObject().transform().Parent(), &Instance(a).transform());
  // The first "Play" element has no Text. The search does not stop at that name match but goes on
  // to the next element that has both the name and the component.
  engine::ui::Text* text = manager.GetUiElement<engine::ui::Text>("Play");
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(text->text(), "WinA");
  // An element with this name and a Text does exist in every window, but only as a grandchild, so
  // the result is null.
  EXPECT_EQ(manager.GetUiElement<engine::ui::Text>("Deep"), nullptr);
  // The name matches and the type does not; that also gives null rather than an error.
  EXPECT_EQ(manager.GetUiElement<engine::ui::Canvas>("Play"), nullptr);
}

TEST_F(VornUiManagerTest, SecondInitMakesASecondCanvasButNoSecondWindow) {
  VornUiManager& manager = CreateManager();
  // The address is kept so that the check after the second InitWindows can tell the same instance
  // from a rebuilt one.
  engine::GameObject* first = &Instance(a);
  manager.InitWindows();
  EXPECT_EQ(&Instance(a), first);
  // The first canvas is not removed. It keeps the windows, while mainCanvas now points to the new,
  // empty one.
  EXPECT_EQ(manager.transform().ChildCount(), 2);
  EXPECT_EQ(manager.mainCanvas->ChildCount(), 0);  // the new canvas holds no windows
}

TEST_F(VornUiManagerTest, DestroyedWindowInstancesAreSkipped) {
  CreateManager();
  engine::Destroy(Instance(b));
  // A frame runs after the destroy, so that the window's reference is already empty when the group
  // is opened.
  Step();
  EXPECT_EQ(b->Windows()[0]->InitWindow(), nullptr);
  b->OpenWindow();
  // The enabled flag belongs to the group, so it is set and later cleared even though there is no
  // object to show or hide.
  EXPECT_TRUE(b->IsEnabledWidnow());
  a->OpenWindow();
  EXPECT_FALSE(b->IsEnabledWidnow());
  EXPECT_TRUE(Shown(a));
}

TEST_F(VornUiManagerTest, GroupsDoNothingWithoutAManager) {
  a->OpenWindow();
  EXPECT_FALSE(a->IsEnabledWidnow());
  // The flag is set by hand because OpenWindow did nothing; that it is still true after
  // CloseWindow shows that closing, too, needs the manager.
  a->isEnabledWindow = true;
  a->CloseWindow();
  EXPECT_TRUE(a->IsEnabledWidnow());
  EXPECT_FALSE(VornUiManager::HasInstance());
}

TEST_F(VornUiManagerTest, UiTextTakesTheSettingsFontOnlyWhenTheManagerExists) {
  // This text goes through its first frame before any manager exists, so it keeps the default
  // font.
  engine::GameObject& before = UiObject::Create("Before");
  auto& keep = before.AddComponent<engine::ui::Text>();
  before.AddComponent<VornUIText>();
  Step();
  EXPECT_EQ(keep.font()->name(), engine::ui::Font::Default()->name());

  // InitWindows is not needed here: the font comes from the settings, which are available after
  // the manager's first frame.
  CreateManager(false);
  engine::GameObject& after = UiObject::Create("After");
  auto& text = after.AddComponent<engine::ui::Text>();
  after.AddComponent<VornUIText>();
  Step();
  EXPECT_EQ(text.font(), VornUiManager::Instance()->settings->Font());
}

TEST_F(VornUiManagerTest, TheSettingsAssetOpensTheReviewGroup) {
  GroupPtr review = AddGroup("ReviewGroup", "Review", {"WinC"});
  // Load returns the object that the fixture stored, so the added group reaches the manager. This
  // must happen before CreateManager, which reads the list.
  auto settings = engine::Resources::Load<VornUiManagerSettings>("VornUiManagerSettings");
  settings->windowGroups.emplace_back("ReviewGroup");
  VornUiManager& manager = CreateManager();
  manager.InitWindowFindByName("A");
  // The settings asset carries no window itself; the call reaches the running manager, which opens
  // the review group and closes "A".
  settings->OpenReview();
  EXPECT_TRUE(Shown(review));
  EXPECT_FALSE(Shown(a));
  EXPECT_EQ(History().back(), review);
}

TEST_F(VornUiManagerTest, SubsystemRegistrationCreatesTheManagerUnderTheRoot) {
  VornUiManager::SubsystemRegistration();
  // Registration only queues a creator. The manager comes into being when that entry is called.
  ASSERT_EQ(VornLoader::SystemsInitializeFuncListFirstPriority->size(), 1u);
  (*VornLoader::SystemsInitializeFuncListFirstPriority)[0]();
  ASSERT_TRUE(VornUiManager::HasInstance());
  EXPECT_EQ(VornUiManager::Instance()->gameObject().Name(), "[VOrn] Vorn.VornCore.VornUiManager");
  EXPECT_EQ(VornUiManager::Instance()->transform().Parent(), VornRootForSingletons::Instance());
}

// The shipped settings: a main canvas and the lobby group, whose asset is named "Lobby".
class VornUiShippedSettingsTest : public testing::VornTestWorld {};

TEST_F(VornUiShippedSettingsTest, ShippedSettingsHoldTheLobbyGroup) {
  auto settings = engine::Resources::Load<VornUiManagerSettings>("VornUiManagerSettings");
  ASSERT_NE(settings, nullptr);
  EXPECT_TRUE(settings->mainCanvas.IsSet());
  const auto groups = settings->WindowGroups();
  ASSERT_FALSE(groups.empty());
  // The asset must keep this exact name, because the manager's back step stops at a group whose
  // asset is called "Lobby".
  EXPECT_EQ(groups[0]->Name(), "Lobby");
  EXPECT_EQ(groups[0]->nameGroup, "Lobby");
  EXPECT_FALSE(groups[0]->IsEnabledWidnow());
  ASSERT_FALSE(groups[0]->Windows().empty());
  EXPECT_TRUE(groups[0]->Windows()[0]->prefabWindow.IsSet());
  ASSERT_NE(settings->Font(), nullptr);
  // A Cyrillic letter is checked because the font has to cover more than Latin text.
  EXPECT_TRUE(settings->Font()->HasCharacter(U'Ж'));
}

TEST_F(VornUiShippedSettingsTest, ShippedSettingsHoldTheIosWriteReviewAddress) {
  EXPECT_EQ(VornReview::IosReviewUrl("123"), "https://apps.apple.com/app/id123?action=write-review");
}

TEST_F(VornUiShippedSettingsTest, GroupNamingAMissingWindowIsAClearError) {
  auto group = std::make_shared<VornUiWindowGroup>();
  // Adding an unknown name succeeds; the error comes only when Windows() looks the name up.
  group->windows.emplace_back("NoSuchWindow");
  engine::Resources::Add("Broken", group);
  // A plain try block is used instead of EXPECT_THROW so that the message can be checked for the
  // missing window's name.
  try {
    static_cast<void>(group->Windows());
    FAIL() << "expected an error";
  } catch (const std::runtime_error& e) {
    EXPECT_NE(std::string(e.what()).find("NoSuchWindow"), std::string::npos);
  }
}

}  // namespace
}  // namespace vorn
