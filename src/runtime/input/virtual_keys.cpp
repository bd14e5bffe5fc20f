/*
 * Translates between raw keys and virtual-key codes through two tables computed at compile time.
 * The forward table is written out by key, and the reverse one is derived from it, so a new code
 * is entered in one place only. Both lookups check their bounds before reading, and 0 stands for a
 * key without a code.
 */
#include "runtime/input/virtual_keys.hpp"

#include <array>

namespace corvalen::runtime {

namespace {

// Sizes the forward table, so a key with a higher value can't be given a code without raising
// this; the write past the end would fail to compile.
constexpr std::uint8_t kLastKeyWithCode = static_cast<std::uint8_t>(RawKey::MOUSE_XBUTTON2);

constexpr std::array<std::uint8_t, kLastKeyWithCode + 1> make_codes() {
  std::array<std::uint8_t, kLastKeyWithCode + 1> codes{};
  auto put = [&codes](RawKey key, int code) { codes[static_cast<std::size_t>(key)] = static_cast<std::uint8_t>(code); };
  put(RawKey::BACKSPACE, 8);
  put(RawKey::TAB, 9);
  put(RawKey::RETURN, 13);
  put(RawKey::PAUSE, 19);
  put(RawKey::ESCAPE, 27);
  put(RawKey::SPACE, 32);
  put(RawKey::PGUP, 33);
  put(RawKey::PGDN, 34);
  put(RawKey::ENDS, 35);
  put(RawKey::HOME, 36);
  put(RawKey::LEFT, 37);
  put(RawKey::UP, 38);
  put(RawKey::RIGHT, 39);
  put(RawKey::DOWN, 40);
  put(RawKey::INSERT, 45);
  put(RawKey::DEL, 46);
  put(RawKey::SHIFT, 16);
  put(RawKey::LSHIFT, 160);
  put(RawKey::RSHIFT, 161);
  put(RawKey::CTRL, 17);
  put(RawKey::LCTRL, 162);
  put(RawKey::RCTRL, 163);
  put(RawKey::ALT, 18);
  // Relies on N0 to N9 and KP0 to KP9 each being consecutive in RawKey: i = 7 gives N7 code 55 and
  // KP7 code 103. The letters and F1 to F12 below rely on the same.
  for (int i = 0; i < 10; ++i) {
    put(static_cast<RawKey>(static_cast<int>(RawKey::N0) + i), 48 + i);
    put(static_cast<RawKey>(static_cast<int>(RawKey::KP0) + i), 96 + i);
  }
  for (int i = 0; i < 26; ++i) put(static_cast<RawKey>(static_cast<int>(RawKey::A) + i), 65 + i);
  put(RawKey::KP_MULTIPLY, 106);
  put(RawKey::KP_ADD, 107);
  put(RawKey::KP_SUBTRACT, 109);
  put(RawKey::KP_PERIOD, 110);
  put(RawKey::KP_DIVIDE, 111);
  for (int i = 0; i < 12; ++i) put(static_cast<RawKey>(static_cast<int>(RawKey::F1) + i), 112 + i);
  put(RawKey::CAPS_LOCK, 20);
  put(RawKey::NUM_LOCK, 144);
  put(RawKey::SCROLL_LOCK, 145);
  put(RawKey::MOUSE_LEFT, 1);
  put(RawKey::MOUSE_RIGHT, 2);
  put(RawKey::MOUSE_MIDDLE, 4);
  put(RawKey::MOUSE_XBUTTON1, 5);
  put(RawKey::MOUSE_XBUTTON2, 6);
  return codes;
}

constexpr auto kCodes = make_codes();

// Every code names one key, so the inverse is the table read backwards.
constexpr std::array<RawKey, 164> make_keys() {
  // The size is the highest code entered, 163, plus one. Unfilled slots keep the zero value of
  // RawKey, which has to be NONE.
  std::array<RawKey, 164> keys{};
  for (std::size_t key = 0; key < kCodes.size(); ++key) {
    // Without this test each key that has no code would write itself into slot 0.
    if (kCodes[key] != 0) keys[kCodes[key]] = static_cast<RawKey>(key);
  }
  return keys;
}

constexpr auto kKeys = make_keys();

}  // namespace

std::uint8_t raw_key_to_virtual_key(RawKey key) {
  const auto index = static_cast<std::size_t>(key);
  return index < kCodes.size() ? kCodes[index] : 0;
}

// A code can reach 255 but the table ends at 163, hence the bound.
RawKey virtual_key_to_raw_key(std::uint8_t code) { return code < kKeys.size() ? kKeys[code] : RawKey::NONE; }

}  // namespace corvalen::runtime
