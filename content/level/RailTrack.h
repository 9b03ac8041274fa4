// RailTrack: draws a location's rail as a track — two steel rails and wooden sleepers laid along
// the rail spline for its whole length — as two meshes under the rail's object. Depends on
// engine/spline Spline, engine/render and engine/core Mesh. Main thread only; call once the
// rail's nodes are laid.
#pragma once

namespace engine {
class Spline;
}  // namespace engine

namespace content {

// Track gauge: the distance between the two rails' centre lines.
inline constexpr float kTrackGauge = 1.5f;

// Builds "RailTrack" under the rail's object with its "Rails" and "Sleepers" meshes, in the
// rail's local space; a rail without length gets an empty track.
void LayTrack(const engine::Spline& rail);

}  // namespace content
