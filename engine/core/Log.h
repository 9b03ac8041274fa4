// Log: the engine's log with info, warning, error and exception entries, written to every
// registered sink. Colour markup ("<color=red>…</color>", "<b>…</b>") travels in the text;
// sinks render or strip it. Any thread may log; sinks are called under one lock.
#pragma once

#include <exception>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Debug = 0, Info = 1, Warning = 2, Error = 3, Exception = 4 };

// Parses "debug", "info", "warning", "error"; throws std::invalid_argument otherwise.
[[nodiscard]] LogLevel ParseLogLevel(std::string_view text);

struct LogEntry {
  LogLevel level = LogLevel::Info;
  std::string text;           // message as logged, markup included
  std::string exceptionType;  // demangled type name for exception entries
};

// A destination of log entries.
class ILogSink {
 public:
  virtual ~ILogSink() = default;
  virtual void Write(const LogEntry& entry) = 0;
};

class Log {
 public:
  static void Debug(std::string_view text);
  static void Info(std::string_view text);
  static void Warning(std::string_view text);
  static void Error(std::string_view text);
  // Logs an exception: its type and its message ("TypeName: message").
  static void Exception(const std::exception& e);
  // Logs the exception held by the pointer (anything not derived from std::exception is
  // reported as an unknown exception).
  static void Exception(std::exception_ptr e);

  // Sinks are shared: the log keeps them until removed.
  static void AddSink(std::shared_ptr<ILogSink> sink);
  static void RemoveSink(const std::shared_ptr<ILogSink>& sink);
  // Entries below this level are dropped before reaching the sinks (default Info).
  static void SetMinLevel(LogLevel level);
  [[nodiscard]] static LogLevel MinLevel();

  static void Write(LogEntry entry);
};

// Removes colour and style markup: "<color=red>[A] b</color>" gives "[A] b".
[[nodiscard]] std::string StripMarkup(std::string_view text);
// Turns colour and style markup into ANSI escape sequences for a terminal.
[[nodiscard]] std::string MarkupToAnsi(std::string_view text);
// The text on one line that cannot drive a terminal: control characters (bytes below 0x20, and
// 0x7F) are written as \n, \r, \t or \xNN (lower-case hex); everything else, a backslash and
// UTF-8 included, is kept as it is. A message that carries a newline (a configuration value, a
// folder's name) would otherwise make a line of its own that looks like one the game wrote.
[[nodiscard]] std::string EscapeControlCharacters(std::string_view text);
// Demangled name of the dynamic type of an exception.
[[nodiscard]] std::string ExceptionTypeName(const std::exception& e);

// Standard error: colours when it is a terminal, plain text otherwise; one line per entry, with
// control characters escaped.
class ConsoleLogSink : public ILogSink {
 public:
  ConsoleLogSink();
  // A write that fails (standard error closed, or a pipe without a reader) ends the sink's
  // output for good, and nothing is thrown.
  void Write(const LogEntry& entry) override;

 private:
  bool _colour;
  bool _closed = false;
};

// What the first line of a run in the log file tells besides the date and time.
struct LogFileRun {
  std::string version;      // the application's version
  std::string commandLine;  // the command line, as a shell would take it back
};

// Appends plain lines (markup stripped, control characters escaped) to a file; creates its
// folder. A run begins with one line holding the local date and time, the version and the command
// line; each entry's line begins with the seconds since the sink was opened, so the runs in one
// file stay apart and slow steps show.
class FileLogSink : public ILogSink {
 public:
  explicit FileLogSink(const std::string& path, const LogFileRun& run = {});
  ~FileLogSink() override;
  void Write(const LogEntry& entry) override;

 private:
  struct Impl;
  std::unique_ptr<Impl> _impl;
};

// Keeps every entry as it was logged (nothing escaped), for tests. Adds itself on construction
// with Install().
class CaptureLogSink : public ILogSink {
 public:
  void Write(const LogEntry& entry) override { entries.push_back(entry); }
  // True when an entry of the level contains the text.
  [[nodiscard]] bool Contains(LogLevel level, std::string_view text) const;
  [[nodiscard]] int Count(LogLevel level) const;
  void Clear() { entries.clear(); }

  std::vector<LogEntry> entries;
};

// Adds a capture sink for a scope and removes it at the end.
class ScopedLogCapture {
 public:
  ScopedLogCapture();
  ~ScopedLogCapture();
  ScopedLogCapture(const ScopedLogCapture&) = delete;
  ScopedLogCapture& operator=(const ScopedLogCapture&) = delete;
  CaptureLogSink& operator*() const { return *_sink; }
  CaptureLogSink* operator->() const { return _sink.get(); }

 private:
  std::shared_ptr<CaptureLogSink> _sink;
};

}  // namespace engine
