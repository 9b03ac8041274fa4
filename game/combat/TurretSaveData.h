// TurretSaveData: the list of saved turret records in the order they were added (the default
// records first, then one per turret bought) and its JSON text, the value of "JV_TurretsData".
// Depends on TurretData and engine/core Json. Main thread only (the records are shared).
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "game/combat/TurretData.h"

namespace game {

struct TurretSaveData {
  // The save-store key the upgrade manager keeps this list under.
  static constexpr std::string_view kPrefsKey = "JV_TurretsData";

  // The records, shared with the turrets built from them; never null.
  std::vector<std::shared_ptr<TurretData>> data;

  // Compact JSON, members in declaration order, kinds as integers:
  // {"data":[{"turretType":0,"idPoint":0,"Level":2}]}; {"data":[]} for an empty list.
  // std::invalid_argument when a record is null (a list the manager never makes).
  [[nodiscard]] std::string ToJson() const;
  // Reads that text back into new records, in order. Throws engine::JsonError for text that is
  // not this JSON (malformed, unknown or mistyped members, a kind that is neither 0 nor 1), so
  // the caller can fall back to its default records.
  [[nodiscard]] static TurretSaveData FromJson(std::string_view text);
};

}  // namespace game
