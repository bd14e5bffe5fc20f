// The key names of key-patch scripts and the key codes they stand for
// (0 to 58; the raw key of a code is key_patch_raw_key's). Both shift keys
// have two names for one code.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace corvalen::interpreter {

struct KeyPatchKeyName {
  std::string_view name;
  std::uint8_t code = 0;
};

// The 61 rows in lookup order: arrows, letters, digits, then the named keys.
extern const std::array<KeyPatchKeyName, 61> kKeyPatchKeyNames;

// The code of the first row named `name`, compared in ASCII lower case;
// none for a name that is not in the table.
std::optional<std::uint8_t> key_patch_key_code(std::string_view name);

// A typed sequence as codes: each character, ASCII lower-cased, stands for
// the first row whose name begins with it (so "(" is code 0); characters
// that begin no name are dropped.
std::vector<std::uint8_t> key_patch_cheat_codes(std::string_view text);

}  // namespace corvalen::interpreter
