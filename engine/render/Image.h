// Image: a plain RGBA8 picture in memory (rows from the top, as image files store them), PNG
// encoding and decoding, and SavePng, which replaces a file atomically. Depends on stb.
// Any thread may call these on images it owns.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace engine {

// Width x height pixels of 4 bytes (r, g, b, a); row 0 is the top row.
struct Image {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgba;  // width * height * 4 bytes

  // True when the byte count matches the size and the size is not empty.
  [[nodiscard]] bool IsValid() const {
    return width > 0 && height > 0 && rgba.size() == static_cast<size_t>(width) * static_cast<size_t>(height) * 4;
  }
};

// PNG bytes of the image; an invalid image is an invalid-argument error.
[[nodiscard]] std::vector<uint8_t> EncodePng(const Image& image);
// The picture in PNG (or another format stb reads) bytes, converted to RGBA; bytes that are not
// an image are a runtime error naming the decoder's reason.
[[nodiscard]] Image DecodeImage(std::span<const uint8_t> bytes);
// Reads and decodes an image file; a missing or unreadable file is a runtime error.
[[nodiscard]] Image LoadImageFile(const std::string& path);
// Writes the image as PNG through engine::WriteFileAtomically (temporary file in the same
// folder, flushed, renamed over `path`), so a crash or a full disk never leaves a truncated
// file. The folder must exist. Errors are runtime errors naming the path; the temporary file
// is removed.
void SavePng(const std::string& path, const Image& image);

}  // namespace engine
