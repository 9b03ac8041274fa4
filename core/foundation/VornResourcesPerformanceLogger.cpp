// VornResourcesPerformanceLogger: a stopwatch around each default resource call and its log
// line. Depends on engine/core Resources and Log, TimeSpanText. Main thread only.
#include "core/foundation/VornResourcesPerformanceLogger.h"

#include <chrono>
#include <string_view>
#include <utility>

#include <fmt/format.h>

#include "core/foundation/TimeSpanText.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"

namespace vorn {
namespace {

// Runs the call on a fresh stopwatch and writes the line made by `line(elapsed text)`.
template <class Call, class Line>
auto Timed(Call&& call, Line&& line) {
  // The steady clock does not jump when the system time is adjusted, so the difference cannot be
  // negative.
  const auto start = std::chrono::steady_clock::now();
  // The result is held here so that the line can be written after the call and before returning.
  // The call must therefore return a value; see UnloadAsset for one that has none.
  auto result = std::forward<Call>(call)();
  // Taken before the line is built, so formatting and logging are not counted in the time.
  const auto elapsed = std::chrono::steady_clock::now() - start;
  engine::Log::Info(line(FormatTimeSpan(std::chrono::duration_cast<std::chrono::nanoseconds>(elapsed))));
  return result;
}

// Gives "Name (TypeName)" for the log, or "null" for an empty pointer, which must not be
// dereferenced.
std::string AssetText(const std::shared_ptr<engine::ScriptableObject>& asset) {
  if (!asset) return "null";
  return fmt::format("{} ({})", asset->Name(), asset->TypeName());
}

}  // namespace

std::vector<std::shared_ptr<engine::ScriptableObject>> VornResourcesPerformanceLogger::FindObjectsOfTypeAll(
    const engine::AssetType& type) {
  // The qualified ResourceLoader:: call runs the base version directly. An unqualified call would
  // dispatch back to this override and recurse without end; the same holds for the other
  // overrides. Capturing by reference is enough, because Timed runs both lambdas before it
  // returns.
  return Timed(
      [&] { return ResourceLoader::FindObjectsOfTypeAll(type); },
      [&](const std::string& time) { return fmt::format("FindObjectsOfTypeAll({}) Time: {}", type.Name(), time); });
}

std::shared_ptr<engine::Shader> VornResourcesPerformanceLogger::FindShaderByName(const std::string& name) {
  // The result is not inspected, so a lookup that returns null is timed and logged like one that
  // succeeds.
  return Timed([&] { return ResourceLoader::FindShaderByName(name); },
               [&](const std::string& time) { return fmt::format("FindShaderByName({}) Time: {}", name, time); });
}

std::vector<std::shared_ptr<engine::ScriptableObject>> VornResourcesPerformanceLogger::LoadAll(
    const std::string& path, const engine::AssetType& type) {
  return Timed(
      [&] { return ResourceLoader::LoadAll(path, type); },
      [&](const std::string& time) { return fmt::format("LoadAll({}, {}) Time: {}", path, type.Name(), time); });
}

std::shared_ptr<engine::ScriptableObject> VornResourcesPerformanceLogger::Load(const std::string& path,
                                                                               const engine::AssetType& type) {
  // The line shows the path as the caller passed it, then the requested type's name, not the type
  // of the object that came back.
  return Timed([&] { return ResourceLoader::Load(path, type); },
               [&](const std::string& time) { return fmt::format("Load({}, {}) Time: {}", path, type.Name(), time); });
}

std::shared_ptr<engine::ResourceRequest> VornResourcesPerformanceLogger::LoadAsync(const std::string& path,
                                                                                   const engine::AssetType& type) {
  return Timed(
      [&] { return ResourceLoader::LoadAsync(path, type); },
      [&](const std::string& time) { return fmt::format("LoadAsync({}, {}) Time: {}", path, type.Name(), time); });
}

void VornResourcesPerformanceLogger::UnloadAsset(const std::shared_ptr<engine::ScriptableObject>& asset) {
  // The asset's text is taken first: it names what was unloaded.
  const std::string text = AssetText(asset);
  // The 0 returned by the call lambda is dropped here; only the log line matters.
  Timed(
      [&] {
        // The caller's pointer is passed on even when null; only the text made above treats null
        // specially.
        ResourceLoader::UnloadAsset(asset);
        // Timed stores the call's result in a variable, which a void call cannot fill, so a dummy
        // value is returned.
        return 0;
      },
      [&](const std::string& time) { return fmt::format("UnloadAsset({}) Time: {}", text, time); });
}

}  // namespace vorn
