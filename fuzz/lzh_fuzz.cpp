// LZH archives from any bytes. Mounting either fails with an error or
// gives an index in which every entry is found under its own path, every
// folder lists children that exist, and every file of at most 1 MiB opens
// to exactly its recorded size or fails with an error. The same bytes
// also go to the decoder directly: the first picks the method, the next
// two the unpacked size (in steps of 16 bytes), the rest is packed data.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>

#include "vfs/archive/lzh_decoder.hpp"
#include "vfs/archive/lzh_fs.hpp"
#include "vfs/fs/memory_stream.hpp"

namespace {

namespace vfs = corvalen::vfs;

constexpr std::uint64_t kLargestFileRead = 1 << 20;
constexpr std::string_view kMethods[] = {"-lh0-", "-lh4-", "-lh5-", "-lh6-", "-lh7-"};

void require(bool condition) {
  if (!condition) std::abort();
}

void check_archive(const vfs::Bytes& bytes) {
  const auto fs = vfs::LzhFs::from_stream("fuzz.lzh", std::nullopt, std::make_unique<vfs::MemoryReadStream>(bytes), "");
  if (!fs) return;
  const vfs::LzhFs& lzh = **fs;
  require(lzh.is_valid());
  for (const auto& entry : lzh.entries()) {
    require(lzh.lookup(entry.path) == &entry);
    if (entry.is_directory) {
      const auto children = lzh.list_directory(entry.path);
      require(children.has_value());
      for (const auto& child : *children) {
        const std::string path = entry.path.empty() ? child.name : entry.path + "/" + child.name;
        require(lzh.is_directory(path) == child.is_directory && lzh.exists(path));
      }
    } else if (entry.size.value_or(0) <= kLargestFileRead) {
      const auto content = lzh.read_file(entry.path);
      require(!content || content->size() == entry.size);
    }
  }
}

void check_decoder(const std::uint8_t* data, std::size_t size) {
  if (size < 3) return;
  const std::string_view method = kMethods[data[0] % std::size(kMethods)];
  const std::uint64_t unpacked_size = (std::uint64_t{data[1]} | std::uint64_t{data[2]} << 8) * 16;
  const auto unpacked = vfs::decode_lzh_data(method, {data + 3, size - 3}, unpacked_size);
  require(!unpacked || unpacked->size() == unpacked_size);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  check_archive(vfs::Bytes(data, data + size));
  check_decoder(data, size);
  return 0;
}
