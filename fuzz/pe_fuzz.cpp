// The executable reader on any bytes, in the order the boot calls it.
// Checks what it promises: a file that is no usable PE file yields
// nothing, a glyph sheet is a BMP file exactly 14 bytes longer than the
// bitmap it wraps, with its pixels starting inside it, and the engine
// value is one of those the detection can give.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>

#include "vfs/archive/archive_io.hpp"
#include "vfs/discovery/exe_reader.hpp"
#include "vfs/fs/memory_stream.hpp"

namespace {

namespace vfs = corvalen::vfs;

void require(bool condition) {
  if (!condition) std::abort();
}

bool is_known_engine(std::uint32_t engine) {
  switch (engine) {
    case 0:
    case 1:
    case 2:
    case 5:
    case 6:
    case 13:
    case 14:
      return true;
    default:
      return false;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  vfs::ExeReader reader(std::make_unique<vfs::MemoryReadStream>(vfs::Bytes(data, data + size)));
  const bool usable = reader.info().architecture != vfs::ExeArchitecture::Unusable;
  if (const auto sheet = reader.read_exfont()) {
    require(usable);
    const vfs::Bytes& bmp = sheet->bmp;
    require(bmp.size() > 14 && bmp.size() <= size + 14 && bmp[0] == 'B' && bmp[1] == 'M');
    require(vfs::load_le32(bmp, 2) == bmp.size() && vfs::load_le32(bmp, 10) <= bmp.size());
  }
  const auto detected = vfs::detect_engine_version(reader.read_version_info());
  require(is_known_engine(detected.engine));
  require(usable || detected.engine == 0);
  const auto limits = reader.detect_patches();
  require(usable || limits.empty());
  return 0;
}
