// UpgradeManager: the make-up of the player's train between levels — the designer's default
// cars, the bought cars and the turrets on their numbered points — rebuilt from "JV_LevelTrain"
// and "JV_TurretsData" (or the default records) on every train, changed by the rail-car, hero and
// gun cards, and saved back. Depends on CardUpgrade, TurretSaveData, Turret, TurretPoint,
// TrainController, RailCar, CameraController, engine/core Prefs and Templates. Main thread only.
#pragma once

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Templates.h"
#include "game/combat/TurretData.h"
#include "game/combat/TurretSaveData.h"
#include "game/combat/TurretType.h"

namespace game {

class CameraController;
class CardUpgrade;
class RailCar;
class TrainController;
class Turret;
class TurretPoint;

class UpgradeManager : public engine::Behaviour {
 public:
  // The save key of the number of bought cars.
  static constexpr std::string_view LevelTrainKey = "JV_LevelTrain";
  // Where a saved turret text that could not be read goes when a purchase replaces it.
  static constexpr std::string_view UnreadableTurretsKey = "JV_TurretsData_Unreadable";

  // The train to build on (the game flow sets it before LoadData).
  void Init(TrainController& controller);
  // Rebuilds the train: the turret records (saved, else the default ones), the default cars, the
  // bought cars, the card maxima, then the turrets; and listens to the three cards. A saved
  // turret list that cannot be read, or is empty, falls back to the default records with one log
  // line naming the key (once a run for the same text); unknown members are ignored and records
  // that cannot be read are dropped, each with a line; a record naming a point the train does not
  // have (or one already taken or of the other kind, or a level its turret does not have) is
  // skipped with a log line and kept for the next save.
  // std::logic_error without a train or without default cars.
  void LoadData();
  // Forgets the points, stops listening to the cards and saves both keys in one group; before
  // the first LoadData there is nothing of this run to save, and the saved train is left alone.
  void SaveData();
  // Saves the number of bought cars and the turret records (both keys, in one group) and
  // keeps listening; a purchase calls it inside the purchase's own group. A saved turret text
  // that LoadData could not read in full is left in its key until a turret purchase; that
  // purchase's save first copies the stored value, as it is, to UnreadableTurretsKey.
  void SaveTrain();

  // Number of turret records (the zombie spawner's cap grows with it).
  [[nodiscard]] int CountTurrets() const { return static_cast<int>(_data.data.size()); }
  [[nodiscard]] int LevelTrain() const { return _levelTrain; }
  void SetLevelTrain(int value) { _levelTrain = value; }
  // As a purchase of the kind's card; std::out_of_range naming "turretType" for another kind.
  void BuyTurret(TurretType turretType);
  // Builds bought car number `index` from the bought-car templates in turn; std::logic_error
  // when there are none.
  RailCar& CreateRailCar(int index);
  // Builds the record's turret on its point; std::out_of_range for a point the train does not
  // have or a kind that is neither of the two.
  Turret& CreateTurret(const std::shared_ptr<TurretData>& record);
  // First point of the kind without a turret, or null.
  [[nodiscard]] TurretPoint* GetFreePoint(TurretType turretType) const;
  // The turret of the first point of the kind whose turret is below its top level, or null.
  [[nodiscard]] Turret* GetNotMaxLevelTurret(TurretType turretType) const;
  [[nodiscard]] int CountFreePoint(TurretType turretType) const;
  // The card level at which every point of the kind holds a turret at its top level: 1 + the
  // levels of the kind's turret for each point of that kind, less the purchases the default
  // turrets of that kind stand for (each its level + 1: the build and its upgrades), as the card
  // never sold those.
  [[nodiscard]] int MaxLevelTurrets(TurretType turretType);
  // Sets the hero and gun cards' maxima from the points.
  void UpdateCardsData();

  // Card listeners.
  void BuyRailCar();
  void CardBuyHeroOnOnUpgrade();
  void CardBuyGunOnOnUpgrade();

  // Every turret point of the current train, in numbering order.
  [[nodiscard]] const std::vector<engine::Ref<TurretPoint>>& Points() const { return _points; }
  // The turret records of the train.
  [[nodiscard]] const TurretSaveData& Data() const { return _data; }
  [[nodiscard]] TrainController* Controller() const { return _controller.Get(); }

  // --- designer data (scene builders and tests) ---
  void SetDefaultCars(std::vector<engine::TemplateRef> cars) { _defaultCars = std::move(cars); }
  // Records used when nothing is saved; copied for each train, so the designer's list never
  // changes while a player upgrades.
  void SetDefaultTurret(std::vector<TurretData> records) { _defaultTurret = std::move(records); }
  void SetRailCars(std::vector<engine::TemplateRef> cars) { _railCars = std::move(cars); }
  void SetCardBuyHero(std::shared_ptr<CardUpgrade> card) { _cardBuyHero = std::move(card); }
  void SetCardBuyGun(std::shared_ptr<CardUpgrade> card) { _cardBuyGun = std::move(card); }
  void SetCarBuyRailCar(std::shared_ptr<CardUpgrade> card) { _carBuyRailCar = std::move(card); }
  void SetHeroTurret(engine::TemplateRef turret) { _heroTurret = std::move(turret); }
  void SetGunTurret(engine::TemplateRef turret) { _gunTurret = std::move(turret); }
  void SetCameraController(CameraController* controller);

 protected:
  void OnDestroy() override;

 private:
  void Listen();
  void StopListening();
  void ReadRecords();
  void NumberPoints(RailCar& car);
  // Builds the turrets of the records the train can hold; returns how many stand.
  int LoadDataTurrets();
  // Why a record cannot stand on this train, or nothing when it can; with `pointMustBeFree` its
  // point must also hold no turret yet.
  [[nodiscard]] std::optional<std::string> RecordProblem(const TurretData& record, bool pointMustBeFree);
  void BuyTurretOfKind(TurretType turretType);
  [[nodiscard]] bool CanBuyTurret(TurretType turretType) const;
  [[nodiscard]] const engine::TemplateRef& TemplateOf(TurretType turretType) const;
  // The number of levels of the kind's turret template, read once from an inactive copy.
  [[nodiscard]] int LevelsOf(TurretType turretType);
  // The purchases the default records of the kind stand for on this train: level + 1 for each
  // record a fresh train builds (its point is of its kind and not yet taken by an earlier
  // default record, and its level is one its turret has).
  [[nodiscard]] int DefaultPurchases(TurretType turretType);
  void TellCamera() const;

  std::vector<engine::TemplateRef> _defaultCars;
  std::vector<TurretData> _defaultTurret;
  std::vector<engine::TemplateRef> _railCars;
  std::shared_ptr<CardUpgrade> _cardBuyHero;
  std::shared_ptr<CardUpgrade> _cardBuyGun;
  std::shared_ptr<CardUpgrade> _carBuyRailCar;
  engine::TemplateRef _heroTurret;
  engine::TemplateRef _gunTurret;
  engine::Ref<CameraController> _cameraController;
  TurretSaveData _data;
  std::vector<engine::Ref<TurretPoint>> _points;
  int _levelTrain = 0;
  engine::Ref<TrainController> _controller;
  bool _listening = false;
  // LoadData has read the saved make-up (or the defaults) into _levelTrain and _data.
  bool _loaded = false;
  std::array<int, kTurretTypeCount> _levelCounts{};
  // The saved turret text when LoadData could not read all of it (empty when the stored value is
  // no text): kept in its key by the saves.
  std::optional<std::string> _heldText;
  // A turret was bought or raised since the last LoadData: the list is the player's own.
  bool _turretsBought = false;
  // The last saved text whose problems were logged.
  std::string _reportedText;
};

}  // namespace game
