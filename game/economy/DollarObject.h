// DollarObject: one pooled dollar icon flying across the screen to the money counter; its
// state machine reacts to the progress the movement jobs advance. Depends on the event hub.
// Main thread only.
#pragma once

#include <glm/vec3.hpp>

#include "engine/core/Component.h"

namespace game {

class DollarObject : public engine::Behaviour {
 public:
  // Phases of an icon: Spawn passes on to Move at once; Destroy is arrived and hidden.
  enum class DollarState { Spawn = 0, Move = 1, Destroy = 2 };

  // Progress at which a flying icon arrives.
  static constexpr float kArriveProgress = 0.9f;

  // The current phase.
  [[nodiscard]] DollarState CurrentState() const { return _currentState; }
  // Stores the phase, then runs its entry action (Spawn resets the progress, announces the
  // icon and goes on to Move; Destroy hides and announces the arrival). A value outside the
  // enumeration is std::out_of_range.
  void SetCurrentState(DollarState value);
  // Progress of the flight.
  [[nodiscard]] float CurrentProgress() const { return _currentProgress; }
  // Stores the progress; a flying icon that reaches kArriveProgress arrives with progress 0.
  // A current state outside the enumeration is std::out_of_range.
  void SetCurrentProgress(float value);
  // Places the icon (world position = screen pixels), then launches it through Spawn.
  void SetPosition(glm::vec3 position);

 private:
  DollarState _currentState = DollarState::Spawn;
  float _currentProgress = 0;
};

}  // namespace game
