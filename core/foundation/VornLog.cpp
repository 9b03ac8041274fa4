// VornLog: error lines in colour markup and exceptions, handed to the engine's log.
// Depends on engine/core/Log. Any thread.
#include "core/foundation/VornLog.h"

#include <fmt/format.h>

#include "engine/core/Log.h"

namespace vorn {

void VornLog::Log(std::string_view, std::string_view) {}
void VornLog::Log(std::string_view, std::string_view, std::string_view) {}
void VornLog::LogWarning(std::string_view, std::string_view) {}
void VornLog::LogWarning(std::string_view, std::string_view, std::string_view) {}

void VornLog::LogError(std::string_view system, std::string_view message) {
  LogError(defaultErrorColor, system, message);
}

void VornLog::LogError(std::string_view color, std::string_view system, std::string_view message) {
  engine::Log::Error(fmt::format("<color={}>[{}] {}</color>", color, system, message));
}

void VornLog::LogException(const std::exception& e) { engine::Log::Exception(e); }
void VornLog::LogException(std::exception_ptr e) { engine::Log::Exception(std::move(e)); }

}  // namespace vorn
