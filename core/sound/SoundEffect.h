// SoundEffect: the base of the per-frame effects a sound asset carries (a volume fade, for
// instance). The asset initialises each effect with itself, hands it every clip it starts,
// and subscribes its Update to the sound manager's Tick. Effects are polymorphic entries of
// the asset's "effects" list, written {"type": "<effect>", ...fields}; each effect type is
// registered once by name. Depends on engine/audio and engine/core Json. Main thread only.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/ClonePtr.h"
#include "engine/core/Json.h"
#include "engine/core/Object.h"

namespace vorn {

class SoundAsset;

class SoundEffect {
 public:
  virtual ~SoundEffect() = default;

  // The asset served (set by Initialize).
  engine::Ref<SoundAsset> Asset;
  // True once the effect has finished for the current clip.
  bool IsCompletedEffect = false;

  // Asset = the asset, the source = the asset's source.
  virtual void Initialize(SoundAsset& source);
  // Remembers the clip now playing and re-arms the effect.
  virtual void SetClip(std::shared_ptr<engine::AudioClip> clip);
  // Per-frame work; nothing in the base.
  virtual void Update() {}

  // A deep copy (assets are cloned with their effects).
  [[nodiscard]] virtual std::unique_ptr<SoundEffect> Clone() const = 0;
  // The registered type name written in the "type" member.
  [[nodiscard]] virtual std::string_view TypeName() const = 0;
  // Reads / writes the effect's own fields ("type" excluded).
  virtual void ReadFields(const nlohmann::json& json) = 0;
  [[nodiscard]] virtual nlohmann::json WriteFields() const = 0;

  // Declares an effect type so asset files naming it can be read (T derives SoundEffectOf<T>).
  template <class T>
  static void RegisterType() {
    RegisterType(std::string(engine::Fields<T>::Name), [] { return std::unique_ptr<SoundEffect>(new T()); });
  }
  static void RegisterType(std::string typeName, std::function<std::unique_ptr<SoundEffect>()> factory);
  // A new effect of the registered type; an unknown name is an invalid-argument error naming it.
  [[nodiscard]] static std::unique_ptr<SoundEffect> Create(std::string_view typeName);

 protected:
  // The source of the asset served.
  engine::Ref<engine::AudioSource> _source;
  // The clip last given by SetClip.
  std::shared_ptr<engine::AudioClip> _clip;
};

// CRTP helper: cloning and field I/O from engine::Fields<T>.
template <class T>
class SoundEffectOf : public SoundEffect {
 public:
  [[nodiscard]] std::unique_ptr<SoundEffect> Clone() const override {
    return std::make_unique<T>(static_cast<const T&>(*this));
  }
  [[nodiscard]] std::string_view TypeName() const override { return engine::Fields<T>::Name; }
  void ReadFields(const nlohmann::json& json) override { engine::FromJsonInto(json, static_cast<T&>(*this)); }
  [[nodiscard]] nlohmann::json WriteFields() const override {
    return nlohmann::json::parse(engine::ToJson(static_cast<const T&>(*this)));
  }
};

// JSON form of an effect entry: {"type": name, ...fields}; null for an empty entry.
void to_json(nlohmann::json& json, const engine::ClonePtr<SoundEffect>& effect);
void from_json(const nlohmann::json& json, engine::ClonePtr<SoundEffect>& effect);

}  // namespace vorn
