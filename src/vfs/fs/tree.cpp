/*
 * Finds files and folders whose asked spelling differs from the stored one, by comparing keys
 * instead of names. A query is split into folder and final name; resolve() turns the folder into a
 * cached listing, and DirListing::lookup picks the entry in it. Listings and failures are
 * remembered in listings_ and missing_. The helpers of resolve() take mutex_ themselves, so it
 * must not be held when they are called.
 */
#include "vfs/fs/tree.hpp"

#include <algorithm>
#include <mutex>
#include <numeric>
#include <tuple>

#include "lcf/text/file_name_key.hpp"
#include "vfs/archive/file_name_decoding.hpp"
#include "vfs/fs/path_utils.hpp"

namespace corvalen::vfs {
namespace {

// The cast matters where char is signed: a byte such as 0xE9 would be negative there and never
// reach 0x80.
bool has_high_byte(std::string_view text) {
  return std::ranges::any_of(text, [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
}

}  // namespace

DirListing::DirListing(const std::vector<DirEntry>& listed) {
  std::vector<std::string> keys;
  keys.reserve(listed.size());
  for (const auto& entry : listed) keys.push_back(lcf::file_name_key(entry.name));
  // Sorted by key, equal keys in listing order (a stable sort, spelled out).
  std::vector<std::size_t> order(listed.size());
  std::iota(order.begin(), order.end(), std::size_t{0});
  std::ranges::sort(order, [&](std::size_t a, std::size_t b) { return std::tie(keys[a], a) < std::tie(keys[b], b); });
  entries_.reserve(listed.size());
  // The keys may be moved out only now that sorting is done; each index occurs once in the order,
  // so no key is moved twice.
  for (const std::size_t i : order) entries_.push_back({std::move(keys[i]), listed[i].name, listed[i].is_directory});
  for (std::size_t i = 0; i < entries_.size(); ++i) first_index_.try_emplace(entries_[i].key, i);
  // This pass needs first_index_ complete: a name's real key then wins over another name's
  // re-decoding, wherever the two stand in the listing.
  for (std::size_t i = 0; i < entries_.size(); ++i) {
    if (!has_high_byte(entries_[i].name)) continue;
    for (const auto& variant : legacy_name_variants(entries_[i].name)) {
      std::string key = lcf::file_name_key(variant);
      if (!first_index_.contains(key)) aliases_.try_emplace(std::move(key), i);
    }
  }
}

const TreeEntry* DirListing::entry_for_key(const std::string& key) const {
  if (const auto found = first_index_.find(key); found != first_index_.end()) return &entries_[found->second];
  if (const auto found = aliases_.find(key); found != aliases_.end()) return &entries_[found->second];
  return nullptr;
}

std::optional<TreeEntry> DirListing::lookup(const std::string& key, bool wildcard) const {
  if (wildcard) {
    // Entries are scanned in key order, so the smallest matching key wins. Aliases come second and
    // in no fixed order, so a pattern that fits several of them may get any one.
    for (const auto& entry : entries_)
      if (!entry.is_directory && wildcard_match(key, entry.key)) return entry;
    for (const auto& [alias, index] : aliases_)
      if (!entries_[index].is_directory && wildcard_match(key, alias)) return entries_[index];
    return std::nullopt;
  }
  if (const auto found = first_index_.find(key); found != first_index_.end()) {
    // Equal keys lie side by side, so the scan ends at the first other key. A folder "Title"
    // listed before a file "title" is stepped over and the file found.
    for (std::size_t i = found->second; i < entries_.size() && entries_[i].key == key; ++i)
      if (!entries_[i].is_directory) return entries_[i];
    return std::nullopt;
  }
  if (const auto found = aliases_.find(key); found != aliases_.end() && !entries_[found->second].is_directory)
    return entries_[found->second];
  return std::nullopt;
}

// Hands out a copy that shares the listing, so it stays usable after the lock is released and even
// after invalidate(). is_missing is set only when no listing was found.
std::optional<DirectoryTree::Cached> DirectoryTree::lookup_cached(const std::string& key, bool& is_missing) const {
  std::shared_lock lock(mutex_);
  if (const auto found = listings_.find(key); found != listings_.end()) return found->second;
  is_missing = missing_.contains(key);
  return std::nullopt;
}

void DirectoryTree::add_missing(std::string key) {
  std::unique_lock lock(mutex_);
  missing_.insert(std::move(key));
}

std::optional<DirectoryTree::Cached> DirectoryTree::list_real(const FileSystem& backend, const std::string& key,
                                                              std::string real_path) {
  const auto listed = backend.list_directory(real_path);
  if (!listed) {
    add_missing(lcf::file_name_key(real_path));
    return std::nullopt;
  }
  Cached cached{std::move(real_path), std::make_shared<const DirListing>(*listed)};
  std::unique_lock lock(mutex_);
  // The key is that of the path as asked, while the value holds the stored spelling: later
  // questions in any letter case meet the same listing.
  listings_[key] = cached;
  return cached;
}

std::optional<DirectoryTree::Cached> DirectoryTree::resolve(const FileSystem& backend, std::string_view directory) {
  // Climb until a folder is cached, known missing or present as spelled
  // (or nothing is left to strip); a loop rather than recursion, since the
  // depth follows names from game data.
  std::vector<std::string> through_parent;
  // Say the host tells case apart, holds "g/data/img" and is asked for "g/DATA/Img". The climb
  // puts aside "g/DATA/Img" and "g/DATA" and lists "g"; the descent finds "data" in that listing,
  // lists "g/data", finds "img" there and ends with the real path "g/data/img".
  std::string current(directory);
  std::optional<Cached> resolved;
  while (true) {
    const std::string key = lcf::file_name_key(current);
    bool is_missing = false;
    if (auto cached = lookup_cached(key, is_missing)) {
      resolved = std::move(cached);
      break;
    }
    // Ends the climb with nothing resolved, so the folders put aside are given up without asking
    // the backend about them.
    if (is_missing) break;
    if (backend.exists(current)) {
      resolved = list_real(backend, key, current);
      break;
    }
    auto parent = split_parent(current).parent;
    // Without this exit the climb would ask about the same path for ever.
    if (parent == current) {
      add_missing(key);
      break;
    }
    through_parent.push_back(std::move(current));
    current = std::move(parent);
  }
  // Descend: each folder's stored name comes from its parent's listing. A
  // folder that cannot be resolved makes every folder on the way up from it
  // missing too.
  while (!through_parent.empty()) {
    std::string child = std::move(through_parent.back());
    through_parent.pop_back();
    if (!resolved) {
      add_missing(lcf::file_name_key(current));
    } else {
      // Here `current` is still the parent of `child` and `resolved` its listing; both move down
      // one level by the end of the round.
      const std::string name_key = lcf::file_name_key(split_parent(child).name);
      if (const TreeEntry* entry = resolved->listing->entry_for_key(name_key)) {
        // The entry may be a file, as entry_for_key does not tell them apart; listing it then has
        // to fail for the path to count as missing.
        resolved = list_real(backend, lcf::file_name_key(child), join_path(resolved->real_path, entry->name));
      } else {
        add_missing(join_path(lcf::file_name_key(current), name_key));
        resolved.reset();
      }
    }
    current = std::move(child);
  }
  return resolved;
}

std::optional<ListedDirectory> DirectoryTree::list(const FileSystem& backend, std::string_view directory) {
  auto resolved = resolve(backend, directory);
  if (!resolved) return std::nullopt;
  return ListedDirectory{std::move(resolved->real_path), resolved->listing->entries()};
}

std::optional<std::string> DirectoryTree::find(const FileSystem& backend, const FileQuery& query) {
  const ExtraSeparator separator = query.separator ? ExtraSeparator(*query.separator) : std::nullopt;
  const auto [directory, final_name] = split_parent(normalize_path(query.name, separator), separator);
  auto resolved = resolve(backend, directory);
  if (!resolved) return std::nullopt;

  const std::string directory_key = lcf::file_name_key(directory);
  if (query.wildcard) {
    // The pattern is matched against the final name; the directory part is
    // scanned as a pattern too but must name a listed directory.
    std::shared_lock lock(mutex_);
    const auto by_pattern = std::ranges::find_if(
        listings_, [&](const auto& cached) { return wildcard_match(directory_key, cached.first); });
    // Another thread may have invalidated the folder since resolve() returned, so its listing is
    // looked up again and may be gone.
    const auto exact = listings_.find(directory_key);
    if (by_pattern == listings_.end() || exact == listings_.end()) return std::nullopt;
    resolved = Cached{by_pattern->second.real_path, exact->second.listing};
  }

  const std::string name_key = lcf::file_name_key(final_name);
  std::optional<TreeEntry> entry;
  if (query.extensions.empty()) {
    entry = resolved->listing->lookup(name_key, query.wildcard);
  } else {
    for (const auto& extension : query.extensions) {
      // Nothing is put between name and extension, so an extension brings its own dot. The order
      // of the extensions decides before the order of the entries: with ".png" before ".bmp",
      // "title.png" wins though "title.bmp" sorts first.
      entry = resolved->listing->lookup(name_key + lcf::file_name_key(extension), query.wildcard);
      if (entry) break;
    }
  }
  if (!entry) return std::nullopt;
  return join_path(resolved->real_path, entry->name);
}

void DirectoryTree::invalidate(std::string_view path) {
  const std::string key = lcf::file_name_key(path);
  std::unique_lock lock(mutex_);
  if (path.empty()) {
    listings_.clear();
    missing_.clear();
    return;
  }
  listings_.erase(key);
  // A plain prefix test: "data" also forgets a missing "database", which only costs another
  // question to the backend. Cached listings of folders below `path` stay.
  std::erase_if(missing_, [&](const std::string& missing) { return missing.starts_with(key) || missing.starts_with(path); });
}

bool wildcard_match(std::string_view pattern, std::string_view key) {
  if (pattern.empty() && key.empty()) return true;
  const bool leading_star = pattern.starts_with('*');
  const bool trailing_star = pattern.ends_with('*');
  // An empty key falls through to the size test, so "*" refuses it (1 byte against 0) but accepts
  // every other key. Beside a star, "?" is a plain byte.
  if (leading_star && !key.empty()) {
    return key.ends_with(pattern.substr(1)) || (trailing_star && key.starts_with(pattern.substr(0, pattern.size() - 1)));
  }
  if (!leading_star && trailing_star && !key.empty()) return key.starts_with(pattern.substr(0, pattern.size() - 1));
  if (pattern.size() != key.size()) return false;
  for (std::size_t i = 0; i < pattern.size(); ++i)
    if (pattern[i] != '?' && pattern[i] != key[i]) return false;
  return true;
}

}  // namespace corvalen::vfs
