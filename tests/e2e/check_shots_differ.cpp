// check_shots_differ: compares two screenshots of the same view that should differ only by a few
// objects (a ride with its turrets and the same ride without them): both are real pictures (not
// blank), of the same size, and the pixels that differ clearly cover a share between the given
// bounds — enough for the objects to be drawn, too little for a different view. Depends on
// stb_image (implementation from libstb).
// Usage: check_shots_differ WITH.png WITHOUT.png MIN_PERCENT MAX_PERCENT
#include <stb/stb_image.h>

#include <algorithm>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include <fmt/format.h>

namespace {

struct Picture {
  int width = 0, height = 0;
  std::vector<unsigned char> rgb;
};

bool Load(const char* path, Picture& pic, std::string& why) {
  int channels = 0;
  unsigned char* data = stbi_load(path, &pic.width, &pic.height, &channels, 3);
  if (data == nullptr) {
    why = fmt::format("cannot read '{}': {}", path, stbi_failure_reason());
    return false;
  }
  pic.rgb.assign(data, data + static_cast<size_t>(pic.width) * static_cast<size_t>(pic.height) * 3);
  stbi_image_free(data);
  std::set<int> colours;
  for (size_t i = 0; i < pic.rgb.size(); i += 3)
    colours.insert((pic.rgb[i] >> 4) << 8 | (pic.rgb[i + 1] >> 4) << 4 | (pic.rgb[i + 2] >> 4));
  if (colours.size() < 8) {
    why = fmt::format("'{}' has only {} distinct colours: the frame is blank", path, colours.size());
    return false;
  }
  return true;
}

int Fail(const std::string& why) {
  fmt::print(stderr, "check_shots_differ: {}\n", why);
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 5) return Fail("usage: check_shots_differ WITH.png WITHOUT.png MIN_PERCENT MAX_PERCENT");
  Picture with, without;
  std::string why;
  if (!Load(argv[1], with, why) || !Load(argv[2], without, why)) return Fail(why);
  if (with.width != without.width || with.height != without.height)
    return Fail(
        fmt::format("the pictures are {}x{} and {}x{}", with.width, with.height, without.width, without.height));
  const double low = std::atof(argv[3]), high = std::atof(argv[4]);
  size_t differing = 0;
  for (size_t i = 0; i < with.rgb.size(); i += 3) {
    int most = 0;
    for (size_t c = 0; c < 3; ++c) most = std::max(most, std::abs(int{with.rgb[i + c]} - int{without.rgb[i + c]}));
    if (most > 40) ++differing;
  }
  const double percent = 100.0 * static_cast<double>(differing) / static_cast<double>(with.width * with.height);
  fmt::print("{:.2f}% of the pixels differ\n", percent);
  if (percent < low)
    return Fail(fmt::format("only {:.2f}% of the pixels differ: the objects are not in view", percent));
  if (percent > high) return Fail(fmt::format("{:.2f}% of the pixels differ: these are not the same view", percent));
  return 0;
}
