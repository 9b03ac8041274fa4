// StateHash: at every level completion appends "level N <hash>" to a file, the hash covering the
// wallet, the cards' levels, the saved train records, the current level and the live train,
// zombies and coins, so two runs of one seed can be compared line by line. Depends on game/flow,
// game/combat, game/economy, game/world and engine/core Prefs. Main thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "content/level/LevelWorld.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "game/flow/GameState.h"

namespace content {

// FNV-1a over 64 bits: stable across runs and builds, unlike std::hash.
class StateHasher {
 public:
  void Add(std::int64_t value);
  // Positions are hashed rounded to thousandths, so the last bits of a float do not count.
  void AddRounded(float value);
  void Add(std::string_view text);
  [[nodiscard]] std::uint64_t Value() const { return _value; }

 private:
  void AddByte(std::uint8_t byte);

  std::uint64_t _value = 14695981039346656037ull;
};

class StateHash : public engine::Behaviour {
 public:
  // Follows `world`'s game manager and appends one line to `file` per completed level; the file
  // is opened for appending (the command line's check made it empty), or, when `openFd` is one,
  // written through a copy of that descriptor (opened for appending by the check). Throws std::runtime_error
  // naming the file when it cannot be opened. A line that cannot be written later ends the run:
  // the error is logged, `onWriteFailed` (when set) is called once and the application quits,
  // so the saves are closed as on any quit.
  void Watch(const LevelWorld& world, const std::string& file, std::function<void()> onWriteFailed = {},
             int openFd = -1);
  // True once a line could not be written.
  [[nodiscard]] bool WriteFailed() const { return _writeFailed; }
  // The hash of the state now.
  [[nodiscard]] std::uint64_t Hash() const;

 protected:
  // The completed level's line, written once its entry action has saved the level.
  void Update() override;
  void OnDestroy() override;

 private:
  void OnState(game::GameState state);
  void Append(std::string_view line);

  LevelWorld _world;
  std::string _file;
  int _fd = -1;
  bool _pending = false;
  bool _writeFailed = false;
  std::function<void()> _onWriteFailed;
};

}  // namespace content
