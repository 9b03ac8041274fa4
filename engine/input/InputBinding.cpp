// InputBinding: group lists and mask matching. Depends on the standard library. Any thread.
#include "engine/input/InputBinding.h"

#include <algorithm>

namespace engine {

namespace {

// Matches a binding against a mask by comparing group lists and then the path. Both group strings
// are cut at ';' on each call, so nothing is cached and edits to the fields take effect at once.
std::vector<std::string> Split(std::string_view text) {
  std::vector<std::string> out;
  size_t start = 0;
  while (start <= text.size()) {
    const size_t end = std::min(text.find(';', start), text.size());
    // Empty pieces are dropped: "A;;B;" gives A and B, and empty text gives an empty list.
    if (end > start) out.emplace_back(text.substr(start, end - start));
    start = end + 1;
  }
  return out;
}

}  // namespace

InputBinding InputBinding::MaskByGroup(std::string group) {
  InputBinding mask;
  mask.groups = std::move(group);
  return mask;
}

std::vector<std::string> InputBinding::GroupList() const { return Split(groups); }

bool InputBinding::MatchesMask(const InputBinding& mask) const {
  // One common group is enough. A mask of just ";" is not empty yet lists no groups, so it matches
  // nothing.
  if (!mask.groups.empty()) {
    const std::vector<std::string> mine = GroupList();
    const std::vector<std::string> wanted = mask.GroupList();
    const bool shared = std::any_of(wanted.begin(), wanted.end(), [&](const std::string& w) {
      return std::any_of(mine.begin(), mine.end(), [&](const std::string& g) { return EqualsIgnoreCase(g, w); });
    });
    if (!shared) return false;
  }
  if (!mask.path.empty() && !EqualsIgnoreCase(path, mask.path)) return false;
  return true;
}

}  // namespace engine
