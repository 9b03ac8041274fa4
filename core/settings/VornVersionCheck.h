// VornVersionCheck: comparison of application version texts "major.minor.patch" as the
// engine reports the running version and the remote settings publish the newest one.
// Depends on the standard library only. Stateless; any thread.
#pragma once

#include <cstdint>
#include <string_view>

namespace vorn {

class VornVersionCheck {
 public:
  // The three numbers of a version text; whatever could not be read is 0.
  struct Version {
    int32_t major = 0;
    int32_t minor = 0;
    int32_t patch = 0;
    bool operator==(const Version&) const = default;
  };

  // Number `index` (0 major, 1 minor, 2 patch) of the version. A build mark ("a", "b", "f"
  // or "p", lower case) and everything behind it is dropped first; a missing or unreadable
  // number is 0, so this never fails.
  [[nodiscard]] static int32_t PartialVersion(std::string_view version, int index);
  // PartialVersion(version, 0).
  [[nodiscard]] static int32_t MajorVersion(std::string_view version);
  // PartialVersion(version, 1).
  [[nodiscard]] static int32_t MinorVersion(std::string_view version);
  // PartialVersion(version, 2).
  [[nodiscard]] static int32_t PatchVersion(std::string_view version);
  // All three numbers.
  [[nodiscard]] static Version Parse(std::string_view version);

  // A is older than B by major, then minor, then patch; numbers past the third are ignored.
  [[nodiscard]] static bool LessThan(std::string_view versionA, std::string_view versionB);
  // A is strictly newer than B.
  [[nodiscard]] static bool GreaterThan(std::string_view versionA, std::string_view versionB);
  // A is not older than B.
  [[nodiscard]] static bool GreaterThanOrEqual(std::string_view versionA, std::string_view versionB);
  // A is not newer than B.
  [[nodiscard]] static bool LessThanOrEqual(std::string_view versionA, std::string_view versionB);
  // Neither is older than the other.
  [[nodiscard]] static bool Equal(std::string_view versionA, std::string_view versionB);
};

}  // namespace vorn
