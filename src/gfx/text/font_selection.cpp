/*
 * Picks built-in fonts by normalising an encoding name and looking it up by exact match in two
 * fixed lists, so list entries must be lower case and free of surrounding spaces.
 */
#include "gfx/text/font_selection.hpp"

#include <algorithm>
#include <array>
#include <string>

#include "lcf/text/unicode.hpp"

namespace corvalen::gfx {
namespace {

constexpr std::uint8_t kGothic = 0;
constexpr std::uint8_t kMincho = 1;

constexpr std::array<std::string_view, 6> kSimplifiedChinese = {
    "936", "gbk", "cp936", "gb2312", "gb18030", "windows-936-2000",
};
constexpr std::array<std::string_view, 13> kEastAsian = {
    "932",   "949",       "950",       "sjis",      "big5",             "cp932",             "cp949",
    "cp950", "euc-kr",    "shift_jis", "shift-jis", "windows-949-2000", "ibm-943_p15a-2003",
};

template <std::size_t N>
bool contains(const std::array<std::string_view, N>& names, std::string_view name) {
  return std::find(names.begin(), names.end(), name) != names.end();
}

}  // namespace

BuiltinFontChoice builtin_fonts_for_encoding(std::string_view encoding) {
  // " GBK " becomes "gbk" here and so matches the first list.
  const std::string name = lcf::ascii_lower(lcf::trim_white_space(encoding));
  if (contains(kSimplifiedChinese, name)) return {kGothic, kMincho, true};
  if (contains(kEastAsian, name)) return {kGothic, kMincho, false};
  // The empty braces take the struct's member initialisers: fonts 3 and 2, flag false.
  return {};
}

}  // namespace corvalen::gfx
