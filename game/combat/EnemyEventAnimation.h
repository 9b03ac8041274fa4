// EnemyEventAnimation: on a zombie's animated body, relays the stand-up clip's event (a
// message named "CompleteStandUp") to a designer-bound event. Depends on engine/core
// Behaviour and SerialEvent. Main thread only.
#pragma once

#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/SerialEvent.h"

namespace game {

class EnemyEventAnimation : public engine::Behaviour {
 public:
  // The message name the stand-up clip's event sends.
  static constexpr std::string_view kCompleteStandUpMessage = "CompleteStandUp";

  // Raised when the stand-up animation ends (the template binds Enemy::CompleteStandUp).
  engine::SerialEvent<> OnCompleteStatnUp;

  // Raises OnCompleteStatnUp.
  void CompleteStandUp();
  // Handles the stand-up clip's event.
  bool OnMessage(std::string_view name, const engine::MessageArg& arg) override;
};

}  // namespace game
