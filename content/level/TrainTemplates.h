// Train templates: the train root and the two rail car models built from engine primitives.
// Depends on game/world (TrainController, RailCar, RailExplosion) and engine templates.
// Main thread only; register once at start, before any of them is instantiated.
#pragma once

namespace content {

// Registers "Train", "RailCarLead" and "RailCarTrailing".
void RegisterTrainTemplates();

}  // namespace content
