/*
 * Looks up key names and typed characters in one fixed table. Both lookups lower-case the query
 * first and then share one linear search that stops at the first match, so the order of the rows
 * is part of the result.
 */
#include "interpreter/patch/key_patch/key_patch_names.hpp"

#include <algorithm>

#include "lcf/text/unicode.hpp"

namespace corvalen::interpreter {

// Names here must stay lower case, since the lookups lower only the query, and must not be empty,
// since key_patch_cheat_codes takes the front() of each. Order matters for "(", which begins many
// names and gets the code of whichever comes first.
const std::array<KeyPatchKeyName, 61> kKeyPatchKeyNames = {{
    {"(links)", 0}, {"(rechts)", 1}, {"(hoch)", 2}, {"(runter)", 3}, {"a", 4}, {"b", 5}, {"c", 6}, {"d", 7},
    {"e", 8}, {"f", 9}, {"g", 10}, {"h", 11}, {"i", 12}, {"j", 13}, {"k", 14}, {"l", 15}, {"m", 16}, {"n", 17},
    {"o", 18}, {"p", 19}, {"q", 20}, {"r", 21}, {"s", 22}, {"t", 23}, {"u", 24}, {"v", 25}, {"w", 26}, {"x", 27},
    {"y", 28}, {"z", 29}, {"0", 30}, {"1", 31}, {"2", 32}, {"3", 33}, {"4", 34}, {"5", 35}, {"6", 36}, {"7", 37},
    {"8", 38}, {"9", 39}, {".", 40}, {"(tab)", 41}, {"(entf)", 42}, {"(ende)", 43}, {"(bildrunter)", 44},
    {"(bildhoch)", 45}, {"(pos1)", 46}, {"(einfg)", 47}, {"(esc)", 48}, {"(enter)", 49}, {"(space)", 50},
    {"(backspace)", 51}, {"(strg)", 52}, {"(alt)", 53}, {"(capslock)", 54}, {"(numlock)", 55}, {"(scrolllock)", 56},
    {"(lshift runter)", 57}, {"(rshift runter)", 58}, {"(lshift hoch)", 57}, {"(rshift hoch)", 58},
}};

namespace {

// The first row that `matches`.
template <typename Matches>
std::optional<std::uint8_t> first_code(Matches matches) {
  const auto row = std::find_if(kKeyPatchKeyNames.begin(), kKeyPatchKeyNames.end(), matches);
  if (row == kKeyPatchKeyNames.end()) return std::nullopt;
  return row->code;
}

}  // namespace

std::optional<std::uint8_t> key_patch_key_code(std::string_view name) {
  const std::string lowered = lcf::ascii_lower(name);
  return first_code([&](const KeyPatchKeyName& row) { return row.name == lowered; });
}

std::vector<std::uint8_t> key_patch_cheat_codes(std::string_view text) {
  std::vector<std::uint8_t> codes;
  // For example "Ab 1" gives 4, 5, 31: the space begins no name and leaves no gap in the result.
  for (const char c : lcf::ascii_lower(text)) {
    if (const auto code = first_code([c](const KeyPatchKeyName& row) { return row.name.front() == c; })) {
      codes.push_back(*code);
    }
  }
  return codes;
}

}  // namespace corvalen::interpreter
