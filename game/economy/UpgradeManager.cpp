// UpgradeManager: rebuilding the train from its saved make-up, the three card purchases and the
// saves. Depends on CardUpgrade, TurretSaveData, Turret, TurretPoint, TrainController, RailCar,
// CameraController, engine/core Prefs, Log and Templates. Main thread only.
#include "game/economy/UpgradeManager.h"

#include <fmt/format.h>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "engine/core/Prefs.h"
#include "engine/core/World.h"
#include "game/combat/Turret.h"
#include "game/combat/TurretPoint.h"
#include "game/economy/CardUpgrade.h"
#include "game/flow/CameraController.h"
#include "game/world/RailCar.h"
#include "game/world/TrainController.h"

namespace game {
namespace {

const char* KindName(TurretType type) {
  switch (type) {
    case TurretType::HumanTurret:
      return "hero";
    case TurretType::GunTurret:
      return "gun";
  }
  return "unknown";
}

}  // namespace

void UpgradeManager::Init(TrainController& controller) { _controller = engine::Ref<TrainController>(&controller); }

void UpgradeManager::SetCameraController(CameraController* controller) {
  _cameraController = engine::Ref<CameraController>(controller);
}

void UpgradeManager::OnDestroy() { StopListening(); }

void UpgradeManager::LoadData() {
  TrainController* train = _controller.Get();
  if (train == nullptr)
    throw std::logic_error("UpgradeManager::LoadData: no train; spawn one and pass it to Init first");
  if (_defaultCars.empty())
    throw std::logic_error(
        "UpgradeManager::LoadData: the default car list is empty; a train needs at least its lead car "
        "(set the default cars with SetDefaultCars)");
  ReadRecords();
  _loaded = true;
  Listen();
  _levelTrain = engine::Prefs::GetInt(LevelTrainKey, 0);
  // A count that no sequence of purchases can reach would build cars without end.
  const int most = _carBuyRailCar ? std::max(0, _carBuyRailCar->MaxLevel() - 1) : _levelTrain;
  if (_levelTrain < 0 || _levelTrain > most) {
    const int kept = std::clamp(_levelTrain, 0, std::max(0, most));
    engine::Log::Warning(
        fmt::format("UpgradeManager: \"{}\" holds {} bought cars, which no purchases reach; "
                    "building {}",
                    LevelTrainKey, _levelTrain, kept));
    _levelTrain = kept;
  }
  _points.clear();
  for (const engine::TemplateRef& tmpl : _defaultCars) {
    auto& car = engine::InstantiateAs<RailCar>(tmpl);
    NumberPoints(car);
    car.gameObject().SetName("DefaultCar");
    train->AddRailCar(car);
  }
  for (int i = 0; i < _levelTrain; ++i) CreateRailCar(i);
  TellCamera();
  UpdateCardsData();
  const int built = LoadDataTurrets();
  engine::Log::Info(
      fmt::format("Train: {} cars ({} bought) with {} turrets", train->CountRailCar(), _levelTrain, built));
}

void UpgradeManager::ReadRecords() {
  const std::string_view key = TurretSaveData::kPrefsKey;
  _heldText.reset();
  _turretsBought = false;
  if (engine::Prefs::HasKey(key)) {
    const std::string text = engine::Prefs::GetString(key);
    // Every lobby entry reads the key again; what is wrong with one text is said once a run.
    const bool report = text != _reportedText;
    _reportedText = text;
    auto warn = [&](const std::string& line) {
      if (report) engine::Log::Warning(fmt::format("UpgradeManager: \"{}\": {}", key, line));
    };
    try {
      TurretSaveData::ReadNotes notes;
      TurretSaveData read = TurretSaveData::FromJson(text, &notes);
      for (const std::string& line : notes.ignoredMembers) warn(line);
      for (const std::string& line : notes.droppedRecords) warn(line + "; dropped");
      // Records that could not be read are still the player's: the text stays in its key until a
      // turret purchase replaces the list.
      if (!notes.droppedRecords.empty()) _heldText = text;
      if (!read.data.empty() || _defaultTurret.empty()) {
        _data = std::move(read);
        return;
      }
      // The list starts with the default turrets and only grows, so an empty one is no train the
      // game saved.
      warn(notes.droppedRecords.empty() ? "the turret list is empty; riding with the default turrets"
                                        : "no turret record could be read; riding with the default turrets");
    } catch (const engine::JsonError& e) {
      warn(fmt::format("is not a readable turret list ({}); riding with the default turrets", e.what()));
      _heldText = text;
    }
  }
  _data = TurretSaveData{};
  for (const TurretData& record : _defaultTurret) _data.data.push_back(std::make_shared<TurretData>(record));
}

void UpgradeManager::NumberPoints(RailCar& car) {
  for (const engine::Ref<TurretPoint>& point : car.Points()) {
    if (TurretPoint* live = point.Get()) {
      live->SetId(static_cast<int>(_points.size()));
      _points.push_back(point);
    }
  }
}

RailCar& UpgradeManager::CreateRailCar(int index) {
  if (_railCars.empty())
    throw std::logic_error(
        "UpgradeManager::CreateRailCar: the bought-car template list is empty; set it with SetRailCars");
  TrainController* train = _controller.Get();
  if (train == nullptr) throw std::logic_error("UpgradeManager::CreateRailCar: no train; call Init first");
  const auto count = static_cast<int>(_railCars.size());
  auto& car = engine::InstantiateAs<RailCar>(_railCars.at(static_cast<size_t>(((index % count) + count) % count)));
  car.gameObject().SetName(fmt::format("RailCar_{}", index));
  NumberPoints(car);
  train->AddRailCar(car);
  return car;
}

std::optional<std::string> UpgradeManager::RecordProblem(const TurretData& record, bool pointMustBeFree) {
  if (record.idPoint < 0 || record.idPoint >= static_cast<int>(_points.size()))
    return fmt::format("names point {}, and the train has points 0 to {}", record.idPoint,
                       static_cast<int>(_points.size()) - 1);
  const TurretPoint* point = _points[static_cast<size_t>(record.idPoint)].Get();
  if (point == nullptr) return fmt::format("names point {}, which is gone", record.idPoint);
  if (pointMustBeFree && !point->HaveFree())
    return fmt::format("names point {}, which already holds a turret", record.idPoint);
  // On a point of the other kind the turret would be raised by the other card.
  if (point->CurrentType() != record.turretType)
    return fmt::format("names point {}, which takes a {} turret", record.idPoint, KindName(point->CurrentType()));
  const int levels = LevelsOf(record.turretType);
  if (record.Level < 0 || record.Level >= levels)
    return fmt::format("has level {}, and the {} turret has levels 0 to {}", record.Level, KindName(record.turretType),
                       levels - 1);
  return std::nullopt;
}

int UpgradeManager::LoadDataTurrets() {
  int built = 0;
  for (size_t i = 0; i < _data.data.size(); ++i) {
    const std::shared_ptr<TurretData>& record = _data.data[i];
    if (auto problem = RecordProblem(*record, true)) {
      // Kept in the list, so the next save gives it back unchanged.
      engine::Log::Warning(fmt::format("UpgradeManager: turret record {} of \"{}\" ({} turret) {}; skipped", i,
                                       TurretSaveData::kPrefsKey, KindName(record->turretType), *problem));
      continue;
    }
    CreateTurret(record);
    ++built;
  }
  return built;
}

const engine::TemplateRef& UpgradeManager::TemplateOf(TurretType turretType) const {
  switch (turretType) {
    case TurretType::HumanTurret:
      return _heroTurret;
    case TurretType::GunTurret:
      return _gunTurret;
  }
  throw std::out_of_range(fmt::format("no turret template for kind {}", static_cast<int>(turretType)));
}

Turret& UpgradeManager::CreateTurret(const std::shared_ptr<TurretData>& record) {
  if (!record) throw std::invalid_argument("UpgradeManager::CreateTurret: the record is null");
  TurretPoint* point = _points.at(static_cast<size_t>(record->idPoint)).Get();
  if (point == nullptr) throw std::logic_error(fmt::format("UpgradeManager: turret point {} is gone", record->idPoint));
  const engine::TemplateRef& tmpl = TemplateOf(record->turretType);
  auto& turret = engine::InstantiateAs<Turret>(tmpl);
  turret.SetData(record);
  point->SetTurret(turret);
  return turret;
}

int UpgradeManager::LevelsOf(TurretType turretType) {
  const auto kind = static_cast<size_t>(turretType);
  const engine::TemplateRef& tmpl = TemplateOf(turretType);
  if (_levelCounts.at(kind) == 0) {
    // An inactive holder keeps the copy's hooks from running: nothing registers, fires or plays.
    engine::GameObject& holder = engine::GameObject::Create("TurretLevels");
    holder.SetActive(false);
    auto& copy = engine::InstantiateAs<Turret>(tmpl, &holder.transform());
    _levelCounts[kind] = copy.MaxLevel();
    engine::Destroy(holder);
  }
  return _levelCounts[kind];
}

TurretPoint* UpgradeManager::GetFreePoint(TurretType turretType) const {
  for (const engine::Ref<TurretPoint>& point : _points) {
    TurretPoint* live = point.Get();
    if (live != nullptr && live->CurrentType() == turretType && live->HaveFree()) return live;
  }
  return nullptr;
}

Turret* UpgradeManager::GetNotMaxLevelTurret(TurretType turretType) const {
  for (const engine::Ref<TurretPoint>& point : _points) {
    TurretPoint* live = point.Get();
    if (live == nullptr || live->CurrentType() != turretType || live->HaveFree()) continue;
    Turret* turret = live->CurrentTurret();
    if (turret != nullptr && turret->HaveUnlock()) return turret;
  }
  return nullptr;
}

int UpgradeManager::CountFreePoint(TurretType turretType) const {
  int count = 0;
  for (const engine::Ref<TurretPoint>& point : _points) {
    const TurretPoint* live = point.Get();
    if (live != nullptr && live->CurrentType() == turretType && live->HaveFree()) ++count;
  }
  return count;
}

int UpgradeManager::MaxLevelTurrets(TurretType turretType) {
  int max = 1;
  for (const engine::Ref<TurretPoint>& point : _points) {
    const TurretPoint* live = point.Get();
    if (live == nullptr || live->CurrentType() != turretType) continue;
    if (turretType != TurretType::HumanTurret && turretType != TurretType::GunTurret)
      throw std::out_of_range(fmt::format("turretType: {} is no turret kind", static_cast<int>(turretType)));
    max += LevelsOf(turretType);
  }
  // The train starts with its default turrets, which the card never sold: the build and the
  // levels each one stands at are purchases the card will never make, and counting them would
  // leave it short of its maximum with every point full at its top level.
  return max - DefaultPurchases(turretType);
}

int UpgradeManager::DefaultPurchases(TurretType turretType) {
  int purchases = 0;
  std::vector<int> taken;
  for (const TurretData& record : _defaultTurret) {
    if (record.turretType != turretType) continue;
    // Only a record a fresh train builds stands for purchases; one it skips leaves its point for
    // the card to fill. The points hold their turrets by now, so only an earlier default record
    // counts as having taken one.
    if (RecordProblem(record, false)) continue;
    if (std::find(taken.begin(), taken.end(), record.idPoint) != taken.end()) continue;
    taken.push_back(record.idPoint);
    purchases += record.Level + 1;
  }
  return purchases;
}

void UpgradeManager::UpdateCardsData() {
  if (_cardBuyHero) _cardBuyHero->SetMaxLevel(MaxLevelTurrets(TurretType::HumanTurret));
  if (_cardBuyGun) _cardBuyGun->SetMaxLevel(MaxLevelTurrets(TurretType::GunTurret));
}

void UpgradeManager::BuyTurret(TurretType turretType) {
  switch (turretType) {
    case TurretType::GunTurret:
      CardBuyGunOnOnUpgrade();
      return;
    case TurretType::HumanTurret:
      CardBuyHeroOnOnUpgrade();
      return;
  }
  throw std::out_of_range(fmt::format("turretType: {} is no turret kind", static_cast<int>(turretType)));
}

void UpgradeManager::CardBuyHeroOnOnUpgrade() { BuyTurretOfKind(TurretType::HumanTurret); }

void UpgradeManager::CardBuyGunOnOnUpgrade() { BuyTurretOfKind(TurretType::GunTurret); }

bool UpgradeManager::CanBuyTurret(TurretType turretType) const {
  return GetNotMaxLevelTurret(turretType) != nullptr || GetFreePoint(turretType) != nullptr;
}

void UpgradeManager::BuyTurretOfKind(TurretType turretType) {
  if (Turret* turret = GetNotMaxLevelTurret(turretType)) {
    turret->UnlockLevel();
    _turretsBought = true;
    SaveTrain();
    return;
  }
  TurretPoint* point = GetFreePoint(turretType);
  if (point == nullptr) return;
  auto record = std::make_shared<TurretData>(TurretData{.turretType = turretType, .idPoint = point->ID(), .Level = 0});
  _data.data.push_back(record);
  Turret& turret = CreateTurret(record);
  if (engine::GameObject* effect = turret.ParticleBuy()) {
    effect->SetActive(false);
    effect->SetActive(true);
  }
  UpdateCardsData();
  _turretsBought = true;
  SaveTrain();
}

void UpgradeManager::BuyRailCar() {
  RailCar& car = CreateRailCar(_levelTrain);
  car.Buy();
  _levelTrain += 1;
  UpdateCardsData();
  TellCamera();
  SaveTrain();
}

void UpgradeManager::TellCamera() const {
  CameraController* camera = _cameraController.Get();
  TrainController* train = _controller.Get();
  if (camera != nullptr && train != nullptr) camera->SetCountRail(train->CountRailCar());
}

void UpgradeManager::Listen() {
  if (_listening) return;
  _listening = true;
  if (_carBuyRailCar) {
    _carBuyRailCar->OnUpgrade.Add(*this, &UpgradeManager::BuyRailCar);
    _carBuyRailCar->SetPurchaseCheck([this] { return !_railCars.empty() && _controller; });
  }
  if (_cardBuyHero) {
    _cardBuyHero->OnUpgrade.Add(*this, &UpgradeManager::CardBuyHeroOnOnUpgrade);
    _cardBuyHero->SetPurchaseCheck([this] { return CanBuyTurret(TurretType::HumanTurret); });
  }
  if (_cardBuyGun) {
    _cardBuyGun->OnUpgrade.Add(*this, &UpgradeManager::CardBuyGunOnOnUpgrade);
    _cardBuyGun->SetPurchaseCheck([this] { return CanBuyTurret(TurretType::GunTurret); });
  }
}

void UpgradeManager::StopListening() {
  if (!_listening) return;
  _listening = false;
  if (_carBuyRailCar) {
    _carBuyRailCar->OnUpgrade.Remove(*this, &UpgradeManager::BuyRailCar);
    _carBuyRailCar->SetPurchaseCheck({});
  }
  if (_cardBuyHero) {
    _cardBuyHero->OnUpgrade.Remove(*this, &UpgradeManager::CardBuyHeroOnOnUpgrade);
    _cardBuyHero->SetPurchaseCheck({});
  }
  if (_cardBuyGun) {
    _cardBuyGun->OnUpgrade.Remove(*this, &UpgradeManager::CardBuyGunOnOnUpgrade);
    _cardBuyGun->SetPurchaseCheck({});
  }
}

void UpgradeManager::SaveTrain() {
  // A saved text this run could not read in full stays in its key while the list is still the
  // fallback: writing the fallback would replace the player's turrets with it. A turret purchase
  // makes a list of the player's own; the old text then goes aside, never lost.
  const bool keepText = _heldText && !_turretsBought;
  const std::string text = _data.ToJson();
  bool keptAside = false;
  engine::Prefs::Group([&] {
    engine::Prefs::SetInt(LevelTrainKey, _levelTrain);
    if (keepText) return;
    // The value as stored goes aside, not the text read: one of another form (a blob another
    // tool wrote) reads as an empty text, and its bytes would be lost.
    if (_heldText) keptAside = engine::Prefs::CopyKey(TurretSaveData::kPrefsKey, UnreadableTurretsKey);
    engine::Prefs::SetString(TurretSaveData::kPrefsKey, text);
  });
  if (keptAside)
    engine::Log::Warning(
        fmt::format("UpgradeManager: the unreadable \"{}\" was replaced by this train's turrets; "
                    "its old text is kept under \"{}\"",
                    TurretSaveData::kPrefsKey, UnreadableTurretsKey));
  if (!keepText && _heldText) {
    _heldText.reset();
    _reportedText.clear();
  }
}

void UpgradeManager::SaveData() {
  _points.clear();
  StopListening();
  // Before any train was built the manager holds no make-up of its own: writing it would wipe
  // the player's saved cars and turrets.
  if (!_loaded) return;
  SaveTrain();
}

}  // namespace game
