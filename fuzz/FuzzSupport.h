// FuzzSupport: what every fuzz target shares — a private scratch folder for the files a reader
// opens, a log sink that renders each entry as the game's sinks would and drops it, and an
// abort that names the broken promise. Depends on engine/core Log and World. Fuzzer thread only.
#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <string_view>

namespace engine {
class World;
}

namespace fuzz {

// A folder of this process under the system's temporary folder, made on first use and removed
// at a normal exit; a crash leaves it for the investigation.
[[nodiscard]] const std::filesystem::path& ScratchFolder();

// Replaces the file with exactly these bytes (no temporary copy: only this process reads it).
void WriteFileBytes(const std::filesystem::path& file, std::span<const std::uint8_t> bytes);

// Sends the engine log to a sink that strips the markup of every entry, so message texts built
// from fuzzed bytes pass through the same formatting as in the game, without printing them.
void QuietLog();

// A world current for the whole run (and never destroyed), stepping fixed frames, whose assets
// folder is ScratchFolder() and which opens no save store.
engine::World& FixedWorld();

// Reports a broken invariant of a reader and aborts, which the fuzzer records as a crash.
[[noreturn]] void Broken(std::string_view what);

}  // namespace fuzz
