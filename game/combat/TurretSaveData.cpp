// TurretSaveData: the JSON text of the saved turret list. Depends on engine/core Json and fmt.
// Pure functions of their arguments; main thread (records are shared with turrets).
#include "game/combat/TurretSaveData.h"

#include <fmt/format.h>

#include <stdexcept>

namespace game {
namespace {

// The text's shape with records held by value, so the engine's strict reader checks it.
struct TurretSaveText {
  std::vector<TurretData> data;
};

}  // namespace
}  // namespace game

template <>
struct engine::Fields<game::TurretSaveText> {
  static constexpr std::string_view Name = "TurretSaveData";
  static constexpr auto List = std::make_tuple(engine::Field("data", &game::TurretSaveText::data));
};

namespace game {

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

TurretSaveData TurretSaveData::FromJson(std::string_view text) {
  auto read = engine::FromJson<TurretSaveText>(text);
  TurretSaveData result;
  result.data.reserve(read.data.size());
  for (size_t i = 0; i < read.data.size(); ++i) {
    const auto kind = static_cast<int>(read.data[i].turretType);
    if (kind < 0 || kind >= kTurretTypeCount)
      throw engine::JsonError(fmt::format("TurretSaveData: data[{}].turretType {} is no turret kind", i, kind));
    result.data.push_back(std::make_shared<TurretData>(read.data[i]));
  }
  return result;
}

}  // namespace game
