// Bridge operations: logical buttons, raw keys and the mouse as events read
// them; the game state handed to the battle interface; the wall clock.
#include <array>
#include <chrono>
#include <cstdint>
#include <optional>

#include "interpreter/state_bridge/game_state_bridge.hpp"
#include "runtime/input/clock.hpp"
#include "runtime/input/input_state.hpp"
#include "runtime/input/virtual_keys.hpp"

namespace corvalen::interpreter {
namespace {

using runtime::InputButton;
using runtime::RawKey;

// The logical button a key kind and sub-index of the event commands name;
// none for kinds past the buttons.
std::optional<InputButton> button_of_kind(std::uint8_t kind, std::uint8_t sub_index) {
  // The sub-index picks straight from this order, so kind 8 with sub-index 1 gives MINUS and with
  // 3 gives DIVIDE. From 4 up the size check fails and the answer is PERIOD, which keeps any
  // larger byte from reading past the table.
  constexpr std::array<InputButton, 4> kOperators = {InputButton::PLUS, InputButton::MINUS, InputButton::MULTIPLY,
                                                     InputButton::DIVIDE};
  switch (kind) {
    case 0: return InputButton::DOWN;
    case 1: return InputButton::LEFT;
    case 2: return InputButton::RIGHT;
    case 3: return InputButton::UP;
    case 7:
      // The digit is reached by adding the sub-index to N0, so N0 to N8 must keep consecutive
      // enumerator values. Sub-index 4 gives N0 + 4; 9 and everything above it give N9.
      return sub_index <= 8 ? static_cast<InputButton>(static_cast<std::uint8_t>(InputButton::N0) + sub_index)
                            : InputButton::N9;
    case 8: return sub_index < kOperators.size() ? kOperators[sub_index] : InputButton::PERIOD;
    case 9: return InputButton::MOUSE_LEFT;
    case 10: return InputButton::MOUSE_RIGHT;
    case 11: return InputButton::MOUSE_MIDDLE;
    case 12: return InputButton::SCROLL_DOWN;
    case 13: return InputButton::SCROLL_UP;
    default:
      // Kinds without a case of their own are taken as the enumerator's value itself. The bound
      // comes first because callers use the result to index per-button arrays such as `held`.
      if (kind >= runtime::kInputButtonCount) return std::nullopt;
      return static_cast<InputButton>(kind);
  }
}

// The raw keys of a key snapshot, in its order.
constexpr std::array<RawKey, 50> kSnapshotKeys = {
    RawKey::MOUSE_LEFT, RawKey::MOUSE_RIGHT, RawKey::MOUSE_MIDDLE, RawKey::BACKSPACE, RawKey::TAB,
    RawKey::RETURN,     RawKey::SHIFT,       RawKey::CTRL,         RawKey::ALT,       RawKey::ESCAPE,
    RawKey::SPACE,      RawKey::PGUP,        RawKey::PGDN,         RawKey::ENDS,      RawKey::HOME,
    RawKey::LEFT,       RawKey::UP,          RawKey::RIGHT,        RawKey::DOWN,      RawKey::INSERT,
    RawKey::DEL,        RawKey::N0,          RawKey::N1,           RawKey::N2,        RawKey::N3,
    RawKey::N4,         RawKey::N5,          RawKey::N6,           RawKey::N7,        RawKey::N8,
    RawKey::N9,         RawKey::A,           RawKey::B,            RawKey::C,         RawKey::D,
    RawKey::E,          RawKey::F,           RawKey::G,            RawKey::H,         RawKey::I,
    RawKey::J,          RawKey::K,           RawKey::L,            RawKey::M,         RawKey::N,
    RawKey::O,          RawKey::P,           RawKey::Q,            RawKey::R,         RawKey::S,
};
// key_states_snapshot walks both arrays with one index, so a key added to the table needs a
// snapshot of the same length.
static_assert(std::tuple_size_v<KeySnapshot> == kSnapshotKeys.size());

}  // namespace

// The polled flag is set only once the kind has named a button; an unknown kind answers false and
// leaves the input state untouched.
bool GameStateBridge::button_state(std::uint8_t kind, std::uint8_t sub_index) {
  const auto button = button_of_kind(kind, sub_index);
  if (!button) return false;
  state_.input.input_polled = true;
  return state_.input.is_triggered(*button);
}

bool GameStateBridge::is_button_held(std::uint8_t kind, std::uint8_t sub_index) {
  const auto button = button_of_kind(kind, sub_index);
  if (!button) return false;
  state_.input.input_polled = true;
  // Reads the held count instead of the trigger, so the answer stays true for as long as the count
  // is above zero.
  return state_.input.held[runtime::InputState::index(*button)] > 0;
}

bool GameStateBridge::abort_event_key_state() {
  state_.input.input_polled = true;
  return state_.input.is_triggered(InputButton::DEBUG_ABORT_EVENT);
}

// Only the triggers are zeroed. Held counts and raw keys stay, so is_button_held and raw_key_state
// answer the same before and after.
void GameStateBridge::clear_key_states() { state_.input.triggered.fill(0); }

Point GameStateBridge::mouse_position() { return {state_.input.mouse_x, state_.input.mouse_y}; }

KeySnapshot GameStateBridge::key_states_snapshot() {
  KeySnapshot snapshot{};
  for (std::size_t i = 0; i < kSnapshotKeys.size(); ++i) {
    // Entry i of the snapshot belongs to entry i of kSnapshotKeys, so reordering that table
    // changes what readers of the snapshot see. Unlike the button queries, this leaves
    // input_polled alone.
    snapshot[i] = state_.input.raw[runtime::InputState::index(kSnapshotKeys[i])];
  }
  return snapshot;
}

bool GameStateBridge::raw_key_state(std::int32_t virtual_key) {
  // The range is checked before the cast to a byte; otherwise 0x101 would wrap to 0x01 and be
  // answered as a different key.
  if (virtual_key < 0 || virtual_key > 0xFF) return false;
  const RawKey key = runtime::virtual_key_to_raw_key(static_cast<std::uint8_t>(virtual_key));
  // A code with no raw key maps to NONE, which is ruled out before the array is read.
  return key != RawKey::NONE && state_.input.raw[runtime::InputState::index(key)] != 0;
}

// Both accessors hand out the address of the bridge's own record, not a copy. A change made
// through the mutable one is seen by the bridge's later calls, for example a new
// pending_scene_action by has_scene_request.
const runtime::GameState* GameStateBridge::runtime_state() { return &record_; }
runtime::GameState* GameStateBridge::runtime_state_mut() { return &record_; }
runtime::KeyPatch& GameStateBridge::key_patch() { return state_.key_patch; }

std::optional<std::int64_t> GameStateBridge::wall_time() {
  // The time comes from the state's time source, and the cast to whole seconds drops the fraction:
  // 1.9 seconds counts as 1.
  return std::chrono::duration_cast<std::chrono::seconds>(state_.time_source().wall_now()).count();
}

}  // namespace corvalen::interpreter
