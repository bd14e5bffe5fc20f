// The PowerMode2003 rules: variables 1 to 7 become a small input and maths
// port while the game setting PowerMode2003 is above 0.
#include <cmath>
#include <numbers>

#include "lcf/arith.hpp"
#include "runtime/config.hpp"
#include "runtime/input/input_state.hpp"
#include "runtime/input/virtual_keys.hpp"
#include "runtime/values/game_variables.hpp"

namespace corvalen::runtime {

namespace {

bool power_mode_on(const GameConfig& config) { return config.power_mode_2003.value > 0; }

bool held(const InputState& input, RawKey key) { return input.raw[InputState::index(key)] != 0; }

bool held_either(const InputState& input, RawKey left, RawKey right) { return held(input, left) || held(input, right); }

// Whether the key with the virtual-key code `code` (1..255) is held; the
// shift, control and alt codes count either side.
bool virtual_key_held(const InputState& input, std::int32_t code) {
  switch (code) {
    case 16: return held_either(input, RawKey::LSHIFT, RawKey::RSHIFT) || held(input, RawKey::SHIFT);
    case 17: return held_either(input, RawKey::LCTRL, RawKey::RCTRL) || held(input, RawKey::CTRL);
    case 18: return held_either(input, RawKey::LALT, RawKey::RALT) || held(input, RawKey::ALT);
    default: {
      const RawKey key = virtual_key_to_raw_key(static_cast<std::uint8_t>(code));
      return key != RawKey::NONE && held(input, key);
    }
  }
}

// The code of the first held key: shift, control, alt, then raw-key order.
std::int32_t first_held_virtual_key(const InputState& input) {
  for (const std::int32_t code : {16, 17, 18}) {
    if (virtual_key_held(input, code)) return code;
  }
  for (std::size_t key = 0; key < kRawKeyCount; ++key) {
    const std::uint8_t code = raw_key_to_virtual_key(static_cast<RawKey>(key));
    if (code != 0 && input.raw[key]) return code;
  }
  return 0;
}

// A result of the maths port: truncated toward zero, saturated to 32 bits
// (NaN gives 0).
std::int32_t to_int(double value) { return lcf::saturating_cast<std::int32_t>(value); }

void run_maths(GameVariables& variables) {
  const std::int32_t a = variables.get(5);
  const double radians = a * std::numbers::pi / 180.0;
  switch (variables.get(7)) {
    case 1:
      variables.set(6, to_int(std::sin(radians) * 1000000.0));
      variables.set(5, to_int(std::cos(radians) * 1000000.0));
      break;
    case 2: variables.set(6, to_int(std::tan(radians) * 1000000.0)); break;
    case 3: {
      // The root of a negative number is NaN, which gives 0.
      const float root = std::sqrt(static_cast<float>(a));
      const float whole = std::trunc(root);
      variables.set(5, to_int(whole));
      variables.set(6, to_int(double{root - whole} * 1000000.0));
      break;
    }
    case 4: {
      const std::int32_t b = variables.get(6);
      if (b == 0) break;
      const float quotient = static_cast<float>(a) / static_cast<float>(b);
      const float whole = std::trunc(quotient);
      variables.set(5, to_int(whole));
      variables.set(6, to_int(double{quotient - whole} * 1000000.0));
      break;
    }
    default: break;
  }
}

}  // namespace

bool apply_power_mode_boot(GameConfig& config, GameVariables& variables, bool save_exists) {
  if (!power_mode_on(config)) return false;
  if (config.new_game.accepts_values()) config.new_game.value = true;
  variables.set(1, save_exists ? 1 : 0);
  return true;
}

std::int32_t GameVariables::store_power_mode_input(std::int32_t id, const GameConfig& config,
                                                   const InputState& input, bool save_exists) {
  if (!power_mode_on(config)) return 0;
  switch (id) {
    case 1: {
      const std::int32_t written = get(1);
      const std::int32_t request = written == 254 ? 2 : written == 255 && save_exists ? 1 : 0;
      set(1, save_exists ? 1 : 0);
      return request;
    }
    case 3:
      set(2, input.mouse_x);
      set(3, input.mouse_y);
      return 0;
    case 4: {
      const std::int32_t code = get(4);
      if (code >= 1 && code <= 255) {
        if (!virtual_key_held(input, code)) set(4, 0);
      } else if (code > 255) {
        set(4, 0);
      } else if (code == 0) {
        set(4, first_held_virtual_key(input));
      }
      return 0;
    }
    case 7:
      if (size() >= 7) run_maths(*this);
      return 0;
    default: return 0;
  }
}

}  // namespace corvalen::runtime
