// Drives both tile layers with any bytes: map sizes (up to hostile ones),
// tile ids, substitution and passability lists, then rebuilds, draws at
// any scroll, centring, loop, animation and flag, changes sizes without a
// rebuild, and swaps chipset and tone. Nothing may crash, read out of
// bounds or allocate past the cell cap.
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "gfx/tilemap/tilemap.hpp"
#include "input_parity.hpp"

namespace {

using namespace corvalen::gfx;

// Reads little-endian values from the input; past the end it gives 0.
class Bytes {
 public:
  explicit Bytes(std::span<const std::uint8_t> data) : data_(data) {}

  std::uint8_t u8() { return position_ < data_.size() ? data_[position_++] : 0; }
  std::uint16_t u16() { return static_cast<std::uint16_t>(u8() | (u8() << 8)); }
  std::int32_t i32() { return static_cast<std::int32_t>(u16() | (std::uint32_t{u16()} << 16)); }
  bool done() const { return position_ >= data_.size(); }

 private:
  std::span<const std::uint8_t> data_;
  std::size_t position_ = 0;
};

// A map size: mostly small, sometimes anything at all.
std::int32_t size(Bytes& in) {
  const std::uint8_t choice = in.u8();
  return (choice & 0x80) != 0 ? in.i32() : choice % 48;
}

// A chipset with opaque, two-level and transparent cells, classified.
std::shared_ptr<Bitmap> chipset(std::uint32_t height) {
  auto bitmap = Bitmap::create(480, height, true);
  for (std::uint32_t y = 0; y < height; ++y) {
    for (std::uint32_t x = 0; x < 480; ++x) {
      const std::uint32_t cell = (x / 16 + y / 16) % 3;
      const bool gap = cell == 1 && (x + y) % 3 == 0;
      bitmap->set_pixel(x, y, cell == 2 || gap ? 0 : rgba(x & 255, y & 255, cell * 90, 255));
    }
  }
  bitmap->analyze(kAnalyzeAlpha | kAnalyzeTileClasses);
  return bitmap;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t length) {
  // A layer drawn under a tone copies its chipset blank to be toned, and a
  // whole chipset's copy (480 KB, filled pixel by pixel in instrumented code
  // and mapped afresh by the sanitizer) was half of a run. So only inputs whose
  // bytes' sum is odd draw from a whole chipset; the others draw from its
  // top two rows of tiles, as from a game's short chipset, where the lower
  // tiles lie past the sheet's end.
  static const auto whole = chipset(256);
  static const auto short_sheet = chipset(32);
  const auto& sheet = odd_byte_sum({data, length}) ? whole : short_sheet;
  Bytes in({data, length});
  auto frame = Bitmap::create(64, 48, false);
  for (const std::int32_t layer : {0, 1}) {
    Tilemap map(layer);
    map.set_chipset(sheet);
    map.width = size(in);
    map.height = size(in);
    map.passability.resize(in.u8());
    for (auto& p : map.passability) p = in.u8();
    map.substitution.resize(in.u8());
    for (auto& s : map.substitution) s = in.u8();
    std::vector<std::int16_t> ids(in.u16() % 4096);
    for (auto& id : ids) id = static_cast<std::int16_t>(in.u16());
    map.set_map_data(std::move(ids));
    for (std::int32_t round = 0; round < 4 && !in.done(); ++round) {
      map.scroll_x = in.i32();
      map.scroll_y = in.i32();
      map.centre_x = static_cast<std::int16_t>(in.u16());
      map.centre_y = static_cast<std::int16_t>(in.u16());
      const std::uint8_t flags = in.u8();
      map.loop_x = (flags & 1) != 0;
      map.loop_y = (flags & 2) != 0;
      map.anim_type = flags & 4;
      map.anim_speed = static_cast<std::int8_t>(in.u8());
      if ((flags & 8) != 0) map.set_tone({in.u8(), in.u8(), in.u8(), in.u8()});
      if ((flags & 16) != 0) map.width = size(in);  // changed without a rebuild
      if ((flags & 32) != 0) map.rebuild_cells();
      if ((flags & 64) != 0) map.set_chipset((flags & 128) != 0 ? sheet : nullptr);
      static constexpr std::int32_t kFlags[] = {kLowerBelow, kUpperBelow, kLowerAbove, kUpperAbove};
      map.draw_layer(*frame, kFlags[in.u8() % 4], static_cast<std::uint32_t>(in.i32()));
    }
  }
  return 0;
}
