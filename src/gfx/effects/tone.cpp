#include "gfx/effects/tone.hpp"

#include <algorithm>

#include "gfx/transform/mapped_blit.hpp"
#include "lcf/arith.hpp"

namespace corvalen::gfx {
namespace {

using detail::blit_recoloured;
using detail::recolour_in_place;

std::array<std::uint8_t, 256> channel_table(std::int32_t value) {
  const std::int32_t t = std::clamp(value, 0, 255);
  std::array<std::uint8_t, 256> table{};
  for (std::int32_t v = 0; v < 256; ++v) {
    const std::int32_t toned =
        t <= 128 ? std::min(v * 2 * t / 255, 255) : 255 - std::min((255 - v) * (510 - 2 * t) / 255, 255);
    table[static_cast<std::size_t>(v)] = static_cast<std::uint8_t>(toned);
  }
  return table;
}

// The saturation step: each channel moved away from (or towards) the
// luminance by the factor in 1/1024 units.
Pixel saturate(Pixel pixel, std::int64_t factor) {
  const std::int64_t r = red(pixel), g = green(pixel), b = blue(pixel);
  const std::int64_t luminance = (19595 * r + 38470 * g + 7471 * b) >> 16;
  const auto channel = [&](std::int64_t c) {
    // The shift rounds towards minus infinity.
    const std::int64_t moved = ((luminance << 10) + (c - luminance) * factor) >> 10;
    return static_cast<std::uint32_t>(std::clamp<std::int64_t>(moved, 0, 255));
  };
  return rgba(channel(r), channel(g), channel(b), alpha(pixel));
}

Pixel through_tables(Pixel pixel, const ToneTable& table) {
  return rgba(table.red[red(pixel)], table.green[green(pixel)], table.blue[blue(pixel)], alpha(pixel));
}

// The three tables with each entry already at its channel's place in the
// pixel, for an area toned without the saturation step: a pixel costs three
// lookups and no shifts or masks of the results.
class PlacedTables {
 public:
  explicit PlacedTables(const ToneTable& table) {
    for (std::uint32_t v = 0; v < 256; ++v) {
      red_[v] = table.red[v];
      green_[v] = Pixel{table.green[v]} << 8;
      blue_[v] = Pixel{table.blue[v]} << 16;
    }
  }

  Pixel operator()(Pixel pixel) const {
    return red_[red(pixel)] | green_[green(pixel)] | blue_[blue(pixel)] | (pixel & 0xff000000u);
  }

 private:
  std::array<Pixel, 256> red_{};
  std::array<Pixel, 256> green_{};
  std::array<Pixel, 256> blue_{};
};

// The saturation step and the tables of a whole area folded into lookups,
// so the frame's tone costs no multiplication at all. Since
// ((L << 10) + (c − L)·f) >> 10 = L + floor((c − L)·f / 1024), the step
// depends on c − L alone; a change beyond ±256 clamps like ±256.
class AreaTone {
 public:
  explicit AreaTone(const ToneTable& table) {
    for (std::int64_t difference = -255; difference <= 255; ++difference) {
      const std::int64_t change = (difference * table.gray_factor) >> 10;
      change_[static_cast<std::size_t>(difference + 255)] =
          static_cast<std::uint16_t>(std::clamp<std::int64_t>(change, -256, 256) + 256);
    }
    for (std::uint32_t v = 0; v < 256; ++v) {
      red_weight_[v] = 19595 * v;
      green_weight_[v] = 38470 * v;
      blue_weight_[v] = 7471 * v;
    }
    for (std::int32_t level = -256; level < 512; ++level) {
      const auto clamped = static_cast<std::size_t>(std::clamp(level, 0, 255));
      const auto at = static_cast<std::size_t>(level + 256);
      red_[at] = table.tables_active ? table.red[clamped] : static_cast<std::uint8_t>(clamped);
      green_[at] = table.tables_active ? table.green[clamped] : static_cast<std::uint8_t>(clamped);
      blue_[at] = table.tables_active ? table.blue[clamped] : static_cast<std::uint8_t>(clamped);
    }
  }

  Pixel operator()(Pixel pixel) const {
    const std::uint32_t r = red(pixel), g = green(pixel), b = blue(pixel);
    const std::uint32_t luminance = (red_weight_[r] + green_weight_[g] + blue_weight_[b]) >> 16;
    // The changes for this luminance, indexed by the channel value.
    const std::uint16_t* change = change_.data() + (255 - luminance);
    return rgba(red_[luminance + change[r]], green_[luminance + change[g]], blue_[luminance + change[b]],
                alpha(pixel));
  }

 private:
  // The luminance weights times each channel value.
  std::array<std::uint32_t, 256> red_weight_{};
  std::array<std::uint32_t, 256> green_weight_{};
  std::array<std::uint32_t, 256> blue_weight_{};
  // By c − L + 255: the change of the channel, moved by 256 (the first
  // index of the level tables).
  std::array<std::uint16_t, 511> change_{};
  std::array<std::uint8_t, 768> red_{};
  std::array<std::uint8_t, 768> green_{};
  std::array<std::uint8_t, 768> blue_{};
};

}  // namespace

ToneTable ToneTable::build(const Tone& tone) {
  ToneTable table;
  table.red = channel_table(tone.red);
  table.green = channel_table(tone.green);
  table.blue = channel_table(tone.blue);
  const std::int64_t gray = tone.gray;
  table.gray_factor = lcf::saturating_cast<std::int32_t>(gray <= 128 ? 8 * gray : 16 * gray - 1024);
  table.gray_active = tone.gray != 128;
  table.tables_active = tone.red != 128 || tone.green != 128 || tone.blue != 128;
  return table;
}

Pixel ToneTable::apply(Pixel pixel) const {
  if (alpha(pixel) == 0) return pixel;
  if (gray_active) pixel = saturate(pixel, gray_factor);
  if (tables_active) pixel = through_tables(pixel, *this);
  return pixel;
}

void apply_tone(Bitmap& destination, std::int32_t x, std::int32_t y, const Bitmap* source, PixelRect source_rect,
                const Tone& tone, Opacity opacity) {
  if (opacity.invisible()) return;
  if (tone.neutral()) {
    if (source != nullptr) destination.blit(x, y, *source, source_rect, opacity, BlitMode::Normal);
    return;
  }
  const ToneTable table = ToneTable::build(tone);
  if (source == nullptr) {
    const PixelRect rect{x, y, source_rect.width, source_rect.height};
    if (table.gray_active) {
      recolour_in_place(destination, rect, AreaTone(table));
    } else {
      recolour_in_place(destination, rect, PlacedTables(table));
    }
    return;
  }
  blit_recoloured(destination, x, y, *source, source_rect, opacity, [&](Pixel p) { return table.apply(p); });
}

}  // namespace corvalen::gfx
