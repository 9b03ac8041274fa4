// Icon caches (one set per world, kept in a world system so every world — every test —
// starts empty), HTML colour parsing and the picture operations. Main thread only.
#include "core/foundation/VornIconManager.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <map>
#include <numbers>
#include <stdexcept>
#include <string>
#include <tuple>
#include <vector>

#include <fmt/format.h>

#include "core/foundation/VornTextureResources.h"
#include "engine/core/TextCompare.h"
#include "engine/core/World.h"
#include "engine/core/WorldSystem.h"
#include "engine/math/Rect.h"
#include "engine/render/Graphics.h"
#include "engine/render/RenderTexture.h"

namespace vorn {
namespace {

// Exact colour and size of a plain icon (channel bit patterns, so no two colours share a key).
using IconKey = std::tuple<uint32_t, uint32_t, uint32_t, uint32_t, int, int>;

// World-owned storage behind GetIcon and GetIconAtPath. The transparent comparator on `icons` lets
// find take a string_view, so a lookup that hits builds no std::string.
class VornIconCache : public engine::WorldSystem {
 public:
  std::map<std::string, std::shared_ptr<engine::Texture2D>, std::less<>> icons;
  std::map<IconKey, std::shared_ptr<engine::Texture2D>> colorIcons;
};

// Resolved from the current world at each call. Do not keep the reference in a static: it belongs
// to one world, and the next one has its own cache.
VornIconCache& Cache() { return engine::World::Current().System<VornIconCache>(); }

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Takes the digits without the leading '#'. `out` is written only on success, after the digit
// count is accepted, so a bad character or a length such as 5 leaves the caller's colour
// untouched.
bool ParseHash(std::string_view hex, engine::Color& out) {
  std::vector<int> digits;
  for (char c : hex) {
    const int d = HexDigit(c);
    if (d < 0) return false;
    digits.push_back(d);
  }
  // Alpha starts at 1, so the three- and six-digit forms, which fill just the first three
  // channels, come out opaque.
  float channels[4] = {0, 0, 0, 1};
  if (digits.size() == 3 || digits.size() == 4) {
    // Times 17 doubles a hex digit: 8 becomes 136, which is 0x88, and f becomes 255. "f80"
    // therefore gives the same channels as "ff8800".
    for (size_t i = 0; i < digits.size(); ++i) channels[i] = static_cast<float>(digits[i] * 17) / 255.0f;
  } else if (digits.size() == 6 || digits.size() == 8) {
    for (size_t i = 0; i < digits.size() / 2; ++i)
      channels[i] = static_cast<float>(digits[2 * i] * 16 + digits[2 * i + 1]) / 255.0f;
  } else {
    return false;
  }
  out = {channels[0], channels[1], channels[2], channels[3]};
  return true;
}

struct NamedColor {
  std::string_view name;
  const char* hex;
};

// The values carry no '#', because they go straight to ParseHash. An entry with a malformed value
// would never match, and its name would end in the fallback.
constexpr NamedColor kNamedColors[] = {
    {"red", "ff0000"},    {"cyan", "00ffff"},   {"blue", "0000ff"},    {"darkblue", "00008b"}, {"lightblue", "add8e6"},
    {"purple", "800080"}, {"yellow", "ffff00"}, {"lime", "00ff00"},    {"fuchsia", "ff00ff"},  {"white", "ffffff"},
    {"silver", "c0c0c0"}, {"grey", "808080"},   {"gray", "808080"},    {"black", "000000"},    {"orange", "ffa500"},
    {"brown", "a52a2a"},  {"maroon", "800000"}, {"green", "008000"},   {"olive", "808000"},    {"navy", "000080"},
    {"teal", "008080"},   {"aqua", "00ffff"},   {"magenta", "ff00ff"},
};

// Round to nearest, halves to even, as size computations need.
int RoundHalfEven(float value) { return static_cast<int>(std::nearbyint(value)); }

// The clamp keeps the result between p and q even if t strays outside 0 to 1.
engine::Color LerpColor(const engine::Color& p, const engine::Color& q, float t) {
  t = std::clamp(t, 0.0f, 1.0f);
  return {p.r + (q.r - p.r) * t, p.g + (q.g - p.g) * t, p.b + (q.b - p.b) * t, p.a + (q.a - p.a) * t};
}

}  // namespace

// The cache key is the parsed colour, not the text, so "red", "RED" and "#f00" all return the same
// 1 x 1 texture.
std::shared_ptr<engine::Texture2D> VornIconManager::GetIconFromHtmlColorString(std::string_view htmlString,
                                                                               const engine::Color& fallback) {
  return GetIcon(GetColorFromHtml(htmlString, fallback), 1, 1);
}

std::shared_ptr<engine::Texture2D> VornIconManager::GetIcon(const engine::Color& color, int width, int height) {
  // Comparing bits instead of floats also keeps the map's ordering valid for a NaN channel. The
  // price is that 0.0 and -0.0 count as different colours.
  const IconKey key{std::bit_cast<uint32_t>(color.r),
                    std::bit_cast<uint32_t>(color.g),
                    std::bit_cast<uint32_t>(color.b),
                    std::bit_cast<uint32_t>(color.a),
                    width,
                    height};
  // operator[] inserts an empty slot on a first request, so the test below covers both a new key
  // and a destroyed texture. The slot is a reference into the map, so assigning to it updates the
  // cache in place.
  auto& slot = Cache().colorIcons[key];
  if (!slot || !slot->IsAlive()) {
    auto texture = std::make_shared<engine::Texture2D>(width, height, "ColorIcon");
    for (int x = 0; x < width; ++x)
      for (int y = 0; y < height; ++y) texture->SetPixel(x, y, color);
    texture->Apply();
    slot = std::move(texture);
  }
  return slot;
}

std::shared_ptr<engine::Texture2D> VornIconManager::GetIconAtPath(std::string_view path) {
  auto& icons = Cache().icons;
  const auto found = icons.find(path);
  if (found != icons.end()) return found->second;
  std::shared_ptr<engine::Texture2D> texture = VornTextureResources::Load(path);
  if (!texture) texture = std::make_shared<engine::Texture2D>(1, 1, "MissingIcon");
  // The placeholder is stored under the same path as a real texture would be, which is what stops
  // a second load. The owning key string is built here, on a miss.
  return icons.emplace(std::string(path), std::move(texture)).first->second;
}

// Works backwards from destination to source, so each result pixel is written exactly once and the
// turn leaves no holes. At 90 degrees in a 2 x 2 picture, destination (0,0) has dx = dy = -0.5 and
// reads source (1,0). The size is not swapped: a 4 x 2 picture turned by 90 degrees keeps its two
// middle source columns, and its outer result columns are clear.
std::shared_ptr<engine::Texture2D> VornIconManager::Rotate(const engine::Texture2D& tex, float angle) {
  const int w = tex.Width(), h = tex.Height();
  auto result = std::make_shared<engine::Texture2D>(w, h, tex.Name());
  const double radians = static_cast<double>(angle) / 180.0 * std::numbers::pi;
  const double c = std::cos(radians), s = std::sin(radians);
  const double cx = w / 2.0, cy = h / 2.0;
  for (int x = 0; x < w; ++x) {
    for (int y = 0; y < h; ++y) {
      // Each destination pixel centre, turned about the picture's centre, names its source.
      const double dx = x + 0.5 - cx, dy = y + 0.5 - cy;
      // floor matters here: a cast would truncate -0.3 to 0 and smear the edge pixels outwards,
      // while floor gives -1, which the inside test rejects.
      const double sx = std::floor(dx * c - dy * s + cx), sy = std::floor(dx * s + dy * c + cy);
      const bool inside = sx >= 0 && sy >= 0 && sx < w && sy < h;
      result->SetPixel(x, y,
                       inside ? tex.GetPixel(static_cast<int>(sx), static_cast<int>(sy)) : engine::Color::Clear());
    }
  }
  result->Apply();
  return result;
}

std::shared_ptr<engine::Texture2D> VornIconManager::ResizeTexture(const engine::Texture2D& pSource,
                                                                  ImageFilterMode pFilterMode, float pScale) {
  const std::vector<engine::Color> source = pSource.GetPixels();
  const int sourceW = pSource.Width(), sourceH = pSource.Height();
  const auto W = static_cast<float>(sourceW), H = static_cast<float>(sourceH);
  // Halves go to the even neighbour: 5 pixels at scale 0.5 give 2, and 7 give 4. A side of 1 at
  // 0.5 rounds to 0 and is rejected below, before the pixel buffer is sized.
  const int newW = RoundHalfEven(W * pScale), newH = RoundHalfEven(H * pScale);
  if (!(newW >= 1 && newH >= 1 && newW <= engine::Texture::kMaxSize && newH <= engine::Texture::kMaxSize))
    throw std::invalid_argument(
        fmt::format("pScale {} turns {}x{} into {}x{}; use a scale that keeps the size between 1 and {}", pScale,
                    sourceW, sourceH, newW, newH, engine::Texture::kMaxSize));
  // Clamps the upper side only, since the coordinates passed in are never negative. The clamp is
  // needed: going from 4 to 8 pixels, x = 7 gives cx = 3.5, which Nearest rounds to column 4, one
  // past the end.
  const auto at = [&](int sx, int sy) {
    return source[static_cast<size_t>(std::min(sy, sourceH - 1)) * sourceW + std::min(sx, sourceW - 1)];
  };
  std::vector<engine::Color> pixels(static_cast<size_t>(newW) * newH, engine::Color::Clear());
  // Half the width and height, in source pixels, that one result pixel covers; used by Average.
  // Shrinking 4 to 2 gives dx = 1.
  const float dx = (W / static_cast<float>(newW)) * 0.5f, dy = (H / static_cast<float>(newH)) * 0.5f;
  for (size_t i = 0; i < pixels.size(); ++i) {
    const int x = static_cast<int>(i % newW), y = static_cast<int>(i / newW);
    // Maps the left edge of the result pixel, not its centre, to source units: x = 1 of 2 over a
    // width of 4 gives 2.
    const float cx = (static_cast<float>(x) / static_cast<float>(newW)) * W;
    const float cy = (static_cast<float>(y) / static_cast<float>(newH)) * H;
    switch (pFilterMode) {
      case ImageFilterMode::Nearest:
        pixels[i] = at(RoundHalfEven(cx), RoundHalfEven(cy));
        break;
      case ImageFilterMode::Biliner: {
        // At a whole cx, floor and ceil agree and rx is 0, so the source pixel comes through
        // unblended. At cx = 1.5, columns 1 and 2 mix half and half.
        const auto fx = static_cast<int>(std::floor(cx)), gx = static_cast<int>(std::ceil(cx));
        const auto fy = static_cast<int>(std::floor(cy)), gy = static_cast<int>(std::ceil(cy));
        const float rx = cx - static_cast<float>(fx), ry = cy - static_cast<float>(fy);
        pixels[i] = LerpColor(LerpColor(at(fx, fy), at(gx, fy), rx), LerpColor(at(fx, gy), at(gx, gy), rx), ry);
        break;
      }
      case ImageFilterMode::Average: {
        // The end bounds are exclusive. Shrinking 4 to 2, x = 1 has cx = 2 and averages columns 1
        // and 2, while x = 0 is cut at the border and takes column 0 alone. Dividing by the
        // counted pixels keeps such border results from darkening.
        const int xFrom = std::max(static_cast<int>(std::floor(cx - dx)), 0);
        const int xTo = std::min(static_cast<int>(std::ceil(cx + dx)), sourceW);
        const int yFrom = std::max(static_cast<int>(std::floor(cy - dy)), 0);
        const int yTo = std::min(static_cast<int>(std::ceil(cy + dy)), sourceH);
        float r = 0, g = 0, b = 0, a = 0, count = 0;
        for (int sy = yFrom; sy < yTo; ++sy)
          for (int sx = xFrom; sx < xTo; ++sx) {
            const engine::Color& p = source[static_cast<size_t>(sy) * sourceW + sx];
            r += p.r;
            g += p.g;
            b += p.b;
            a += p.a;
            count += 1;
          }
        if (count > 0) pixels[i] = {r / count, g / count, b / count, a / count};
        break;
      }
    }
  }
  auto result = std::make_shared<engine::Texture2D>(newW, newH, pSource.Name());
  result->SetPixels(pixels);
  result->Apply();
  return result;
}

std::shared_ptr<engine::Texture2D> VornIconManager::Resize(engine::Texture2D& source, int newWidth, int newHeight) {
  source.SetFilterMode(engine::FilterMode::Point);
  engine::RenderTexture target(newWidth, newHeight, 0, "ResizeTarget");
  target.SetFilterMode(engine::FilterMode::Point);
  engine::Graphics::Blit(source, target);
  auto result = std::make_shared<engine::Texture2D>(newWidth, newHeight, source.Name());
  // The pixels must be read back before the target is released below. Point filtering on both
  // textures keeps the blit from blending neighbouring pixels.
  result->ReadPixels(target, engine::Rect{0, 0, static_cast<float>(newWidth), static_cast<float>(newHeight)}, 0, 0);
  result->Apply();
  target.Release();
  return result;
}

engine::Color VornIconManager::GetColorFromHtml(std::string_view htmlString, const engine::Color& fallback) {
  engine::Color color;
  // The empty test must come first, as front() on an empty view is undefined. Text starting with
  // '#' never reaches the names, so "#red" gives the fallback, as does "ff0000" without its '#'.
  if (!htmlString.empty() && htmlString.front() == '#')
    return ParseHash(htmlString.substr(1), color) ? color : fallback;
  for (const NamedColor& named : kNamedColors)
    if (engine::EqualsIgnoreCase(named.name, htmlString) && ParseHash(named.hex, color)) return color;
  return fallback;
}

}  // namespace vorn
