// VornPacket: base of the loading packets that the packet loader runs at start-up; a packet
// reports its progress as a status text and is loaded once the progress reaches 100.
// VornPacketAsset<T> gives a packet type the data-asset plumbing. Depends on engine
// Resources, Task and the designer-bindable string event. Main thread only.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "core/ui/VornEventHandle.h"
#include "engine/core/Resources.h"
#include "engine/core/Task.h"

namespace vorn {

class VornPacket : public engine::ScriptableObject {
 public:
  // Raised with "<namePacket>... <progress>%" whenever the progress is set.
  VornEventHandleString handleProgress;
  // Display name, used in the progress text.
  std::string namePacket;

  [[nodiscard]] bool Loaded() const { return _loaded; }
  void SetLoaded(bool value) { _loaded = value; }
  [[nodiscard]] float Progress() const { return _progress; }
  // Stores the percentage, raises the progress text, and marks the packet loaded at 100 or more.
  void SetProgress(float value);

  // Does the packet's work; the task completes when it is done.
  virtual engine::Task<> Load() = 0;

 private:
  bool _loaded = false;
  float _progress = 0;
};

// Data-asset plumbing for a packet type T (which declares engine::Fields<T>).
template <class T>
using VornPacketAsset = engine::Asset<T, VornPacket>;

// The bundle packet: completes at once without touching progress or the loaded flag.
class LoadPacketBundle : public VornPacketAsset<LoadPacketBundle> {
 public:
  engine::Task<> Load() override;
};

}  // namespace vorn

template <>
struct engine::Fields<vorn::LoadPacketBundle> {
  static constexpr std::string_view Name = "LoadPacketBundle";
  static constexpr auto List = std::make_tuple(engine::Field("namePacket", &vorn::VornPacket::namePacket));
};
