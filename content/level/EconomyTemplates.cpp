// Economy templates: the golden coin, the screen-space dollar icon and the burst played where
// an icon lands. The burst lives in screen space, where the renderer draws no particles, so
// its particle system only times the effect (and hides it through ParticleController) while
// a few UI sparks fly out and fade. Depends on game/economy MoneyObject and DollarObject,
// game/combat ParticleController, engine/render and engine/ui. Main thread only.
#include "content/level/EconomyTemplates.h"

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Templates.h"
#include "engine/core/Transform.h"
#include "engine/math/AnimationCurve.h"
#include "engine/math/Color.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Primitives.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiObject.h"
#include "game/combat/ParticleController.h"
#include "game/economy/DollarObject.h"
#include "game/economy/MoneyObject.h"

namespace content {

namespace {

using engine::Color;
using engine::GameObject;
using engine::ui::UiObject;

constexpr Color kGold{1.0f, 0.8f, 0.15f, 1.0f};
constexpr Color kDollarGreen{0.2f, 0.7f, 0.25f, 1.0f};

// Moves the sparks of a screen-space burst outwards and fades them as its timing system runs.
class UiSparks : public engine::Behaviour {
 public:
  // Pixels (canvas units) a spark travels over the whole effect.
  static constexpr float kReach = 60.0f;

  void SetTiming(engine::ParticleSystem& timing) { _timing = engine::Ref<engine::Behaviour>(&timing); }
  void AddSpark(engine::ui::Image& spark, glm::vec2 direction) {
    _sparks.push_back({engine::Ref<engine::ui::Image>(&spark), direction});
  }

 protected:
  void OnEnable() override { Show(0.0f); }
  void Update() override {
    auto* timing = static_cast<engine::ParticleSystem*>(_timing.Get());
    if (timing == nullptr || timing->main().duration <= 0) return;
    Show(timing->time() / timing->main().duration);
  }

 private:
  struct Spark {
    engine::Ref<engine::ui::Image> image;
    glm::vec2 direction;
  };

  void Show(float t) {
    const float clamped = t < 0 ? 0 : (t > 1 ? 1 : t);
    // Fast at first, then slowing, like a spark losing speed.
    const float reach = kReach * (1.0f - (1.0f - clamped) * (1.0f - clamped));
    for (const Spark& spark : _sparks) {
      engine::ui::Image* image = spark.image.Get();
      if (image == nullptr) continue;
      image->transform().SetLocalPosition(glm::vec3(spark.direction * reach, 0.0f));
      Color color = image->color();
      color.a = 1.0f - clamped;
      image->SetColor(color);
    }
  }

  // Held as a Behaviour for the reason ParticleController gives: a stopped system's IsAlive
  // (particles left) hides Object::IsAlive.
  engine::Ref<engine::Behaviour> _timing;
  std::vector<Spark> _sparks;
};

GameObject& BuildCoin() {
  GameObject& root = GameObject::Create("Coin");
  auto& coin = root.AddComponent<game::MoneyObject>();
  // Up to 0.4 half-way through the jump and back to nothing at its end.
  coin.SetCurveJump(
      engine::AnimationCurve{{0.0f, 0.0f, 1.6f, 1.6f}, {0.5f, 0.4f, 0.0f, 0.0f}, {1.0f, 0.0f, -1.6f, -1.6f}});
  coin.SetTimeLife(0.3f);

  GameObject& look = engine::CreatePrimitive(engine::PrimitiveType::Cylinder, "Body");
  look.transform().SetParent(&root.transform(), false);
  look.transform().SetLocalScale(glm::vec3(0.45f, 0.05f, 0.45f));
  auto gold = std::make_shared<engine::Material>("Coin");
  gold->SetColor(kGold);
  look.GetComponent<engine::MeshRenderer>()->SetSharedMaterial(gold);
  return root;
}

GameObject& BuildDollarIcon() {
  GameObject& root = UiObject::Create("DollarIcon");
  UiObject::Rect(root).SetSizeDelta(glm::vec2(44.0f, 44.0f));
  auto& image = root.AddComponent<engine::ui::Image>();
  image.SetColor(kDollarGreen);
  // Icons fly over the HUD: they must not swallow its clicks.
  image.SetRaycastTarget(false);
  root.AddComponent<game::DollarObject>();

  GameObject& label = UiObject::Create("Text", &root.transform());
  UiObject::Rect(label).SetSizeDelta(glm::vec2(44.0f, 44.0f));
  auto& text = label.AddComponent<engine::ui::Text>();
  text.SetText("$");
  text.SetFontSize(30);
  text.SetAlignment(engine::ui::TextAnchor::MiddleCenter);
  text.SetColor(Color::White());
  text.SetRaycastTarget(false);
  return root;
}

GameObject& BuildDollarParticle() {
  constexpr int kSparks = 8;
  GameObject& root = UiObject::Create("DollarParticle");
  UiObject::Rect(root).SetSizeDelta(glm::vec2(0.0f, 0.0f));
  auto& timing = root.AddComponent<engine::ParticleSystem>();
  auto& main = timing.main();
  main.duration = 0.45f;
  main.loop = false;
  main.maxParticles = 0;
  // Nothing is emitted: the cycle's end alone stops the system and hides the burst.
  timing.emission().enabled = false;
  timing.emission().rateOverTime = 0.0f;
  auto& sparks = root.AddComponent<UiSparks>();
  sparks.SetTiming(timing);
  for (int i = 0; i < kSparks; ++i) {
    const float angle = 6.2831853f * static_cast<float>(i) / kSparks;
    GameObject& go = UiObject::Create("Spark" + std::to_string(i), &root.transform());
    UiObject::Rect(go).SetSizeDelta(glm::vec2(10.0f, 10.0f));
    auto& spark = go.AddComponent<engine::ui::Image>();
    spark.SetColor(i % 2 == 0 ? kGold : kDollarGreen);
    spark.SetRaycastTarget(false);
    sparks.AddSpark(spark, glm::vec2(std::cos(angle), std::sin(angle)));
  }
  root.AddComponent<game::ParticleController>().SetParticleSystem(&timing);
  return root;
}

}  // namespace

void RegisterEconomyTemplates() {
  engine::Templates::Register("Coin", []() -> GameObject& { return BuildCoin(); });
  engine::Templates::Register("DollarIcon", []() -> GameObject& { return BuildDollarIcon(); });
  engine::Templates::Register("DollarParticle", []() -> GameObject& { return BuildDollarParticle(); });
}

}  // namespace content
