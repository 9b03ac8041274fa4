// WriteFileAtomically: replaces a file so that a crash or a full disk leaves either the old
// or the new contents, never a truncated mix (temporary file in the same folder, fsync,
// rename, fsync of the folder). POSIX only; any thread.
#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <string_view>

namespace engine {

// Writes `contents` to `file`, creating its folder. Throws std::runtime_error naming the file
// and the system's reason when any step fails; the temporary file is removed then.
void WriteFileAtomically(const std::filesystem::path& file, std::string_view contents);
// The same for raw bytes.
void WriteFileAtomically(const std::filesystem::path& file, std::span<const uint8_t> bytes);

}  // namespace engine
