/*
 * Both guesses compare listing keys by exact length and prefix, then take the last three bytes as
 * the extension. The database guess gathers up to two entries and gives up at a third; the map
 * guess asks the meta file first, then counts extensions until one reaches the threshold. The two
 * share no state, so their order does not matter.
 */
#include "vfs/discovery/ext_guesser.hpp"

#include <map>
#include <string_view>
#include <vector>

#include "vfs/fs/finder.hpp"

namespace corvalen::vfs {
namespace {

constexpr std::string_view kDataFilePrefix = "rpg_rt.";
// Seven bytes of "rpg_rt." and three of extension, as in "rpg_rt.ldb"; a longer or shorter
// extension does not match.
constexpr std::size_t kDataFileKeyBytes = 10;
constexpr std::string_view kMapFilePrefix = "map";
constexpr std::size_t kMapFileKeyBytes = 11;
constexpr std::size_t kExtensionBytes = 3;
// This many map files sharing an extension make it the maps' extension.
constexpr int kMapFilesForAlias = 5;

// The key must hold at least three bytes, or the subtraction wraps round and substr throws; both
// guesses check the exact length first.
std::string_view last_bytes(std::string_view key) { return key.substr(key.size() - kExtensionBytes); }

bool is_utf8_continuation(char byte) { return (static_cast<unsigned char>(byte) & 0xC0) == 0x80; }

GuessedFile guessed_file(const FileSystemView& view, const TreeEntry& entry) {
  const auto size = found_file_size(view, entry.name);
  return {entry.name, std::string(last_bytes(entry.key)), size ? static_cast<std::int64_t>(*size) : -1};
}

}  // namespace

GuessedFiles guess_database_files(const FileSystemView& view) {
  const auto entries = view.list_directory({});
  if (!entries) return {};
  // Points into `entries`, which therefore has to outlive the two guessed_file calls.
  std::vector<const TreeEntry*> kept;
  for (const auto& entry : *entries) {
    if (entry.is_directory || entry.key.size() != kDataFileKeyBytes || !entry.key.starts_with(kDataFilePrefix))
      continue;
    const std::string_view extension = last_bytes(entry.key);
    if (extension == "exe" || extension == "ini") continue;
    // A third candidate makes the guess ambiguous.
    if (kept.size() == 2) return {};
    kept.push_back(&entry);
  }
  if (kept.size() != 2) return {};
  return {guessed_file(view, *kept[0]), guessed_file(view, *kept[1])};
}

void guess_map_extension(const FileSystemView& view, const std::optional<GameMeta>& meta, FileAliases& aliases) {
  if (meta && meta->ini) {
    std::string alias = meta->ini->get(meta->section, kLmuFileAliasKey, {});
    if (!alias.empty()) {
      aliases["lmu"] = std::move(alias);
      return;
    }
  }
  const auto entries = view.list_directory({});
  if (!entries) return;
  std::map<std::string_view, int> counts;
  for (const auto& entry : *entries) {
    if (entry.is_directory || entry.key.size() != kMapFileKeyBytes || !entry.key.starts_with(kMapFilePrefix)) continue;
    // Three bytes that begin inside a character are no extension.
    const std::string_view extension = last_bytes(entry.key);
    if (is_utf8_continuation(extension.front())) continue;
    if (++counts[extension] == kMapFilesForAlias) {
      aliases["lmu"] = std::string(extension);
      return;
    }
  }
}

}  // namespace corvalen::vfs
