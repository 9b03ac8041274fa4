// Floating money texts: the text template with its rise-and-hide behaviour, and the canvas,
// pool and manager of the level. The canvas sorts under the HUD's, so windows and buttons
// always cover the texts. Depends on game/economy and engine/ui. Main thread only.
#include "content/level/FloatingTextTemplates.h"

#include <algorithm>
#include <cmath>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Random.h"
#include "engine/core/Templates.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Color.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiObject.h"
#include "game/economy/MoneyObjectUi.h"
#include "game/economy/MoneyUiPool.h"
#include "game/economy/WorldMessageManager.h"

namespace content {

namespace {

using engine::Color;
using engine::GameObject;
using engine::ui::UiObject;

// Gold on an almost black plate: above 7:1 whatever the ground or sky behind the plate.
constexpr Color kTextGold{1.0f, 0.84f, 0.2f, 1.0f};
constexpr Color kPlate{0.08f, 0.06f, 0.04f, 0.85f};
constexpr int kFontSize = 26;
// Pixels the text rises over its life, and the most it drifts sideways. A zombie's coins pay in
// the same frame a hand's width apart: a text whose plate would cover one shown in the same frame
// starts one plate higher.
constexpr float kRise = 40.0f;
constexpr float kDriftMax = 12.0f;
constexpr float kStackStep = 50.0f;
// The plate's margin around the text.
constexpr glm::vec2 kPadding{14.0f, 8.0f};
// Texts made with the level: a few zombies' worth of coins paying at once.
constexpr int kPoolStartSize = 20;
// Under the HUD canvas (sorting order 10).
constexpr int kCanvasSortingOrder = 5;

// Raises the text's body from the shown point (lifted clear of the texts shown in the same
// frame), with a little random drift, and hides the text at the end of its life, which hands it
// back to its pool; the plate is fitted to the text, which the manager sets after the text was
// activated, so both wait for the first late update.
class MoneyTextRise : public engine::Behaviour {
 public:
  void SetBody(engine::Transform& body) { _body = engine::Ref<engine::Transform>(&body); }
  void SetPlate(engine::ui::Image& plate) { _plate = engine::Ref<engine::ui::Image>(&plate); }
  void SetLabel(engine::ui::Text& label) { _label = engine::Ref<engine::ui::Text>(&label); }

 protected:
  void OnEnable() override {
    _age = 0.0f;
    _shownFrame = engine::Time::FrameCount();
    _settled = false;
    _base = 0.0f;
    _drift = engine::Random::Range(-kDriftMax, kDriftMax);
    Show();
  }
  void LateUpdate() override {
    if (!_settled) Settle();
    _age += engine::Time::DeltaTime();
    if (_age >= kMoneyTextLife) {
      gameObject().SetActive(false);
      return;
    }
    Show();
  }

 private:
  void Show() {
    const float t = std::clamp(_age / kMoneyTextLife, 0.0f, 1.0f);
    // Quick at first, then settling, like a number thrown up.
    const float eased = 1.0f - (1.0f - t) * (1.0f - t);
    if (engine::Transform* body = _body.Get()) body->SetLocalPosition({_drift * eased, _base + kRise * eased, 0.0f});
    engine::ui::Text* label = _label.Get();
    engine::ui::Image* plate = _plate.Get();
    if (label != nullptr && plate != nullptr) {
      const glm::vec2 size = label->PreferredSize();
      UiObject::Rect(plate->gameObject()).SetSizeDelta(size + 2.0f * kPadding);
      UiObject::Rect(label->gameObject()).SetSizeDelta(size + 2.0f * kPadding);
    }
  }

  [[nodiscard]] float PlateWidth() const {
    const engine::ui::Text* label = _label.Get();
    return (label != nullptr ? label->preferredWidth() : 0.0f) + 2.0f * kPadding.x;
  }

  // Lifts the text until its plate clears every text of the same pool (its siblings) that was
  // shown in this frame and settled before it. The root already stands over its point.
  void Settle() {
    _settled = true;
    const engine::Transform* parent = transform().Parent();
    if (parent == nullptr) return;
    const glm::vec3 at = transform().Position();
    const float width = PlateWidth();
    for (int pass = 0; pass <= parent->ChildCount(); ++pass) {
      bool lifted = false;
      for (int i = 0; i < parent->ChildCount(); ++i) {
        const engine::GameObject& sibling = parent->GetChild(i).gameObject();
        const auto* other = sibling.GetComponent<MoneyTextRise>();
        if (other == nullptr || other == this || !sibling.ActiveSelf() || !other->_settled ||
            other->_shownFrame != _shownFrame)
          continue;
        const glm::vec3 there = sibling.transform().Position() + glm::vec3(0.0f, other->_base, 0.0f);
        const bool besides = std::abs(at.x - there.x) >= 0.5f * (width + other->PlateWidth());
        if (besides || std::abs(at.y + _base - there.y) >= kStackStep) continue;
        _base = there.y + kStackStep - at.y;
        lifted = true;
      }
      if (!lifted) return;
    }
  }

  engine::Ref<engine::Transform> _body;
  engine::Ref<engine::ui::Image> _plate;
  engine::Ref<engine::ui::Text> _label;
  float _age = 0.0f;
  int _shownFrame = -1;
  bool _settled = false;
  float _base = 0.0f;
  float _drift = 0.0f;
};

GameObject& BuildMoneyText() {
  GameObject& root = UiObject::Create("MoneyText");
  UiObject::Rect(root).SetSizeDelta(glm::vec2(0.0f, 0.0f));
  auto& money = root.AddComponent<game::MoneyObjectUi>();

  GameObject& body = UiObject::Create("Body", &root.transform());
  UiObject::Rect(body).SetSizeDelta(glm::vec2(0.0f, 0.0f));

  GameObject& plateObject = UiObject::Create("Plate", &body.transform());
  auto& plate = plateObject.AddComponent<engine::ui::Image>();
  plate.SetColor(kPlate);
  // Texts float over the HUD's play area: they must not swallow its clicks.
  plate.SetRaycastTarget(false);

  GameObject& labelObject = UiObject::Create("Label", &body.transform());
  auto& label = labelObject.AddComponent<engine::ui::Text>();
  label.SetFontSize(kFontSize);
  label.SetAlignment(engine::ui::TextAnchor::MiddleCenter);
  label.SetColor(kTextGold);
  label.SetRaycastTarget(false);
  money.SetText(&label);

  auto& rise = root.AddComponent<MoneyTextRise>();
  rise.SetBody(body.transform());
  rise.SetPlate(plate);
  rise.SetLabel(label);
  return root;
}

}  // namespace

void RegisterFloatingTextTemplates() {
  engine::Templates::Register("MoneyText", []() -> GameObject& { return BuildMoneyText(); });
}

game::WorldMessageManager& BuildWorldMessages() {
  GameObject& canvas = UiObject::Create("WorldMessageCanvas");
  canvas.AddComponent<engine::ui::Canvas>().SetSortingOrder(kCanvasSortingOrder);

  GameObject& messages = UiObject::Create("WorldMessages", &canvas.transform());
  UiObject::Rect(messages).SetSizeDelta(glm::vec2(0.0f, 0.0f));
  // Configured while inactive, so the pool makes its texts from the template set here.
  messages.SetActive(false);
  auto& pool = messages.AddComponent<game::MoneyUiPool>();
  pool.SetPrefab(engine::TemplateRef("MoneyText"));
  pool.SetStartSize(kPoolStartSize);
  auto& manager = messages.AddComponent<game::WorldMessageManager>();
  manager.SetTypeMessage(game::WorldMessageManager::TypeMessage::MoreMessage);
  manager.SetPool(&pool);
  messages.SetActive(true);
  return manager;
}

}  // namespace content
