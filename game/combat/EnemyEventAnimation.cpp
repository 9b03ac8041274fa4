// EnemyEventAnimation: relays the stand-up clip's message. Depends on engine/core
// SerialEvent. Main thread only.
#include "game/combat/EnemyEventAnimation.h"

namespace game {

void EnemyEventAnimation::CompleteStandUp() { OnCompleteStatnUp.Invoke(); }

bool EnemyEventAnimation::OnMessage(std::string_view name, const engine::MessageArg& /*arg*/) {
  if (name != kCompleteStandUpMessage) return false;
  CompleteStandUp();
  return true;
}

}  // namespace game
