// Image: PNG through stb_image / stb_image_write (implementations come from libstb), saved
// through the core's atomic file replacement. Depends on stb and fmt. Any thread.
#include "engine/render/Image.h"

#include <fmt/format.h>
#include <stb/stb_image.h>
#include <stb/stb_image_write.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include "engine/core/AtomicFile.h"

namespace engine {
namespace {

// Turns pictures into PNG bytes and back, in memory and on disk. EncodePng checks the image and
// lets stb hand its output to AppendBytes, which adds each piece to the end of the vector passed
// as context. DecodeImage goes the other way and copies stb's buffer into an Image. LoadImageFile
// and SavePng wrap these two with file access and put the path or the function name into the
// errors they pass on. Nothing is shared between calls.
void AppendBytes(void* context, void* data, int size) {
  auto* out = static_cast<std::vector<uint8_t>*>(context);
  const auto* bytes = static_cast<const uint8_t*>(data);
  out->insert(out->end(), bytes, bytes + size);
}

}  // namespace

std::vector<uint8_t> EncodePng(const Image& image) {
  // The encoder reads width * height * 4 bytes without knowing the vector's length, so a short
  // buffer has to be stopped here: a 2x2 image must hold exactly 16 bytes.
  if (!image.IsValid()) {
    throw std::invalid_argument(
        fmt::format("EncodePng: the image is {}x{} with {} bytes; it needs width*height*4 "
                    "bytes and a size of at least 1x1",
                    image.width, image.height, image.rgba.size()));
  }
  std::vector<uint8_t> out;
  // The last argument is the row stride in bytes; rows are packed without padding, so it is width
  // times 4 channels.
  int ok = stbi_write_png_to_func(&AppendBytes, &out, image.width, image.height, 4, image.rgba.data(), image.width * 4);
  if (ok == 0) throw std::runtime_error("EncodePng: the PNG encoder failed (out of memory?)");
  return out;
}

Image DecodeImage(std::span<const uint8_t> bytes) {
  if (bytes.empty()) throw std::runtime_error("DecodeImage: no bytes given; pass the contents of a PNG file");
  int w = 0, h = 0, channels = 0;
  // The final 4 makes stb deliver RGBA whatever the source holds; `channels` only receives the
  // source's own count and is not used.
  stbi_uc* data = stbi_load_from_memory(bytes.data(), static_cast<int>(bytes.size()), &w, &h, &channels, 4);
  if (data == nullptr) {
    throw std::runtime_error(
        fmt::format("DecodeImage: the bytes are not a readable image ({})", stbi_failure_reason()));
  }
  Image image;
  image.width = w;
  image.height = h;
  // The factors are widened before multiplying, because 30000 x 30000 x 4 is 3.6 billion and would
  // overflow an int.
  image.rgba.assign(data, data + static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
  stbi_image_free(data);
  return image;
}

Image LoadImageFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error(fmt::format("LoadImageFile: cannot open '{}'; check the path", path));
  // The extra parentheses around the first iterator keep this from being parsed as a function
  // declaration.
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  try {
    return DecodeImage(bytes);
  } catch (const std::runtime_error& e) {
    throw std::runtime_error(fmt::format("LoadImageFile '{}': {}", path, e.what()));
  }
}

void SavePng(const std::string& path, const Image& image) {
  // Encoding comes first, so an invalid image throws before the disk is touched.
  std::vector<uint8_t> png = EncodePng(image);
  // A screenshot goes into a folder the user chose; a mistyped one is an error, not a new folder.
  const std::filesystem::path folder = std::filesystem::path(path).parent_path();
  std::error_code ec;
  // A bare file name such as "shot.png" has an empty parent path and skips the check. The
  // error_code overloads report failure as false instead of throwing.
  if (!folder.empty() && !std::filesystem::is_directory(folder, ec)) {
    if (std::filesystem::exists(folder, ec))
      throw std::runtime_error(
          fmt::format("SavePng: '{}' is not a folder; give a file in an existing folder", folder.string()));
    throw std::runtime_error(fmt::format("SavePng: the folder '{}' does not exist; create it first", folder.string()));
  }
  try {
    WriteFileAtomically(path, png);
  } catch (const std::runtime_error& e) {
    throw std::runtime_error(fmt::format("SavePng: {}", e.what()));
  }
}

}  // namespace engine
