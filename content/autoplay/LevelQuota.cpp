// LevelQuota: counts level completions and quits once enough are continued. Depends on
// game/flow GameManager, engine/core Log and engine/services Application. Main thread only.
#include "content/autoplay/LevelQuota.h"

#include <fmt/format.h>

#include <stdexcept>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/services/Services.h"
#include "game/flow/GameManager.h"

namespace content {

void LevelQuota::Watch(game::GameManager& manager, int levels) {
  if (levels < 1) throw std::invalid_argument(fmt::format("LevelQuota: {} levels; give 1 or more", levels));
  if (_manager) _manager->OnUpdateGameState.RemoveListener(*this, &LevelQuota::OnState);
  _manager = engine::Ref<game::GameManager>(&manager);
  _levels = levels;
  manager.OnUpdateGameState.AddListener(*this, &LevelQuota::OnState);
}

void LevelQuota::OnState(game::GameState state) {
  if (state == game::GameState::LevelComplete) {
    ++_completed;
    return;
  }
  // Quitting from inside the continue click would stop the frame's other listeners half-way;
  // the next update does it.
  if (state == game::GameState::Lobby && _completed >= _levels) _quitting = true;
}

void LevelQuota::Update() {
  if (!_quitting || _quitAsked) return;
  _quitAsked = true;
  engine::Log::Info(
      fmt::format("{} level{} completed; stopping as --levels asks", _completed, _completed == 1 ? "" : "s"));
  engine::Services::Application().Quit();
}

void LevelQuota::OnDestroy() {
  if (_manager) _manager->OnUpdateGameState.RemoveListener(*this, &LevelQuota::OnState);
}

}  // namespace content
