// Log fan-out, markup rendering, control-character escaping and the standard sinks (the file sink
// opens only a regular file, through RegularFile). Any thread; one lock.
#include "engine/core/Log.h"

#include <cxxabi.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <iterator>
#include <mutex>
#include <stdexcept>
#include <system_error>
#include <typeinfo>

#include <fmt/chrono.h>
#include <fmt/format.h>

#include "engine/core/RegularFile.h"

namespace engine {
namespace {

// Sends log entries from any thread to a shared list of sinks and turns their markup into plain or
// coloured text. The static Log methods build an entry and pass it to Log::Write, which filters by
// level and calls the sinks in the order they were added, all under the one lock held in this
// state. The console and file sinks escape control characters first and handle markup second.
// Capture sinks are queried by level and text, and a scoped capture registers one for its own
// lifetime.
struct LogState {
  // Recursive because a sink runs with the lock held and may call back into Log on the same
  // thread, for instance to remove itself; a plain mutex would deadlock there.
  std::recursive_mutex mutex;
  std::vector<std::shared_ptr<ILogSink>> sinks;
  LogLevel minLevel = LogLevel::Info;
};

LogState& State() {
  // Constructed on first use, so logging from another file's static initialiser still finds a
  // ready state.
  static LogState state;
  return state;
}

std::string_view AnsiColour(std::string_view name) {
  struct Pair {
    std::string_view name, code;
  };
  static constexpr Pair kColours[] = {
      {"red", "\x1b[31m"},     {"green", "\x1b[32m"}, {"yellow", "\x1b[33m"}, {"blue", "\x1b[34m"},
      {"magenta", "\x1b[35m"}, {"cyan", "\x1b[36m"},  {"white", "\x1b[37m"},  {"black", "\x1b[30m"},
      {"orange", "\x1b[33m"},  {"grey", "\x1b[90m"},  {"gray", "\x1b[90m"},   {"lime", "\x1b[92m"},
  };
  for (const auto& c : kColours)
    if (c.name == name) return c.code;
  // Names missing from the table, hex values included, select the terminal's default foreground.
  return "\x1b[39m";
}

// Walks markup tags; calls onTag(tag name, argument, closing) for each, onText for the rest.
template <class OnText, class OnTag>
void WalkMarkup(std::string_view text, OnText onText, OnTag onTag) {
  static constexpr std::string_view kTags[] = {"color", "b", "i", "size"};
  size_t i = 0;
  while (i < text.size()) {
    if (text[i] == '<') {
      size_t close = text.find('>', i);
      if (close != std::string_view::npos) {
        // For "<color=red>" inner is "color=red", giving name "color" and argument "red"; for
        // "</b>" the slash is dropped, giving name "b", no argument and closing set.
        std::string_view inner = text.substr(i + 1, close - i - 1);
        bool closing = !inner.empty() && inner[0] == '/';
        if (closing) inner.remove_prefix(1);
        std::string_view name = inner.substr(0, inner.find('='));
        std::string_view arg = name.size() < inner.size() ? inner.substr(name.size() + 1) : std::string_view();
        if (std::find(std::begin(kTags), std::end(kTags), name) != std::end(kTags)) {
          onTag(name, arg, closing);
          i = close + 1;
          continue;
        }
      }
    }
    // A '<' that starts no known tag is ordinary text, and scanning resumes at the very next
    // character. In "<<b>" the first '<' is therefore emitted and "<b>" is still recognised.
    onText(text[i]);
    ++i;
  }
}

std::string_view LevelName(LogLevel level) {
  switch (level) {
    case LogLevel::Debug:
      return "debug";
    case LogLevel::Info:
      return "info";
    case LogLevel::Warning:
      return "warning";
    case LogLevel::Error:
      return "error";
    case LogLevel::Exception:
      return "exception";
  }
  return "info";
}

}  // namespace

LogLevel ParseLogLevel(std::string_view text) {
  // Exception is left out of the list, so "exception" is rejected as a minimum level, as is any
  // spelling in capitals.
  for (LogLevel l : {LogLevel::Debug, LogLevel::Info, LogLevel::Warning, LogLevel::Error})
    if (LevelName(l) == text) return l;
  throw std::invalid_argument(fmt::format("unknown log level '{}'; use debug, info, warning or error", text));
}

void Log::Debug(std::string_view text) { Write({LogLevel::Debug, std::string(text), {}}); }
void Log::Info(std::string_view text) { Write({LogLevel::Info, std::string(text), {}}); }
void Log::Warning(std::string_view text) { Write({LogLevel::Warning, std::string(text), {}}); }
void Log::Error(std::string_view text) { Write({LogLevel::Error, std::string(text), {}}); }

void Log::Exception(const std::exception& e) {
  std::string type = ExceptionTypeName(e);
  Write({LogLevel::Exception, fmt::format("{}: {}", type, e.what()), type});
}

void Log::Exception(std::exception_ptr e) {
  try {
    // A null pointer throws nothing here, so the call ends without logging.
    if (e) std::rethrow_exception(e);
  } catch (const std::exception& ex) {
    Exception(ex);
  } catch (...) {
    Write({LogLevel::Exception, "unknown exception", "unknown"});
  }
}

void Log::AddSink(std::shared_ptr<ILogSink> sink) {
  std::lock_guard lock(State().mutex);
  State().sinks.push_back(std::move(sink));
}

void Log::RemoveSink(const std::shared_ptr<ILogSink>& sink) {
  std::lock_guard lock(State().mutex);
  auto& sinks = State().sinks;
  // Removes all registrations of this sink; one that was never added leaves the list unchanged.
  sinks.erase(std::remove(sinks.begin(), sinks.end(), sink), sinks.end());
}

void Log::SetMinLevel(LogLevel level) {
  std::lock_guard lock(State().mutex);
  State().minLevel = level;
}

LogLevel Log::MinLevel() {
  std::lock_guard lock(State().mutex);
  return State().minLevel;
}

void Log::Write(LogEntry entry) {
  std::lock_guard lock(State().mutex);
  // Relies on the LogLevel values being ordered by severity.
  if (entry.level < State().minLevel) return;
  // A sink that removes itself while writing must not invalidate the walk.
  auto sinks = State().sinks;
  // The copied pointers keep a sink alive even if it is removed during the walk. Such a sink may
  // still receive this entry, while one added meanwhile starts with the next.
  for (auto& sink : sinks) sink->Write(entry);
}

std::string StripMarkup(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  WalkMarkup(
      text, [&](char c) { out += c; }, [](std::string_view, std::string_view, bool) {});
  return out;
}

std::string MarkupToAnsi(std::string_view text) {
  std::string out;
  out.reserve(text.size() + 16);
  // "size" tags match no branch below, so they vanish from the output without producing a code.
  WalkMarkup(
      text, [&](char c) { out += c; },
      [&](std::string_view name, std::string_view arg, bool closing) {
        if (name == "color")
          out += closing ? std::string_view("\x1b[39m") : AnsiColour(arg);
        else if (name == "b")
          out += closing ? "\x1b[22m" : "\x1b[1m";
        else if (name == "i")
          out += closing ? "\x1b[23m" : "\x1b[3m";
      });
  return out;
}

std::string EscapeControlCharacters(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (const char c : text) {
    // Plain char may be signed, which would make UTF-8 bytes from 0x80 up negative and fail the
    // test below; as unsigned values they pass through unchanged.
    const auto byte = static_cast<unsigned char>(c);
    if (byte >= 0x20 && byte != 0x7F) {
      out += c;
    } else if (c == '\n') {
      out += "\\n";
    } else if (c == '\r') {
      out += "\\r";
    } else if (c == '\t') {
      out += "\\t";
    } else {
      // An escape byte becomes the four visible characters \x1b.
      fmt::format_to(std::back_inserter(out), "\\x{:02x}", byte);
    }
  }
  return out;
}

std::string ExceptionTypeName(const std::exception& e) {
  const char* mangled = typeid(e).name();
  int status = 0;
  // The demangler allocates its result with malloc, hence std::free as the deleter. If it fails,
  // the mangled name is returned instead.
  std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(mangled, nullptr, nullptr, &status), std::free);
  return status == 0 && name ? std::string(name.get()) : std::string(mangled);
}

// Colour is decided once, by whether stderr is a terminal at construction; output redirected to a
// file or pipe gets plain text.
ConsoleLogSink::ConsoleLogSink() : _colour(isatty(fileno(stderr)) != 0) {}

void ConsoleLogSink::Write(const LogEntry& entry) {
  if (_closed) return;
  // Escaped before the markup is rendered: the colours the markup asks for are the only escape
  // sequences that reach the terminal.
  const std::string oneLine = EscapeControlCharacters(entry.text);
  std::string text = _colour ? MarkupToAnsi(oneLine) : StripMarkup(oneLine);
  // Info lines carry no level prefix, and the empty value selects the bare format below.
  std::string_view prefix = entry.level == LogLevel::Info ? std::string_view() : LevelName(entry.level);
  try {
    if (_colour && (entry.level == LogLevel::Error || entry.level == LogLevel::Exception))
      fmt::print(stderr, "\x1b[31m{}:\x1b[39m {}\n", prefix, text);
    else if (_colour && entry.level == LogLevel::Warning)
      fmt::print(stderr, "\x1b[33m{}:\x1b[39m {}\n", prefix, text);
    else if (prefix.empty())
      fmt::print(stderr, "{}\n", text);
    else
      fmt::print(stderr, "{}: {}\n", prefix, text);
  } catch (const std::system_error&) {
    // The terminal or the pipe it went to is gone (a reader that quit): the run goes on, and the
    // log file, when there is one, keeps every line.
    _closed = true;
  }
}

struct FileLogSink::Impl {
  // The descriptor that was checked to be a regular file is the one written: opening the path a
  // second time could meet whatever was put in its place meanwhile.
  RegularFile file;
  // A steady clock keeps elapsed times from jumping when the system time is adjusted.
  std::chrono::steady_clock::time_point start = std::chrono::steady_clock::now();

  // Writes the whole text; a failed write (full disk) loses the line, as a stream would.
  void Append(std::string_view text) const {
    while (!text.empty()) {
      // A write may accept only part of the text, so the loop drops what was written and continues
      // with the rest; an interrupted call is simply retried.
      const ssize_t written = ::write(file.Fd(), text.data(), text.size());
      if (written < 0 && errno == EINTR) continue;
      if (written <= 0) return;
      text.remove_prefix(static_cast<size_t>(written));
    }
  }
};

FileLogSink::FileLogSink(const std::string& path, const LogFileRun& run) : _impl(std::make_unique<Impl>()) {
  std::filesystem::path p(path);
  // A bare file name has no parent path, so there is no directory to create.
  if (p.has_parent_path()) std::filesystem::create_directories(p.parent_path());
  // A pipe in the log's place would block the start until something read it.
  _impl->file = RegularFile::Open(p, O_WRONLY | O_APPEND | O_CREAT);
  if (!_impl->file.IsOpen())
    throw std::runtime_error(fmt::format("cannot open log file '{}': {}", path, _impl->file.Problem()));
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  // Goes straight to Append, so this line carries no elapsed time or level. Because the file is
  // opened for appending, it also separates this run from earlier ones. Version and command line
  // are escaped to keep the header on one line.
  _impl->Append(fmt::format("=== run started {:%Y-%m-%d %H:%M:%S %z}, version {}, command line: {}\n", local,
                            EscapeControlCharacters(run.version.empty() ? "unknown" : run.version),
                            EscapeControlCharacters(run.commandLine)));
}

// Defined here because destroying the unique_ptr needs the complete Impl type.
FileLogSink::~FileLogSink() = default;

void FileLogSink::Write(const LogEntry& entry) {
  const std::chrono::duration<double> since = std::chrono::steady_clock::now() - _impl->start;
  // Escaping leaves angle brackets alone, so the tags can still be stripped afterwards. At 12.3456
  // seconds an info entry starts with "   12.346s [info] ".
  _impl->Append(fmt::format("{:9.3f}s [{}] {}\n", since.count(), LevelName(entry.level),
                            StripMarkup(EscapeControlCharacters(entry.text))));
}

bool CaptureLogSink::Contains(LogLevel level, std::string_view text) const {
  // Level and text must match in the same entry; an empty text matches any entry of that level.
  return std::any_of(entries.begin(), entries.end(),
                     [&](const LogEntry& e) { return e.level == level && e.text.find(text) != std::string::npos; });
}

int CaptureLogSink::Count(LogLevel level) const {
  return static_cast<int>(
      std::count_if(entries.begin(), entries.end(), [&](const LogEntry& e) { return e.level == level; }));
}

// The minimum level still applies during a capture, so debug entries are missed unless it is
// lowered. The log shares ownership of the sink, so the destructor must unregister it or it would
// go on collecting entries.
ScopedLogCapture::ScopedLogCapture() : _sink(std::make_shared<CaptureLogSink>()) { Log::AddSink(_sink); }
ScopedLogCapture::~ScopedLogCapture() { Log::RemoveSink(_sink); }

}  // namespace engine
