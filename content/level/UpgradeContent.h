// UpgradeContent: the level's upgrade manager with the designer's train — the default cars and
// turret records, the bought-car template, the three cards and both turret templates.
// Depends on game/economy UpgradeManager, the train and turret templates. Main thread only.
#pragma once

namespace game {
class CameraController;
class UpgradeManager;
}  // namespace game

namespace content {

// An upgrade manager in the active scene, told the train's length through `cameras` (may be
// null). Saved turret records name the points of these cars by number: lead car 0 (hero) and
// 1 (gun), the second default car 2 (gun) and 3 (hero), then two per bought car.
game::UpgradeManager& BuildUpgradeManager(game::CameraController* cameras);

}  // namespace content
