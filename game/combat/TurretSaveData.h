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
  // What a read met besides the records it kept, one log-ready line each.
  struct ReadNotes {
    // Each unknown member once, with the number of places it was met; the rest of its record stands.
    std::vector<std::string> ignoredMembers;
    // Each record that could not be read (not an object, a required member missing or of another
    // kind, a kind that is neither 0 nor 1), with its index and why; the others still stand.
    std::vector<std::string> droppedRecords;
  };

  // Reads that text back into new records, in order. Unknown members are ignored and unreadable
  // records dropped, each said in `notes` when given. Throws engine::JsonError only for text
  // that holds no list at all (malformed JSON, not an object, "data" not an array), so the
  // caller can fall back to its default records. {} reads as the empty list.
  [[nodiscard]] static TurretSaveData FromJson(std::string_view text, ReadNotes* notes = nullptr);
};

}  // namespace game
