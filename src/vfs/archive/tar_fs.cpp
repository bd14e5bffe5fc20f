#include "vfs/archive/tar_fs.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <map>
#include <vector>

#include "lcf/propagate.hpp"
#include "lcf/text/unicode.hpp"
#include "vfs/archive/archive_index.hpp"
#include "vfs/archive/archive_io.hpp"
#include "vfs/fs/memory_stream.hpp"

namespace corvalen::vfs {
namespace {

// The archive as read, before it is indexed: later entries replace
// earlier ones with everything below them.
struct TarNode {
  bool is_directory = true;
  // Folders only: the children by name, as stored.
  std::map<std::string, std::unique_ptr<TarNode>> children;
  // Files only: the archive position of the first data byte, and the size.
  std::uint64_t data_offset = 0;
  std::uint64_t size = 0;
};

constexpr std::size_t kBlockSize = 512;
using Block = std::array<std::uint8_t, kBlockSize>;

struct Field {
  std::size_t offset;
  std::size_t width;
};
constexpr Field kName{0, 100};
constexpr Field kSize{124, 12};
constexpr std::size_t kTypeFlag = 156;
constexpr Field kMagic{257, 5};
constexpr Field kPrefix{345, 155};

VfsError invalid_tar(std::string detail) { return {VfsError::InvalidArchive{"tar", std::move(detail)}}; }

// The field's bytes up to its first NUL.
std::span<const std::uint8_t> field_bytes(const Block& block, Field field) {
  const auto bytes = std::span(block).subspan(field.offset, field.width);
  return bytes.first(static_cast<std::size_t>(std::ranges::find(bytes, 0) - bytes.begin()));
}

std::string field_text(const Block& block, Field field) { return lcf::decode_utf8_lossy(field_bytes(block, field)); }

std::string entry_path(const Block& block) {
  std::string name = field_text(block, kName);
  std::string prefix = field_text(block, kPrefix);
  if (prefix.empty()) return name;
  if (!prefix.ends_with('/')) prefix += '/';
  return prefix + name;
}

// Octal digits after optional spaces, up to the end or a space; empty or
// all spaces is 0.
std::optional<std::uint64_t> parse_size(const Block& block) {
  const auto bytes = field_bytes(block, kSize);
  auto it = std::ranges::find_if(bytes, [](std::uint8_t byte) { return byte != ' '; });
  if (it == bytes.end()) return 0;
  if (*it < '0' || *it > '7') return std::nullopt;
  std::uint64_t size = 0;
  for (; it != bytes.end() && *it != ' '; ++it) {
    if (*it < '0' || *it > '7' || size > (UINT64_MAX >> 3)) return std::nullopt;
    size = size * 8 + static_cast<std::uint64_t>(*it - '0');
  }
  return size;
}

// The components of a path, "/"-separated, empty ones skipped.
std::vector<std::string_view> components(std::string_view path) {
  std::vector<std::string_view> parts;
  std::size_t start = 0;
  while (start <= path.size()) {
    auto end = path.find('/', start);
    if (end == std::string_view::npos) end = path.size();
    if (end > start) parts.push_back(path.substr(start, end - start));
    start = end + 1;
  }
  return parts;
}

// The folder at `path`, made on the way where missing; null when a file
// stands in the way.
TarNode* ensure_directories(TarNode& root, std::string_view path) {
  TarNode* node = &root;
  for (const auto name : components(path)) {
    auto& child = node->children[std::string(name)];
    if (!child) child = std::make_unique<TarNode>();
    if (!child->is_directory) return nullptr;
    node = child.get();
  }
  return node;
}

// Puts an entry read from the archive into the tree. A path ending in "/"
// stands for a folder whatever its type; otherwise the node replaces any
// node of its name, with everything below it. The path is resolved as a
// lookup resolves it, so "." and ".." never become names in the tree; a
// path that resolves to the root names nothing and is skipped.
VfsResult<void> place(TarNode& root, const std::string& path, TarNode node) {
  const std::string key = archive_key(path);
  const std::string_view trimmed = key;
  if (trimmed.empty()) return {};
  const auto refused = [&] { return std::unexpected(invalid_tar(fmt::format("invalid archive path {}", path))); };
  if (path.ends_with('/')) {
    if (ensure_directories(root, trimmed) == nullptr) return refused();
    return {};
  }
  const auto slash = trimmed.rfind('/');
  const std::string_view parent = slash == std::string_view::npos ? std::string_view() : trimmed.substr(0, slash);
  const std::string_view name = slash == std::string_view::npos ? trimmed : trimmed.substr(slash + 1);
  TarNode* folder = ensure_directories(root, parent);
  if (folder == nullptr) return refused();
  folder->children[std::string(name)] = std::make_unique<TarNode>(std::move(node));
  return {};
}

// The node of one header, checked in this order: magic, size, type. A
// file's data is skipped, leaving the stream at the next header.
VfsResult<TarNode> read_entry_node(ReadStream& stream, const Block& block, const std::string& path,
                                   std::uint64_t data_offset) {
  if (!std::ranges::equal(field_bytes(block, kMagic), std::string_view("ustar")))
    return std::unexpected(invalid_tar(fmt::format("invalid ustar magic at offset {}", data_offset)));
  const auto size = parse_size(block);
  if (!size) return std::unexpected(invalid_tar(fmt::format("invalid octal size for {}", path)));
  const std::uint8_t type = block[kTypeFlag];
  TarNode node;
  if (type == '\0' || type == '0') {
    node.is_directory = false;
    node.data_offset = data_offset;
    node.size = *size;
    // Twelve octal digits stay far below 2^63, so the padded size fits a
    // signed seek.
    const std::uint64_t padded = (*size + kBlockSize - 1) / kBlockSize * kBlockSize;
    if (padded > 0) CORVALEN_RETURN_IF_ERROR(stream.seek(static_cast<std::int64_t>(padded), SeekFrom::Current));
  } else if (type == '5') {
    if (*size != 0) return std::unexpected(invalid_tar(fmt::format("non-zero directory size for {}", path)));
  } else {
    return std::unexpected(invalid_tar(fmt::format("unsupported tar entry type '{}' for {}", type, path)));
  }
  return node;
}

// The index of the tree: every node under the key of its path.
void index_tree(const TarNode& node, const std::string& path, std::vector<ArchiveEntry>& entries) {
  if (!node.is_directory) {
    entries.push_back({path, false, node.size, node.data_offset});
    return;
  }
  entries.push_back({path, true, std::nullopt, 0});
  for (const auto& [name, child] : node.children) index_tree(*child, archive_key(path + "/" + name), entries);
}

}  // namespace

TarFs::TarFs(std::string archive_path, std::optional<FileSystemView> parent, std::unique_ptr<ReadStream> stream,
             std::uint64_t length, std::vector<ArchiveEntry> entries)
    : ArchiveFs(std::move(archive_path), std::move(parent), std::move(entries)),
      stream_(std::move(stream)),
      length_(length) {}

VfsResult<std::shared_ptr<TarFs>> TarFs::open(std::string archive_path, const FileSystemView& parent) {
  CORVALEN_ASSIGN_OR_RETURN(auto opened, parent.open_read(archive_path));
  return from_stream(std::move(archive_path), parent, std::move(opened.stream));
}

VfsResult<std::shared_ptr<TarFs>> TarFs::from_stream(std::string archive_path, std::optional<FileSystemView> parent,
                                                     std::unique_ptr<ReadStream> stream) {
  CORVALEN_ASSIGN_OR_RETURN(const auto length, stream_length(*stream));
  TarNode root;
  bool after_zero_block = false;
  Block block;
  while (true) {
    CORVALEN_ASSIGN_OR_RETURN(const auto count, read_fully(*stream, block));
    if (count < kBlockSize) break;
    if (std::ranges::all_of(block, [](std::uint8_t byte) { return byte == 0; })) {
      if (after_zero_block) break;
      after_zero_block = true;
      continue;
    }
    CORVALEN_ASSIGN_OR_RETURN(const auto data_offset, stream->seek(0, SeekFrom::Current));
    const std::string path = entry_path(block);
    CORVALEN_ASSIGN_OR_RETURN(auto node, read_entry_node(*stream, block, path, data_offset));
    CORVALEN_RETURN_IF_ERROR(place(root, path, std::move(node)));
    after_zero_block = false;
  }
  std::vector<ArchiveEntry> entries;
  index_tree(root, {}, entries);
  return std::shared_ptr<TarFs>(
      new TarFs(std::move(archive_path), std::move(parent), std::move(stream), length, std::move(entries)));
}

std::string TarFs::name() const { return fmt::format("[Tar] {}", archive_path()); }

// Reserves no more than the archive still holds after the data offset, so
// a size field larger than the archive costs nothing before it is refused
// as truncated.
VfsResult<std::unique_ptr<ReadStream>> TarFs::open_entry(const ArchiveEntry& entry, std::string_view path) const {
  const std::uint64_t size = entry.size.value_or(0);
  const std::uint64_t data_offset = entry.locator;
  CORVALEN_RETURN_IF_ERROR(check_archive_entry_size(size));
  const std::uint64_t available = length_ > data_offset ? length_ - data_offset : 0;
  Bytes bytes(static_cast<std::size_t>(std::min(size, available)));
  VfsResult<std::size_t> count;
  {
    const std::lock_guard lock(stream_mutex_);
    CORVALEN_RETURN_IF_ERROR(stream_->seek(static_cast<std::int64_t>(data_offset), SeekFrom::Start));
    count = read_fully(*stream_, bytes);
  }
  CORVALEN_ASSIGN_OR_RETURN(const std::size_t filled, count);
  if (filled < size)
    return std::unexpected(invalid_tar(fmt::format("truncated file '{}' (expected {}, read {})", path, size, filled)));
  return std::make_unique<MemoryReadStream>(std::move(bytes));
}

}  // namespace corvalen::vfs
