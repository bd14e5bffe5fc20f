// Path redaction on any text. The first byte picks one of a few folder
// configurations (device folders, a save root inside the game root,
// spellings with doubled and trailing slashes, "." components and
// backslashes); the rest is the text. Checks what redaction promises: at
// most 512 bytes, valid UTF-8 when the text was, and no configured folder
// left in either of its spellings.
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

#include "ios/host/diagnostics.hpp"
#include "ios/host/runtime_records.hpp"
#include "lcf/text/unicode.hpp"
#include "vfs/fs/path_utils.hpp"

namespace {

namespace ios = corvalen::ios;

struct Folders {
  const char* game;
  const char* save;
  const char* cache;  // null: not configured
  const char* rtp;
};

// No folder holds "<" or ">" or is part of a token, so a replacement can
// never make an occurrence of another folder.
constexpr std::array<Folders, 4> kFolders = {{
    {"/data/user/0/org.quillmere/files/games/Hero Quest", "/data/user/0/org.quillmere/files/saves/Hero Quest",
     "/data/user/0/org.quillmere/cache/corvalen", "/storage/emulated/0/RTP/2000"},
    {"/g", "/g/Save", nullptr, nullptr},
    {"/storage//emulated/0/Games/./\xC3\x9Cn\xC3\xAF \xE3\x82\xB2\xE3\x83\xBC\xE3\x83\xA0/",
     "/storage/emulated/0/Saves//x/", "", "./rtp//2003/"},
    {"C:\\Games\\RPG", "C:/Games/RPG/Save", nullptr, "/sdcard/rtp"},
}};

void require(bool condition) {
  if (!condition) std::abort();
}

void require_absent(std::string_view text, const std::optional<std::string>& folder) {
  if (!folder || folder->empty()) return;
  require(text.find(*folder) == std::string_view::npos);
  const std::string normalized = corvalen::vfs::normalize_path(*folder);
  require(normalized.empty() || text.find(normalized) == std::string_view::npos);
}

std::optional<std::string> optional_folder(const char* folder) {
  return folder == nullptr ? std::nullopt : std::optional<std::string>(folder);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const Folders& chosen = kFolders[data[0] % kFolders.size()];
  ios::RuntimeSettings settings;
  settings.game_root = chosen.game;
  settings.save_root = chosen.save;
  settings.cache_root = optional_folder(chosen.cache);
  settings.rtp_path = optional_folder(chosen.rtp);
  const std::string_view text(reinterpret_cast<const char*>(data) + 1, size - 1);

  const std::string redacted = ios::redact_paths(settings, text);
  require(redacted.size() <= ios::kRedactedTextBytes);
  require(!corvalen::lcf::is_valid_utf8(text) || corvalen::lcf::is_valid_utf8(redacted));
  require_absent(redacted, settings.game_root);
  require_absent(redacted, settings.save_root);
  require_absent(redacted, settings.cache_root);
  require_absent(redacted, settings.rtp_path);
  return 0;
}
