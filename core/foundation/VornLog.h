// VornLog: the framework's static logger. Only errors and exceptions reach the engine's log;
// the informational and warning forms exist for callers and write nothing.
// Depends on engine/core/Log. Any thread (no state of its own beyond three constants).
#pragma once

#include <exception>
#include <string_view>

namespace vorn {

class VornLog {
 public:
  // Colour names: the default, the error and the warning colour (only the error one is used).
  static constexpr std::string_view defaultColor = "gray";
  static constexpr std::string_view defaultErrorColor = "red";
  static constexpr std::string_view defaultWarningColor = "orange";

  // Informational report: writes nothing.
  static void Log(std::string_view system, std::string_view message);
  // Informational report with a colour: writes nothing.
  static void Log(std::string_view color, std::string_view system, std::string_view message);
  // Warning report: writes nothing.
  static void LogWarning(std::string_view system, std::string_view message);
  // Warning report with a colour: writes nothing.
  static void LogWarning(std::string_view color, std::string_view system, std::string_view message);
  // Writes "<color=red>[system] message</color>" to the engine's error log.
  static void LogError(std::string_view system, std::string_view message);
  // Writes "<color=COLOR>[system] message</color>" to the engine's error log.
  static void LogError(std::string_view color, std::string_view system, std::string_view message);
  // Passes the exception unchanged to the engine's exception log.
  static void LogException(const std::exception& e);
  // Same for a captured exception (anything thrown, std::exception or not).
  static void LogException(std::exception_ptr e);
};

}  // namespace vorn
