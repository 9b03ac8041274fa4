// StateHash: hashes the level's state at each completion and appends it to the file. Depends on
// game/flow GameManager, game/combat pools, game/economy wallet, cards and coin pool, game/world
// train and locations, engine/core Prefs and Log, engine/services Application (the quit after a
// failed write), POSIX files. Main thread only.
#include "content/autoplay/StateHash.h"

#include <fcntl.h>
#include <unistd.h>

#include <fmt/format.h>

#include <cerrno>
#include <cmath>
#include <cstring>
#include <stdexcept>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Prefs.h"
#include "engine/core/Resources.h"
#include "engine/core/Transform.h"
#include "engine/services/Services.h"
#include "game/combat/Enemy.h"
#include "game/combat/EnemyManager.h"
#include "game/combat/PoolEnemy.h"
#include "game/economy/CardUpgrade.h"
#include "game/economy/MoneyObject.h"
#include "game/economy/PlayerData.h"
#include "game/economy/PoolMoneyObject.h"
#include "game/economy/UpgradeManager.h"
#include "game/flow/GameManager.h"
#include "game/world/LocationManager.h"
#include "game/world/RailCar.h"
#include "game/world/TrainController.h"

namespace content {

void StateHasher::AddByte(std::uint8_t byte) {
  _value ^= byte;
  _value *= 1099511628211ull;
}

void StateHasher::Add(std::int64_t value) {
  const auto bits = static_cast<std::uint64_t>(value);
  for (int shift = 0; shift < 64; shift += 8) AddByte(static_cast<std::uint8_t>(bits >> shift));
}

void StateHasher::AddRounded(float value) {
  // A NaN or a huge value still hashes the same each run.
  if (!std::isfinite(value) || std::fabs(value) > 1e15f) {
    std::uint32_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    Add(static_cast<std::int64_t>(bits));
    return;
  }
  Add(std::llround(static_cast<double>(value) * 1000.0));
}

void StateHasher::Add(std::string_view text) {
  Add(static_cast<std::int64_t>(text.size()));
  for (char c : text) AddByte(static_cast<std::uint8_t>(c));
}

namespace {

void AddPosition(StateHasher& hasher, const engine::Transform& transform) {
  const glm::vec3 position = transform.Position();
  hasher.AddRounded(position.x);
  hasher.AddRounded(position.y);
  hasher.AddRounded(position.z);
}

constexpr std::string_view kCards[] = {"Cards/CardBuyHero", "Cards/CardBuyGun", "Cards/CardBuyRailCar"};

}  // namespace

void StateHash::Watch(const LevelWorld& world, const std::string& file, std::function<void()> onWriteFailed,
                      int openFd) {
  if (_world.gameManager) _world.gameManager->OnUpdateGameState.RemoveListener(*this, &StateHash::OnState);
  if (_fd >= 0) close(_fd);
  // A descriptor held since the file was checked is the file that was checked; its name, opened
  // again, could lead elsewhere by now.
  _fd = openFd >= 0 ? fcntl(openFd, F_DUPFD_CLOEXEC, 0)
                    : open(file.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
  if (_fd < 0)
    throw std::runtime_error(fmt::format("cannot open the state-hash file '{}': {}", file, std::strerror(errno)));
  _world = world;
  _file = file;
  _writeFailed = false;
  _onWriteFailed = std::move(onWriteFailed);
  if (_world.gameManager) _world.gameManager->OnUpdateGameState.AddListener(*this, &StateHash::OnState);
}

std::uint64_t StateHash::Hash() const {
  StateHasher hasher;
  const auto wallet = engine::Resources::Load<game::PlayerData>("PlayerData");
  hasher.Add(wallet ? wallet->Money() : -1);
  for (std::string_view name : kCards) {
    const auto card = engine::Resources::Load<game::CardUpgrade>(std::string(name));
    hasher.Add(card ? card->Level() : -1);
  }
  // The records as saved, which a restart rides with.
  hasher.Add(engine::Prefs::GetInt(game::UpgradeManager::LevelTrainKey, -1));
  hasher.Add(engine::Prefs::GetString("JV_TurretsData"));
  hasher.Add(_world.locationManager ? _world.locationManager->CurrentLevel() : -1);

  const game::TrainController* train = _world.gameManager ? _world.gameManager->CurrentPlayer() : nullptr;
  hasher.Add(train != nullptr ? static_cast<std::int64_t>(train->CurrentState()) : -1);
  if (train != nullptr) {
    for (const auto& car : train->Cars()) {
      if (!car || !car->gameObject().ActiveInHierarchy()) continue;
      AddPosition(hasher, car->transform());
      hasher.AddRounded(car->CurrentPosition());
    }
  }
  if (const game::PoolEnemy* pool = _world.enemyManager ? _world.enemyManager->Pool() : nullptr) {
    for (const auto& enemy : pool->Enemies()) {
      if (!enemy || !enemy->gameObject().ActiveInHierarchy()) continue;
      AddPosition(hasher, enemy->transform());
      hasher.Add(static_cast<std::int64_t>(enemy->CurrentState()));
    }
  }
  for (const auto& coin : game::PoolMoneyObject::Pool()) {
    if (!coin || !coin->gameObject().ActiveInHierarchy()) continue;
    AddPosition(hasher, coin->transform());
    hasher.Add(static_cast<std::int64_t>(coin->CurrentState()));
  }
  return hasher.Value();
}

void StateHash::OnState(game::GameState state) {
  if (state == game::GameState::LevelComplete) _pending = true;
}

void StateHash::Update() {
  if (!_pending || !_world.locationManager) return;
  _pending = false;
  // The counter rises only on continue; the completed level is the one after it, as the game's
  // completion line says.
  const int level = game::LocationManager::LevelAfter(_world.locationManager->CurrentLevel());
  Append(fmt::format("level {} {:016x}\n", level, Hash()));
}

void StateHash::Append(std::string_view line) {
  if (_fd < 0) return;
  // One write per line: a run killed at any moment leaves whole lines.
  const ssize_t written = write(_fd, line.data(), line.size());
  if (written == static_cast<ssize_t>(line.size())) return;
  // A file missing lines would pass for a shorter run when compared, so the run stops here
  // rather than going on without it.
  engine::Log::Error(fmt::format("cannot write the state-hash file '{}': {}; stopping the run", _file,
                                 written < 0 ? std::strerror(errno) : "short write"));
  close(_fd);
  _fd = -1;
  _writeFailed = true;
  if (_onWriteFailed) _onWriteFailed();
  engine::Services::Application().Quit();
}

void StateHash::OnDestroy() {
  if (_world.gameManager) _world.gameManager->OnUpdateGameState.RemoveListener(*this, &StateHash::OnState);
  if (_fd >= 0) close(_fd);
  _fd = -1;
}

}  // namespace content
