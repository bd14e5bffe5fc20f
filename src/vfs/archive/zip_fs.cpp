#include "vfs/archive/zip_fs.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <unordered_set>

#include "lcf/limits.hpp"
#include "lcf/propagate.hpp"
#include "lcf/text/unicode.hpp"
#include "vfs/archive/file_name_decoding.hpp"
#include "vfs/fs/memory_stream.hpp"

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

}  // namespace

ZipFs::ZipFs(std::string archive_path, std::string encoding, std::vector<ArchiveEntry> entries,
             std::vector<ArchiveEntry> aliases, std::optional<FileSystemView> parent, ZipArchive archive)
    : ArchiveFs(std::move(archive_path), std::move(parent), std::move(entries), std::move(aliases)),
      encoding_(std::move(encoding)),
      archive_(std::move(archive)) {}

VfsResult<std::shared_ptr<ZipFs>> ZipFs::open(std::string archive_path, const FileSystemView& parent,
                                              std::optional<std::string> encoding) {
  if (lcf::ascii_lower(archive_path).ends_with(".tar"))
    return std::unexpected(invalid_zip("skipping .tar file in ZipFs"));
  CORVALEN_ASSIGN_OR_RETURN(auto opened, parent.open_read(archive_path));
  return from_stream(std::move(archive_path), parent, std::move(opened.stream), std::move(encoding));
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

  std::vector<ArchiveEntry> entries;
  std::vector<ArchiveEntry> aliases;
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
      const std::uint64_t size = records[i].uncompressed_size;
      if (!decoded.alias.empty() && decoded.alias != decoded.primary)
        aliases.push_back({std::move(decoded.alias), false, size, i});
      within_limit = directories.add(decoded.primary, false);
      entries.push_back({std::move(decoded.primary), false, size, i});
    }
    if (!within_limit) return std::unexpected(invalid_zip("directory names too long for the index"));
  }
  // Directories come last, so one replaces a file of the same key.
  for (const auto& directory : directories.directories()) entries.push_back({directory, true, 0, 0});

  return std::shared_ptr<ZipFs>(new ZipFs(std::move(archive_path), std::move(chosen), std::move(entries),
                                          std::move(aliases), std::move(parent), std::move(*archive)));
}

std::string ZipFs::name() const { return fmt::format("[Zip] {} ({})", archive_path(), encoding_); }

VfsResult<std::unique_ptr<ReadStream>> ZipFs::open_entry(const ArchiveEntry& entry, std::string_view) const {
  VfsResult<Bytes> bytes;
  {
    const std::lock_guard lock(archive_mutex_);
    bytes = archive_.read(entry.locator);
  }
  CORVALEN_ASSIGN_OR_RETURN(Bytes data, std::move(bytes));
  return std::make_unique<MemoryReadStream>(std::move(data));
}

}  // namespace corvalen::vfs
