// Image: PNG through stb_image / stb_image_write (implementations come from libstb) and the
// atomic file replacement (temporary file, fsync, rename). Depends on stb, POSIX file calls
// and fmt. Any thread.
#include "engine/render/Image.h"

#include <fcntl.h>
#include <fmt/format.h>
#include <stb/stb_image.h>
#include <stb/stb_image_write.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <stdexcept>

namespace engine {
namespace {

void AppendBytes(void* context, void* data, int size) {
  auto* out = static_cast<std::vector<uint8_t>*>(context);
  const auto* bytes = static_cast<const uint8_t*>(data);
  out->insert(out->end(), bytes, bytes + size);
}

std::string ErrnoText() { return std::strerror(errno); }

// A name next to the target that no other writer picks: pid plus a random suffix.
std::filesystem::path TemporaryNextTo(const std::filesystem::path& target) {
  std::random_device device;
  auto name = fmt::format(".{}.{}-{:08x}.tmp", target.filename().string(), ::getpid(), device());
  return target.parent_path() / name;
}

void WriteAll(int fd, std::span<const uint8_t> bytes, const std::filesystem::path& tmp) {
  size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      throw std::runtime_error(fmt::format("could not write '{}': {}", tmp.string(), ErrnoText()));
    }
    done += static_cast<size_t>(n);
  }
}

// Makes the rename itself durable; failures here lose nothing already written, so they are ignored.
void SyncFolder(const std::filesystem::path& folder) {
  int dir = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY);
  if (dir < 0) return;
  ::fsync(dir);
  ::close(dir);
}

}  // namespace

std::vector<uint8_t> EncodePng(const Image& image) {
  if (!image.IsValid()) {
    throw std::invalid_argument(
        fmt::format("EncodePng: the image is {}x{} with {} bytes; it needs width*height*4 "
                    "bytes and a size of at least 1x1",
                    image.width, image.height, image.rgba.size()));
  }
  std::vector<uint8_t> out;
  int ok = stbi_write_png_to_func(&AppendBytes, &out, image.width, image.height, 4, image.rgba.data(), image.width * 4);
  if (ok == 0) throw std::runtime_error("EncodePng: the PNG encoder failed (out of memory?)");
  return out;
}

Image DecodeImage(std::span<const uint8_t> bytes) {
  if (bytes.empty()) throw std::runtime_error("DecodeImage: no bytes given; pass the contents of a PNG file");
  int w = 0, h = 0, channels = 0;
  stbi_uc* data = stbi_load_from_memory(bytes.data(), static_cast<int>(bytes.size()), &w, &h, &channels, 4);
  if (data == nullptr) {
    throw std::runtime_error(
        fmt::format("DecodeImage: the bytes are not a readable image ({})", stbi_failure_reason()));
  }
  Image image;
  image.width = w;
  image.height = h;
  image.rgba.assign(data, data + static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
  stbi_image_free(data);
  return image;
}

Image LoadImageFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error(fmt::format("LoadImageFile: cannot open '{}'; check the path", path));
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  try {
    return DecodeImage(bytes);
  } catch (const std::runtime_error& e) {
    throw std::runtime_error(fmt::format("LoadImageFile '{}': {}", path, e.what()));
  }
}

void WriteFileAtomically(const std::string& path, std::span<const uint8_t> bytes) {
  const std::filesystem::path target(path);
  const std::filesystem::path tmp = TemporaryNextTo(target);
  int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
  if (fd < 0) {
    throw std::runtime_error(
        fmt::format("could not create a temporary file next to '{}': {}; check that the folder "
                    "exists and is writable",
                    path, ErrnoText()));
  }
  try {
    WriteAll(fd, bytes, tmp);
    if (::fsync(fd) != 0) throw std::runtime_error(fmt::format("could not flush '{}': {}", tmp.string(), ErrnoText()));
    if (::close(fd) != 0) {
      fd = -1;
      throw std::runtime_error(fmt::format("could not close '{}': {}", tmp.string(), ErrnoText()));
    }
    fd = -1;
    if (::rename(tmp.c_str(), target.c_str()) != 0) {
      throw std::runtime_error(fmt::format("could not replace '{}': {}", path, ErrnoText()));
    }
  } catch (...) {
    if (fd >= 0) ::close(fd);
    std::error_code ignored;
    std::filesystem::remove(tmp, ignored);
    throw;
  }
  SyncFolder(target.parent_path());
}

void SavePng(const std::string& path, const Image& image) {
  std::vector<uint8_t> png = EncodePng(image);
  try {
    WriteFileAtomically(path, png);
  } catch (const std::runtime_error& e) {
    throw std::runtime_error(fmt::format("SavePng: {}", e.what()));
  }
}

}  // namespace engine
