// Tones: a colour tint per channel with a saturation control, compiled into
// lookup tables once per call and then applied to every pixel that is not
// fully transparent. Sprites, panoramas, the tilemap and the screen use
// them; the game state's percent tones (100 neutral) reach the renderer
// converted with × 128 / 100.
#pragma once

#include <array>
#include <cstdint>

#include "gfx/bitmap/bitmap.hpp"

namespace corvalen::gfx {

// Each field nominally 0..255 with 128 neutral. `red`, `green` and `blue`
// tint their channel (clamped to 0..255 when compiled); `gray` scales the
// saturation: 0 removes it, 128 keeps it, above 128 raises it (unclamped).
struct Tone {
  std::int32_t red = 128;
  std::int32_t green = 128;
  std::int32_t blue = 128;
  std::int32_t gray = 128;

  // Only a neutral tone is never applied.
  constexpr bool neutral() const { return red == 128 && green == 128 && blue == 128 && gray == 128; }

  friend constexpr bool operator==(const Tone&, const Tone&) = default;
};

inline constexpr Tone kNeutralTone{};

// What a tone compiles to for drawing.
struct ToneTable {
  // Channel value -> toned value, one table per channel.
  std::array<std::uint8_t, 256> red{};
  std::array<std::uint8_t, 256> green{};
  std::array<std::uint8_t, 256> blue{};
  // The saturation factor in 1/1024 units: 8·gray up to 128, 16·gray − 1024
  // above (saturating).
  std::int32_t gray_factor = 1024;
  bool gray_active = false;    // gray ≠ 128
  bool tables_active = false;  // not all of red, green, blue are 128

  static ToneTable build(const Tone& tone);

  // The toned pixel: the saturation step (when active) around the BT.601
  // luminance, then the tables (when active). Alpha is kept, and a pixel
  // with alpha 0 is returned unchanged.
  Pixel apply(Pixel pixel) const;
};

// With a source: draws the toned source rectangle at (x, y) like a `Normal`
// blit with the same clipping and opacity split (nothing for a
// `Transparent` source). Without one (`source` null): tones in place the
// destination pixels of the rectangle at (x, y) with the size of
// `source_rect`, whose own position is unused; the opacity plays no part
// then beyond drawing nothing when every row is invisible. A neutral tone
// is a plain `Normal` blit with a source and nothing without.
void apply_tone(Bitmap& destination, std::int32_t x, std::int32_t y, const Bitmap* source, PixelRect source_rect,
                const Tone& tone, Opacity opacity);

}  // namespace corvalen::gfx
