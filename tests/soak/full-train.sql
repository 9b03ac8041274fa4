-- The save store of a player whose train is as long and as armed as the cards can make it, for
-- runs that must not grow the scene by purchases (./soak): all four cars the rail-car card sells
-- (card at its top level 5), a turret at its top level (2) on each of the six cars' twelve
-- points, the hero and gun cards at the level those purchases leave (each kind's levels + 1,
-- summed: 18, which is their maximum), the tutorial done, and a wallet that would pay for either
-- turret card's price, so a card the game still sold would be bought (and the soak would fail).
-- Rows as the game writes them: kinds "int", "string" and "bool" (0 or 1), the turret list in
-- the game's own JSON text. Apply with: sqlite3 DATA_DIR/prefs.sqlite3 < full-train.sql
CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY, kind TEXT NOT NULL, value);
INSERT OR REPLACE INTO prefs VALUES
  ('JV_LevelTrain', 'int', 4),
  ('Card_CardBuyRailCar', 'int', 5),
  ('Card_CardBuyHero', 'int', 18),
  ('Card_CardBuyGun', 'int', 18),
  ('JV_TurretsData', 'string', '{"data":[{"turretType":0,"idPoint":0,"Level":2},{"turretType":1,"idPoint":1,"Level":2},{"turretType":1,"idPoint":2,"Level":2},{"turretType":0,"idPoint":3,"Level":2},{"turretType":1,"idPoint":4,"Level":2},{"turretType":0,"idPoint":5,"Level":2},{"turretType":1,"idPoint":6,"Level":2},{"turretType":0,"idPoint":7,"Level":2},{"turretType":1,"idPoint":8,"Level":2},{"turretType":0,"idPoint":9,"Level":2},{"turretType":1,"idPoint":10,"Level":2},{"turretType":0,"idPoint":11,"Level":2}]}'),
  ('JV_Money', 'int', 2000),
  ('JV_CurrentLevel', 'int', 30),
  ('JV_Tutorial', 'bool', 1);
