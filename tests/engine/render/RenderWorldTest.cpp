// The render step's visibility over several cameras: a renderer is visible while any enabled
// camera sees it, the events come once per change (the vanished ones first), kept bounds
// follow the parents, and the registry keeps the order of enabling.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"
#include "engine/render/RenderWorld.h"
#include "tests/support/TestWorld.h"

namespace engine {
namespace {

class RenderWorldTest : public testing::TestWorld {
 protected:
  Camera& MakeCamera(const glm::vec3& position) {
    GameObject& go = GameObject::Create("Camera");
    go.transform().SetPosition(position);
    return go.AddComponent<Camera>();
  }
  // A box whose visibility events are written to the log as "<name> shown" / "<name> hidden".
  MeshRenderer& MakeBox(const std::string& name, const glm::vec3& position) {
    GameObject& go = CreatePrimitive(PrimitiveType::Box, name);
    go.transform().SetPosition(position);
    auto& r = *go.GetComponent<MeshRenderer>();
    r.BecameVisible().Add([this, name] { log.push_back(name + " shown"); });
    r.BecameInvisible().Add([this, name] { log.push_back(name + " hidden"); });
    return r;
  }
  // The log since the last call.
  std::vector<std::string> TakeLog() { return std::exchange(log, {}); }

  std::vector<std::string> log;
};

using Lines = std::vector<std::string>;

TEST_F(RenderWorldTest, VisibleWhileAnyEnabledCameraSeesIt) {
  Camera& left = MakeCamera({0, 0, 0});
  Camera& right = MakeCamera({100, 0, 0});
  MeshRenderer& a = MakeBox("A", {0, 0, 5});
  MeshRenderer& b = MakeBox("B", {100, 0, 5});
  MeshRenderer& hidden = MakeBox("C", {50, 0, -5});
  Step();
  EXPECT_EQ(TakeLog(), (Lines{"A shown", "B shown"}));
  EXPECT_TRUE(a.IsVisible());
  EXPECT_TRUE(b.IsVisible());
  EXPECT_FALSE(hidden.IsVisible());

  // Both cameras see A once it stands where their views overlap: still one event.
  a.transform().SetPosition({50, 0, 200});
  Step();
  EXPECT_EQ(TakeLog(), Lines{});
  EXPECT_TRUE(a.IsVisible());

  right.SetEnabled(false);
  Step();
  EXPECT_EQ(TakeLog(), Lines{"B hidden"});
  EXPECT_TRUE(a.IsVisible()) << "the left camera still sees A";
  EXPECT_FALSE(b.IsVisible());

  left.SetEnabled(false);
  right.SetEnabled(true);
  hidden.transform().SetPosition({100, 0, 5});
  Step();
  EXPECT_EQ(TakeLog(), (Lines{"B shown", "C shown"})) << "the right camera sees A too";
  a.transform().SetPosition({100, 0, -50});
  Step();
  EXPECT_EQ(TakeLog(), Lines{"A hidden"});

  // In one frame the vanished renderers' events come first, whatever the registry order.
  a.transform().SetPosition({100, 0, 8});
  hidden.transform().SetPosition({100, 0, -8});
  Step();
  EXPECT_EQ(TakeLog(), (Lines{"C hidden", "A shown"}));
}

// Bounds kept from an earlier frame must not keep a renderer visible (or hidden) when only a
// parent moved.
TEST_F(RenderWorldTest, MovingAParentChangesTheVisibilityOfItsChildren) {
  MakeCamera({0, 0, 0});
  GameObject& carrier = GameObject::Create("Carrier");
  GameObject& arm = GameObject::Create("Arm");
  arm.transform().SetParent(&carrier.transform(), false);
  MeshRenderer& box = MakeBox("Box", {0, 0, 0});
  box.transform().SetParent(&arm.transform(), false);
  box.transform().SetLocalPosition({0, 0, 5});
  Step(2);
  EXPECT_EQ(TakeLog(), Lines{"Box shown"});

  carrier.transform().SetPosition({0, 0, -20});
  Step();
  EXPECT_EQ(TakeLog(), Lines{"Box hidden"});
  arm.transform().SetLocalPosition({0, 0, 25});
  Step();
  EXPECT_EQ(TakeLog(), Lines{"Box shown"});
  carrier.transform().SetLocalEulerAngles({0, 180, 0});
  Step();
  EXPECT_EQ(TakeLog(), Lines{"Box hidden"});
}

// A camera rendered on request (here a disabled one) refreshes its own list but is no part of
// the frame's visibility.
TEST_F(RenderWorldTest, CameraRenderedOnRequestChangesNoVisibility) {
  MakeCamera({0, 0, 0});
  Camera& extra = MakeCamera({100, 0, 0});
  extra.SetEnabled(false);
  MeshRenderer& seen = MakeBox("Seen", {0, 0, 5});
  MeshRenderer& offView = MakeBox("Off", {100, 0, 5});
  Step();
  EXPECT_EQ(TakeLog(), Lines{"Seen shown"});

  extra.Render();
  auto& rw = world->System<RenderWorld>();
  EXPECT_EQ(rw.VisibleRenderers(extra), std::vector<Renderer*>{&offView});
  EXPECT_FALSE(offView.IsVisible());
  Step();
  EXPECT_EQ(TakeLog(), Lines{});
  EXPECT_TRUE(seen.IsVisible());
  EXPECT_FALSE(offView.IsVisible());
}

TEST_F(RenderWorldTest, RegistryKeepsEnableOrderAndRegistersOnce) {
  Camera& cam = MakeCamera({0, 0, 0});
  MeshRenderer& a = MakeBox("A", {-1, 0, 5});
  MeshRenderer& b = MakeBox("B", {0, 0, 5});
  MeshRenderer& c = MakeBox("C", {1, 0, 5});
  auto& rw = world->System<RenderWorld>();
  a.SetEnabled(false);
  a.SetEnabled(true);
  rw.Register(b);
  c.gameObject().SetActive(false);
  rw.Unregister(c);
  EXPECT_EQ(rw.Renderers(), (std::vector<Renderer*>{&b, &a}));
  Step();
  EXPECT_EQ(rw.VisibleRenderers(cam), (std::vector<Renderer*>{&b, &a}));
  EXPECT_EQ(TakeLog(), (Lines{"B shown", "A shown"}));

  // A renderer switched off is out of the lists at once, and back at the end when switched on.
  b.SetEnabled(false);
  EXPECT_EQ(rw.VisibleRenderers(cam), std::vector<Renderer*>{&a});
  EXPECT_FALSE(b.IsVisible());
  c.gameObject().SetActive(true);
  b.SetEnabled(true);
  EXPECT_EQ(rw.Renderers(), (std::vector<Renderer*>{&a, &c, &b}));
  Step();
  EXPECT_EQ(rw.VisibleRenderers(cam), (std::vector<Renderer*>{&a, &c, &b}));
  EXPECT_EQ(TakeLog(), (Lines{"C shown", "B shown"}));
}

}  // namespace
}  // namespace engine
