#include "vfs/archive/zip_fs.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <unordered_set>

#include "lcf/limits.hpp"
#include "lcf/text/unicode.hpp"
#include "vfs/archive/archive_index.hpp"
#include "vfs/archive/file_name_decoding.hpp"
#include "vfs/fs/memory_stream.hpp"
#include "vfs/fs/path_utils.hpp"

namespace corvalen::vfs {
namespace {

// The guess reads the last component of at most this many names.
constexpr std::size_t kMaxNameSamples = 10;

VfsError invalid_zip(std::string detail) { return {VfsError::InvalidArchive{"zip", std::move(detail)}}; }

bool has_high_byte(std::span<const std::uint8_t> bytes) {
  return std::ranges::any_of(bytes, [](std::uint8_t byte) { return byte >= 0x80; });
}

bool is_separator(std::uint8_t byte) { return byte == '/' || byte == '\\'; }

std::string with_forward_slashes(std::string text) {
  std::ranges::replace(text, '\\', '/');
  return text;
}

// The final components of the names that are neither ASCII nor UTF-8,
// run together: what the encoding is guessed from.
Bytes collect_name_sample(const std::vector<ZipEntryRecord>& records) {
  Bytes sample;
  std::size_t taken = 0;
  for (const auto& record : records) {
    if (taken == kMaxNameSamples) break;
    const std::span<const std::uint8_t> name(record.name);
    if (name.empty() || is_separator(name.back()) || !has_high_byte(name) || lcf::is_valid_utf8(name)) continue;
    const auto last = std::ranges::find_if(name.rbegin(), name.rend(), is_separator);
    const auto final_part = name.subspan(static_cast<std::size_t>(name.rend() - last));
    if (!has_high_byte(final_part)) continue;
    sample.insert(sample.end(), final_part.begin(), final_part.end());
    ++taken;
  }
  return sample;
}

struct DecodedName {
  std::string primary;
  // The code page 437 reading, when the name went through a legacy decoder.
  std::string alias;
};

DecodedName decode_entry_name(std::span<const std::uint8_t> raw, const std::string& encoding, bool is_utf8,
                              bool supplied) {
  if (is_utf8 || !has_high_byte(raw) || (lcf::is_valid_utf8(raw) && !supplied))
    return {with_forward_slashes(lcf::decode_utf8_lossy(raw)), {}};
  return {with_forward_slashes(decode_file_name(raw, encoding)), with_forward_slashes(decode_cp437(raw))};
}

// The parent split_parent gives for a key (which holds no backslash): the part
// before the last "/", keeping a lone leading "/" or a drive root ("C:/").
// A view, so walking up a deep name copies nothing per level.
std::string_view parent_key(std::string_view key) {
  const auto last = key.rfind('/');
  if (last == std::string_view::npos) return {};
  const bool keeps_slash = key.find('/') == last && (last == 0 || key[last - 1] == ':');
  return key.substr(0, keeps_slash ? last + 1 : last);
}

// Collects the directories of an index: each one once, with its ancestors.
class DirectorySet {
 public:
  DirectorySet() { directories_.emplace(); }

  // Adds `path` itself as a directory when `include_self`, and every
  // ancestor; false once the keys pass limits::kArchiveDirectoryKeyBytes.
  bool add(std::string_view path, bool include_self) {
    std::string_view current = path;
    if (include_self && !insert(current)) return true;
    while (bytes_ <= limits::kArchiveDirectoryKeyBytes) {
      const std::string_view parent = parent_key(current);
      // A known directory brought its ancestors along already.
      if (parent.empty() || parent == current || !insert(parent)) break;
      current = parent;
    }
    return bytes_ <= limits::kArchiveDirectoryKeyBytes;
  }

  // In no particular order: the index is sorted as a whole afterwards.
  const auto& directories() const { return directories_; }

 private:
  bool insert(std::string_view key) {
    if (directories_.contains(key)) return false;
    directories_.emplace(key);
    bytes_ += key.size();
    return true;
  }

  struct KeyHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view key) const { return std::hash<std::string_view>{}(key); }
  };
  std::unordered_set<std::string, KeyHash, std::equal_to<>> directories_;
  std::size_t bytes_ = 0;
};

std::optional<ZipEntryInfo> find_key(const std::vector<ZipIndexEntry>& sorted, const std::string& key) {
  const auto found = std::ranges::lower_bound(sorted, key, std::less<>(), &ZipIndexEntry::first);
  if (found == sorted.end() || found->first != key) return std::nullopt;
  return found->second;
}

// Appends (name, is-directory) for each key of the sorted list directly
// under `prefix`: those keys follow one another from its lower bound.
void collect_child_entries(std::string_view prefix, const std::vector<ZipIndexEntry>& sorted,
                           std::vector<DirEntry>& out) {
  auto it = std::ranges::lower_bound(sorted, prefix, std::less<>(), &ZipIndexEntry::first);
  for (; it != sorted.end() && it->first.starts_with(prefix); ++it) {
    const std::string_view rest = std::string_view(it->first).substr(prefix.size());
    if (!rest.empty() && rest.find('/') == std::string_view::npos)
      out.push_back({std::string(rest), it->second.is_directory});
  }
}

}  // namespace

ZipFs::ZipFs(std::string archive_path, std::string encoding, std::vector<ZipIndexEntry> entries,
             std::vector<ZipIndexEntry> aliases, std::optional<FileSystemView> parent, ZipArchive archive)
    : archive_path_(std::move(archive_path)),
      encoding_(std::move(encoding)),
      entries_(std::move(entries)),
      aliases_(std::move(aliases)),
      parent_(std::move(parent)),
      archive_(std::move(archive)) {}

VfsResult<std::shared_ptr<ZipFs>> ZipFs::open(std::string archive_path, const FileSystemView& parent,
                                              std::optional<std::string> encoding) {
  if (lcf::ascii_lower(archive_path).ends_with(".tar"))
    return std::unexpected(invalid_zip("skipping .tar file in ZipFs"));
  auto opened = parent.open_read(archive_path);
  if (!opened) return std::unexpected(std::move(opened.error()));
  return from_stream(std::move(archive_path), parent, std::move(opened->stream), std::move(encoding));
}

VfsResult<std::shared_ptr<ZipFs>> ZipFs::from_stream(std::string archive_path, std::optional<FileSystemView> parent,
                                                     std::unique_ptr<ReadStream> stream,
                                                     std::optional<std::string> encoding) {
  auto archive = ZipArchive::open(std::move(stream));
  if (!archive) return std::unexpected(invalid_zip(std::move(archive.error())));
  const auto& records = archive->entries();

  const bool supplied = encoding && !encoding->empty();
  std::string chosen = "UTF-8";
  if (supplied) {
    chosen = *encoding;
  } else if (const Bytes sample = collect_name_sample(records); !sample.empty()) {
    chosen = guess_name_encoding(sample);
  }
  const bool is_utf8 = lcf::ascii_lower(chosen) == "utf-8";

  std::vector<ZipIndexEntry> entries;
  std::vector<ZipIndexEntry> aliases;
  entries.reserve(records.size() + 16);
  DirectorySet directories;
  for (std::size_t i = 0; i < records.size(); ++i) {
    DecodedName decoded = decode_entry_name(records[i].name, chosen, is_utf8, supplied);
    bool within_limit = true;
    if (decoded.primary.ends_with('/')) {
      const auto kept = decoded.primary.find_last_not_of('/');
      if (kept == std::string::npos) continue;
      decoded.primary.erase(kept + 1);
      within_limit = directories.add(decoded.primary, true);
    } else {
      const ZipEntryInfo info{i, records[i].uncompressed_size, false};
      if (!decoded.alias.empty() && decoded.alias != decoded.primary) aliases.emplace_back(decoded.alias, info);
      within_limit = directories.add(decoded.primary, false);
      entries.emplace_back(std::move(decoded.primary), info);
    }
    if (!within_limit) return std::unexpected(invalid_zip("directory names too long for the index"));
  }
  // Directories come last, so one replaces a file of the same key.
  for (const auto& directory : directories.directories())
    entries.emplace_back(directory, ZipEntryInfo{kDirectoryIndex, 0, true});
  sort_archive_entries(entries, &ZipIndexEntry::first);
  sort_archive_entries(aliases, &ZipIndexEntry::first);

  return std::shared_ptr<ZipFs>(new ZipFs(std::move(archive_path), std::move(chosen), std::move(entries),
                                          std::move(aliases), std::move(parent), std::move(*archive)));
}

std::optional<ZipEntryInfo> ZipFs::lookup(std::string_view path) const {
  const std::string key = archive_key(path);
  if (auto found = find_key(entries_, key)) return found;
  return find_key(aliases_, key);
}

std::string ZipFs::name() const { return fmt::format("[Zip] {} ({})", archive_path_, encoding_); }

std::string ZipFs::root_path() const { return archive_path_; }

std::optional<FileSystemView> ZipFs::parent_view() const { return parent_; }

bool ZipFs::is_valid() const { return lookup({}).has_value(); }

bool ZipFs::is_file(std::string_view path) const {
  const auto entry = lookup(path);
  return entry && !entry->is_directory;
}

bool ZipFs::is_directory(std::string_view path) const {
  const auto entry = lookup(path);
  return entry && entry->is_directory;
}

bool ZipFs::is_directory_ext(std::string_view path, bool) const { return is_directory(path); }

bool ZipFs::exists(std::string_view path) const { return lookup(path).has_value(); }

std::optional<std::uint64_t> ZipFs::file_size(std::string_view path) const {
  const auto entry = lookup(path);
  if (!entry) return std::nullopt;
  return entry->size;
}

VfsResult<std::vector<DirEntry>> ZipFs::list_directory(std::string_view path) const {
  if (!is_directory(path)) return std::unexpected(VfsError::path_not_found(std::string(path)));
  std::string prefix = archive_key(path);
  if (!prefix.empty() && !prefix.ends_with('/')) prefix += '/';
  std::vector<DirEntry> children;
  collect_child_entries(prefix, entries_, children);
  collect_child_entries(prefix, aliases_, children);
  return children;
}

VfsResult<std::unique_ptr<ReadStream>> ZipFs::open_read(std::string_view path) const {
  const auto entry = lookup(path);
  if (!entry || entry->is_directory || entry->index == kDirectoryIndex)
    return std::unexpected(VfsError::path_not_found(std::string(path)));
  VfsResult<Bytes> bytes;
  {
    const std::lock_guard lock(archive_mutex_);
    bytes = archive_.read(entry->index);
  }
  if (!bytes) return std::unexpected(std::move(bytes.error()));
  return std::make_unique<MemoryReadStream>(std::move(*bytes));
}

VfsResult<std::unique_ptr<ReadStream>> ZipFs::open_read_in(std::string_view base, std::string_view relative) const {
  return open_read(join_path(base, relative));
}

}  // namespace corvalen::vfs
