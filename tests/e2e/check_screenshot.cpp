// check_screenshot: checks a screenshot of BackendTestScene — not blank (several distinct
// colours, one dominant background colour, yet a fair share of other pixels for the
// primitives) and the UI image where the canvas put it (its colour inside the rectangle, other
// colours just outside it). Depends on stb_image (implementation from libstb).
// With SHARE (0 to 1), a screenshot of the game: the frame is not blank, and at least that share
// of the rectangle's pixels has the colour (a plate under a label, a partly filled bar), with no
// test of a dominant background or of the rectangle's surroundings.
// Usage: check_screenshot FILE X Y W H R G B [SHARE]   (rectangle in pixels from the bottom-left)
#include <stb/stb_image.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include <fmt/format.h>

namespace {

struct Picture {
  int width = 0, height = 0;
  std::vector<unsigned char> rgb;
  // Pixel (x, y) with y from the bottom edge.
  [[nodiscard]] const unsigned char* At(int x, int y) const {
    return rgb.data() + (static_cast<size_t>(height - 1 - y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 3;
  }
};

bool Near(const unsigned char* p, const int want[3], int tolerance) {
  for (int i = 0; i < 3; ++i)
    if (std::abs(static_cast<int>(p[i]) - want[i]) > tolerance) return false;
  return true;
}

int Fail(const std::string& why) {
  fmt::print(stderr, "check_screenshot: {}\n", why);
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 9 && argc != 10) return Fail("usage: check_screenshot FILE X Y W H R G B [SHARE]");
  Picture pic;
  int channels = 0;
  unsigned char* data = stbi_load(argv[1], &pic.width, &pic.height, &channels, 3);
  if (data == nullptr) return Fail(fmt::format("cannot read '{}': {}", argv[1], stbi_failure_reason()));
  pic.rgb.assign(data, data + static_cast<size_t>(pic.width) * static_cast<size_t>(pic.height) * 3);
  stbi_image_free(data);
  const int x = std::atoi(argv[2]), y = std::atoi(argv[3]), w = std::atoi(argv[4]), h = std::atoi(argv[5]);
  const int colour[3] = {std::atoi(argv[6]), std::atoi(argv[7]), std::atoi(argv[8])};

  // Colours quantised to 4 bits a channel, so shading gradients count as a few colours.
  std::map<int, size_t> histogram;
  for (size_t i = 0; i < pic.rgb.size(); i += 3)
    ++histogram[(pic.rgb[i] >> 4) << 8 | (pic.rgb[i + 1] >> 4) << 4 | (pic.rgb[i + 2] >> 4)];
  const size_t total = static_cast<size_t>(pic.width) * static_cast<size_t>(pic.height);
  size_t dominant = 0;
  for (const auto& [c, n] : histogram) dominant = std::max(dominant, n);
  const double share = static_cast<double>(dominant) / static_cast<double>(total);
  fmt::print("{}x{}: {} colours, the dominant one covers {:.1f}%\n", pic.width, pic.height, histogram.size(),
             share * 100.0);
  if (histogram.size() < 8) return Fail(fmt::format("only {} distinct colours: the frame is blank", histogram.size()));
  if (argc == 10) {
    const double wanted = std::atof(argv[9]);
    if (w <= 0 || h <= 0 || x < 0 || y < 0 || x + w > pic.width || y + h > pic.height)
      return Fail(
          fmt::format("the rectangle {} {} {} {} does not fit the {}x{} frame", x, y, w, h, pic.width, pic.height));
    size_t matching = 0;
    for (int py = y; py < y + h; ++py)
      for (int px = x; px < x + w; ++px) matching += Near(pic.At(px, py), colour, 12) ? 1 : 0;
    const double got = static_cast<double>(matching) / (static_cast<double>(w) * static_cast<double>(h));
    if (got < wanted)
      return Fail(fmt::format("{:.1f}% of the rectangle {} {} {} {} is {} {} {}, wanted at least {:.1f}%", got * 100.0,
                              x, y, w, h, colour[0], colour[1], colour[2], wanted * 100.0));
    fmt::print("{:.1f}% of {} {} {} {} is {} {} {}\n", got * 100.0, x, y, w, h, colour[0], colour[1], colour[2]);
    return 0;
  }
  if (share < 0.3) return Fail("no dominant background colour");
  if (share > 0.97) return Fail("the background covers nearly everything: the primitives are missing");

  if (w <= 8 || h <= 8 || x < 6 || y < 6 || x + w + 6 > pic.width || y + h + 6 > pic.height)
    return Fail(
        fmt::format("the image rectangle {} {} {} {} does not fit the {}x{} frame", x, y, w, h, pic.width, pic.height));
  for (int gy = 0; gy < 5; ++gy) {
    for (int gx = 0; gx < 5; ++gx) {
      const int px = x + 3 + (w - 7) * gx / 4, py = y + 3 + (h - 7) * gy / 4;
      const unsigned char* p = pic.At(px, py);
      if (!Near(p, colour, 10))
        return Fail(fmt::format("pixel ({}, {}) inside the image is {} {} {}, not {} {} {}", px, py, p[0], p[1], p[2],
                                colour[0], colour[1], colour[2]));
    }
  }
  const int outside[4][2] = {{x - 5, y + h / 2}, {x + w + 4, y + h / 2}, {x + w / 2, y - 5}, {x + w / 2, y + h + 4}};
  for (const auto& o : outside) {
    const unsigned char* p = pic.At(o[0], o[1]);
    if (Near(p, colour, 10))
      return Fail(fmt::format("pixel ({}, {}) outside the image has its colour: the image is misplaced", o[0], o[1]));
  }
  fmt::print("the UI image sits at {} {} {} {}\n", x, y, w, h);
  return 0;
}
