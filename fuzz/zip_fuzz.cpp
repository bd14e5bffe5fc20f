// The ZIP backend on any bytes. The first byte picks the name encoding
// (guessed, or one of a few given ones); the rest is the archive. A
// mounted archive is walked: every folder listed, every file read. Checks
// what the index promises: the root is a folder, each listed name that
// lookups can reach exists (names holding "." or ".." components, or a
// stored leading "/", are kept as stored and unreachable by design), and
// a file that reads has exactly its recorded size.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "vfs/archive/archive_index.hpp"
#include "vfs/fs/memory_stream.hpp"
#include "vfs/archive/zip_fs.hpp"

namespace {

namespace vfs = corvalen::vfs;

constexpr std::string_view kEncodings[] = {"", "932", "437", "UTF-8", "1251"};
// Enough to reach every part of a small archive, few enough to stay fast.
constexpr int kMaxVisits = 512;

void require(bool condition) {
  if (!condition) std::abort();
}

void walk(const vfs::ZipFs& zip, const std::string& folder, int& visits) {
  const auto listed = zip.list_directory(folder);
  require(listed.has_value());
  for (const auto& entry : *listed) {
    if (++visits > kMaxVisits) return;
    require(!entry.name.empty() && entry.name.find('/') == std::string::npos);
    const std::string path = folder.empty() ? entry.name : folder + "/" + entry.name;
    if (vfs::archive_key(path) != path) continue;
    require(zip.exists(path));
    if (zip.is_directory(path)) {
      walk(zip, path, visits);
      continue;
    }
    const auto bytes = zip.read_file(path);
    require(!bytes || bytes->size() == zip.file_size(path));
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::string_view chosen = kEncodings[data[0] % std::size(kEncodings)];
  const auto encoding = chosen.empty() ? std::nullopt : std::optional<std::string>(chosen);
  auto zip = vfs::ZipFs::from_stream(
      "fuzz.zip", std::nullopt, std::make_unique<vfs::MemoryReadStream>(vfs::Bytes(data + 1, data + size)), encoding);
  if (!zip) return 0;
  require((*zip)->is_valid() && (*zip)->is_directory(""));
  int visits = 0;
  walk(**zip, "", visits);
  return 0;
}
