// The TAR backend on any bytes. A mounted archive is walked: every folder
// listed, every file read. Checks what the tree promises: the root is a
// folder, every listed name is one component that exists with the kind it
// was listed with, and a file that reads has exactly its recorded size.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>

#include "vfs/fs/memory_stream.hpp"
#include "vfs/archive/tar_fs.hpp"

namespace {

namespace vfs = corvalen::vfs;

// Enough to reach every part of a small archive, few enough to stay fast.
constexpr int kMaxVisits = 512;

void require(bool condition) {
  if (!condition) std::abort();
}

void walk(const vfs::TarFs& tar, const std::string& folder, int& visits) {
  const auto listed = tar.list_directory(folder);
  require(listed.has_value());
  for (const auto& entry : *listed) {
    if (++visits > kMaxVisits) return;
    require(!entry.name.empty() && entry.name.find('/') == std::string::npos);
    const std::string path = folder.empty() ? entry.name : folder + "/" + entry.name;
    require(tar.is_directory(path) == entry.is_directory && tar.exists(path));
    if (entry.is_directory) {
      walk(tar, path, visits);
      continue;
    }
    const auto bytes = tar.read_file(path);
    require(!bytes || bytes->size() == tar.file_size(path));
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  auto tar = vfs::TarFs::from_stream("fuzz.tar", std::nullopt,
                                     std::make_unique<vfs::MemoryReadStream>(vfs::Bytes(data, data + size)));
  if (!tar) return 0;
  require((*tar)->is_valid() && (*tar)->is_directory(""));
  int visits = 0;
  walk(**tar, "", visits);
  return 0;
}
