// The key-input wait in the save file's fields. A save keeps one field per
// key, and which key a field stands for differs between RPG Maker 2000 and
// RPG Maker 2003 games; with Maniac on, a 2003 game also keeps the Maniac
// keys as the value 2 in the fields of related keys.
#include <array>
#include <cstdint>
#include <span>

#include "interpreter/core/interpreter.hpp"

namespace corvalen::interpreter {

namespace {

using State = lcf::SaveEventExecState;
using StateMember = std::int32_t State::*;

constexpr std::uint16_t kDown = 0x01;
constexpr std::uint16_t kLeft = 0x02;
constexpr std::uint16_t kRight = 0x04;
constexpr std::uint16_t kUp = 0x08;
constexpr std::uint16_t kDirections = kDown | kLeft | kRight | kUp;
constexpr std::uint16_t kDecision = 0x10;
constexpr std::uint16_t kCancel = 0x20;
constexpr std::uint16_t kShift = 0x40;
constexpr std::uint16_t kNumbers = 0x80;
constexpr std::uint16_t kSymbols = 0x100;

// The field of one key, set to 1 when the key is in the mask.
struct KeyField {
  std::uint16_t bit;
  StateMember field;
};

constexpr std::array<KeyField, 7> k2000Keys = {{
    {kDown, &State::keyinput_2kdown_2k3operators},
    {kLeft, &State::keyinput_2kleft_2k3shift},
    {kRight, &State::keyinput_2kright},
    {kUp, &State::keyinput_2kup},
    {kDecision, &State::keyinput_decision},
    {kCancel, &State::keyinput_cancel},
    {kShift, &State::keyinput_2kshift_2k3numbers},
}};

constexpr std::array<KeyField, 9> k2003Keys = {{
    {kDown, &State::keyinput_2k3down},
    {kLeft, &State::keyinput_2k3left},
    {kRight, &State::keyinput_2k3right},
    {kUp, &State::keyinput_2k3up},
    {kDecision, &State::keyinput_decision},
    {kCancel, &State::keyinput_cancel},
    {kShift, &State::keyinput_2kleft_2k3shift},
    {kNumbers, &State::keyinput_2kshift_2k3numbers},
    {kSymbols, &State::keyinput_2kdown_2k3operators},
}};

// The Maniac keys (mouse buttons and wheel) of a 2003 game: bit 1 of a field.
constexpr std::int32_t kManiacValue = 2;
constexpr std::array<KeyField, 5> kManiacKeys = {{
    {0x200, &State::keyinput_decision},
    {0x400, &State::keyinput_cancel},
    {0x800, &State::keyinput_2kleft_2k3shift},
    {0x1000, &State::keyinput_2k3down},
    {0x2000, &State::keyinput_2k3up},
}};

// Every i32 field of the key-input wait, the time variable included.
constexpr std::array<StateMember, 12> kAllKeyFields = {
    &State::keyinput_decision,
    &State::keyinput_cancel,
    &State::keyinput_2kshift_2k3numbers,
    &State::keyinput_2kdown_2k3operators,
    &State::keyinput_2kleft_2k3shift,
    &State::keyinput_2kright,
    &State::keyinput_2kup,
    &State::keyinput_time_variable,
    &State::keyinput_2k3down,
    &State::keyinput_2k3left,
    &State::keyinput_2k3right,
    &State::keyinput_2k3up,
};

std::span<const KeyField> keys_of(bool is_2003) {
  if (is_2003) return k2003Keys;
  return k2000Keys;
}

}  // namespace

void Interpreter::pack_key_input(const KeyInputConfig& config, lcf::SaveEventExecState& state, bool is_2003,
                                 bool maniac) {
  for (const StateMember field : kAllKeyFields) state.*field = 0;
  state.keyinput_wait = config.wait;
  state.keyinput_variable = static_cast<std::uint8_t>(config.variable);
  state.keyinput_time_variable = config.time_variable;
  state.keyinput_timed = config.timed;
  const auto mask = config.key_mask;
  state.keyinput_all_directions = (mask & kDirections) == kDirections;
  for (const auto& key : keys_of(is_2003)) {
    if (state.keyinput_all_directions && (key.bit & kDirections) != 0) continue;
    if ((mask & key.bit) != 0) state.*key.field = 1;
  }
  if (!is_2003 || !maniac) return;
  for (const auto& key : kManiacKeys) {
    if ((mask & key.bit) != 0) state.*key.field |= kManiacValue;
  }
}

KeyInputConfig Interpreter::unpack_key_input(const lcf::SaveEventExecState& state, bool is_2003, bool maniac) {
  const auto is_set = [maniac](std::int32_t value) { return maniac ? (value & 1) != 0 : value != 0; };
  std::uint16_t mask = state.keyinput_all_directions ? kDirections : 0;
  for (const auto& key : keys_of(is_2003)) {
    if (state.keyinput_all_directions && (key.bit & kDirections) != 0) continue;
    if (is_set(state.*key.field)) mask |= key.bit;
  }
  if (is_2003 && maniac) {
    for (const auto& key : kManiacKeys) {
      if ((state.*key.field & kManiacValue) != 0) mask |= key.bit;
    }
  }
  KeyInputConfig config;
  config.variable = state.keyinput_variable;
  config.time_variable = state.keyinput_time_variable;
  config.key_mask = mask;
  config.wait = state.keyinput_wait;
  config.timed = state.keyinput_timed;
  return config;
}

}  // namespace corvalen::interpreter
