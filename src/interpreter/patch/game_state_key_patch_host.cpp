// The key patch over the running game: keys and the mouse as this frame's
// input update left them, the music position of the audio service.
#include <array>
#include <cstddef>

#include "audio/service/audio_service.hpp"
#include "interpreter/patch/patch_hosts.hpp"
#include "runtime/input/input_keys.hpp"
#include "runtime/state/game_state.hpp"

namespace corvalen::interpreter {

namespace {

using runtime::InputState;
using runtime::RawKey;

// By key-patch code.
constexpr std::array<RawKey, 59> kKeyPatchKeys = {
    // 0-3
    RawKey::LEFT, RawKey::RIGHT, RawKey::UP, RawKey::DOWN,
    // 4-29
    RawKey::A, RawKey::B, RawKey::C, RawKey::D, RawKey::E, RawKey::F, RawKey::G, RawKey::H, RawKey::I,
    RawKey::J, RawKey::K, RawKey::L, RawKey::M, RawKey::N, RawKey::O, RawKey::P, RawKey::Q, RawKey::R,
    RawKey::S, RawKey::T, RawKey::U, RawKey::V, RawKey::W, RawKey::X, RawKey::Y, RawKey::Z,
    // 30-39
    RawKey::N0, RawKey::N1, RawKey::N2, RawKey::N3, RawKey::N4, RawKey::N5, RawKey::N6, RawKey::N7, RawKey::N8,
    RawKey::N9,
    // 40-47
    RawKey::PERIOD, RawKey::TAB, RawKey::DEL, RawKey::ENDS, RawKey::PGDN, RawKey::PGUP, RawKey::HOME, RawKey::INSERT,
    // 48-53
    RawKey::ESCAPE, RawKey::RETURN, RawKey::SPACE, RawKey::BACKSPACE, RawKey::CTRL, RawKey::ALT,
    // 54-58
    RawKey::CAPS_LOCK, RawKey::NUM_LOCK, RawKey::SCROLL_LOCK, RawKey::LSHIFT, RawKey::RSHIFT,
};

// The flag of the code's key in one of the input's raw-key tables; a code
// that names no key is never set.
bool key_flag(const runtime::RawKeyFlags& flags, std::int32_t code) {
  const auto key = key_patch_raw_key(code);
  return key && flags[InputState::index(*key)] != 0;
}

}  // namespace

std::optional<RawKey> key_patch_raw_key(std::int32_t code) {
  const auto low_byte = static_cast<std::size_t>(static_cast<std::uint32_t>(code) & 0xFFu);
  if (low_byte >= kKeyPatchKeys.size()) return std::nullopt;
  return kKeyPatchKeys[low_byte];
}

const vfs::GameFileSystem& GameStateKeyPatchHost::filesystem() { return state_.file_system; }
std::int32_t GameStateKeyPatchHost::saves_script_value() { return 0; }
std::int32_t GameStateKeyPatchHost::bgm_midi_ticks() { return state_.audio->bgm_ticks(); }
bool GameStateKeyPatchHost::key_triggered(std::int32_t code) { return key_flag(state_.input.raw_triggered, code); }
bool GameStateKeyPatchHost::key_released(std::int32_t code) { return key_flag(state_.input.raw_released, code); }
bool GameStateKeyPatchHost::key_pressed(std::int32_t code) { return key_flag(state_.input.raw, code); }

// A code that names no key (255 among them) excludes nothing.
bool GameStateKeyPatchHost::any_other_key_pressed(std::int32_t code) {
  const auto excluded = key_patch_raw_key(code);
  const auto& held = state_.input.raw;
  for (std::size_t key = 0; key < held.size(); ++key) {
    if (held[key] != 0 && (!excluded || key != InputState::index(*excluded))) return true;
  }
  return false;
}

std::pair<std::int32_t, std::int32_t> GameStateKeyPatchHost::mouse_position() {
  return {state_.input.mouse_x, state_.input.mouse_y};
}

bool GameStateKeyPatchHost::mouse_left_pressed() { return state_.input.raw[InputState::index(RawKey::MOUSE_LEFT)] != 0; }
bool GameStateKeyPatchHost::mouse_right_pressed() { return state_.input.raw[InputState::index(RawKey::MOUSE_RIGHT)] != 0; }

// The per-frame key patch only reads input: its key and mouse set-up, exit
// and log requests are ignored.
void GameStateKeyPatchHost::set_key_support(bool) {}
void GameStateKeyPatchHost::exit_game() {}
void GameStateKeyPatchHost::set_mouse_as_return(std::int32_t) {}
void GameStateKeyPatchHost::set_mouse_wheel_as_keys(std::int32_t) {}
void GameStateKeyPatchHost::log_info(std::string_view) {}
void GameStateKeyPatchHost::log_warn(std::string_view) {}

}  // namespace corvalen::interpreter
