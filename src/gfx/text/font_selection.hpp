// The choice of the two built-in text fonts by the game's text encoding:
// Japanese, Korean and Chinese code pages get the Shinonome fonts (with
// the Chinese forms of Han characters for simplified Chinese), everything
// else ttyp0 and the RMG2000-compatible font.
#pragma once

#include <cstdint>
#include <string_view>

namespace corvalen::gfx {

struct BuiltinFontChoice {
  std::uint8_t font1 = 3;
  std::uint8_t font2 = 2;
  bool simplified_chinese = false;
  friend bool operator==(const BuiltinFontChoice&, const BuiltinFontChoice&) = default;
};

// The name is trimmed of white space and its ASCII letters lowered before
// it is compared; unknown and empty names take the default.
BuiltinFontChoice builtin_fonts_for_encoding(std::string_view encoding);

}  // namespace corvalen::gfx
