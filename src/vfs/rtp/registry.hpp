// Reading one string value from the Windows registry that a Wine prefix
// keeps as text files: "user.reg" (per user) and "system.reg" (machine),
// both in the prefix folder. Only what the run-time package search needs:
// the value's host path, with Windows drive paths mapped into the prefix.
// Read-only; every failure reads as no value.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "lcf/environment.hpp"
#include "vfs/fs/view.hpp"

namespace corvalen::vfs {

// The registry view of 32-bit programs (the official installers): on a
// 64-bit prefix its machine keys under "Software" live in "Wow6432Node".
inline constexpr std::uint32_t kRegistryView32 = 2;

// Whether a host path exists, asked through the root view.
bool host_path_exists(const FileSystemView& root, std::string_view path);

struct WineRegistry {
  // The prefix is WINEPREFIX, else "$HOME/.wine"; none without either.
  static std::optional<std::string> open(const FileSystemView& root, bool per_user, std::string_view key,
                                         std::string_view value_name, std::uint32_t view,
                                         const lcf::Environment& environment);

  // Scans the prefix's registry file for `key` (backslash-separated, as
  // "Software\KADOKAWA\RPG2003") and its string value `value_name`, both
  // compared ignoring ASCII case. A drive path "C:\x\" becomes
  // "<prefix>/drive_c/x/", drive Z the host path "/x/"; another value is
  // returned as written. Host files are reached through the root view.
  static std::optional<std::string> parse(const FileSystemView& root, std::string_view prefix, bool per_user,
                                          std::string_view key, std::string_view value_name, std::uint32_t view);
};

}  // namespace corvalen::vfs
