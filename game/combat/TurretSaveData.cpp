// TurretSaveData: the JSON text of the saved turret list. Depends on engine/core Json and fmt.
// Pure functions of their arguments; main thread (records are shared with turrets).
#include "game/combat/TurretSaveData.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <stdexcept>
#include <utility>

namespace game {

// Converts the saved turret list to JSON text and back, as one object whose "data" member is an
// array of records. Writing refuses a null record outright. Reading throws engine::JsonError when
// the text as a whole is unusable, but drops a single bad record and goes on with the rest.
// Dropped records and unknown members are reported through the notes when the caller passes them.
std::string TurretSaveData::ToJson() const {
  nlohmann::ordered_json records = nlohmann::ordered_json::array();
  for (size_t i = 0; i < data.size(); ++i) {
    if (!data[i])
      throw std::invalid_argument(fmt::format("TurretSaveData: record {} is null; remove it from the list instead", i));
    records.push_back(engine::ToJsonValue(*data[i]));
  }
  nlohmann::ordered_json text = nlohmann::ordered_json::object();
  text["data"] = std::move(records);
  return text.dump();
}

TurretSaveData TurretSaveData::FromJson(std::string_view text, ReadNotes* notes) {
  nlohmann::json parsed;
  try {
    parsed = nlohmann::json::parse(text);
  } catch (const nlohmann::json::exception& e) {
    // Rethrown as JsonError so callers meet one exception type for unusable text.
    throw engine::JsonError(fmt::format("malformed JSON for TurretSaveData: {}", e.what()));
  }
  if (!parsed.is_object())
    throw engine::JsonError(fmt::format("TurretSaveData: expected an object, got {}", parsed.type_name()));
  // Each unknown member with how often it was met, so a list of many records warns once per name.
  std::vector<std::pair<std::string, int>> unknown;
  // Shared by the top level and the records: a name met once at the top and in two records is
  // counted 3 times.
  auto ignore = [&](const std::string& member) {
    auto found = std::find_if(unknown.begin(), unknown.end(), [&](const auto& u) { return u.first == member; });
    if (found == unknown.end())
      unknown.emplace_back(member, 1);
    else
      ++found->second;
  };
  // Stays null when "data" is absent, which gives an empty list; a "data" that is present but null
  // is refused below.
  const nlohmann::json* records = nullptr;
  for (auto it = parsed.begin(); it != parsed.end(); ++it) {
    if (it.key() == "data")
      records = &it.value();
    else
      ignore(it.key());
  }
  if (records != nullptr && !records->is_array())
    throw engine::JsonError(
        fmt::format("TurretSaveData: \"data\" is {}, not a list of turret records", records->type_name()));

  TurretSaveData result;
  const auto& names = engine::Fields<TurretData>::List;
  // Names come from the same field list the writer uses. A field added there must be added here
  // too, or it is ignored as unknown.
  const std::array<std::string_view, 3> required = {std::get<0>(names).name, std::get<1>(names).name,
                                                    std::get<2>(names).name};
  for (size_t i = 0; records != nullptr && i < records->size(); ++i) {
    const nlohmann::json& entry = (*records)[i];
    std::string problem;
    TurretData record;
    if (!entry.is_object()) {
      problem = fmt::format("is {}, not an object", entry.type_name());
    } else {
      // Only known members are copied over, so the conversion below never meets an unknown one.
      nlohmann::json known = nlohmann::json::object();
      for (auto it = entry.begin(); it != entry.end(); ++it) {
        if (std::find(required.begin(), required.end(), it.key()) == required.end())
          ignore(it.key());
        else
          known[it.key()] = it.value();
      }
      // Stops at the first gap: an empty object is reported as lacking "turretType" alone.
      for (std::string_view member : required)
        if (problem.empty() && !known.contains(member)) problem = fmt::format("has no \"{}\"", member);
      if (problem.empty()) {
        try {
          engine::FromJsonInto(known, record);
          const auto kind = static_cast<int>(record.turretType);
          // An enum can hold a number that names no kind, so it is checked after conversion. Level
          // is not range-checked here, because the limit depends on the turret; Turret::SetData
          // does that.
          if (kind < 0 || kind >= kTurretTypeCount)
            problem = fmt::format("has turretType {}, which is no turret kind (0 hero, 1 gun)", kind);
        } catch (const engine::JsonError& e) {
          problem = fmt::format("cannot be read ({})", e.what());
        }
      }
    }
    if (problem.empty()) {
      result.data.push_back(std::make_shared<TurretData>(record));
    } else if (notes != nullptr) {
      // The index is the position in the text, not in the result: if record 0 is dropped, record 1
      // becomes data[0].
      notes->droppedRecords.push_back(fmt::format("turret record {} {}", i, problem));
    }
  }
  if (notes != nullptr)
    for (const auto& [member, count] : unknown)
      notes->ignoredMembers.push_back(count == 1
                                          ? fmt::format("ignored the unknown member \"{}\"", member)
                                          : fmt::format("ignored the unknown member \"{}\" ({} times)", member, count));
  return result;
}

}  // namespace game
