// The screen effects, the map's battle animations, music, sounds and
// movies. The picture commands have a file of their own.
#include "interpreter/commands/screen/screen_commands.hpp"

#include <algorithm>
#include <array>

#include "interpreter/bridge/battle_bridge.hpp"
#include "interpreter/bridge/runtime_bridge.hpp"
#include "interpreter/bridge/transition_kinds.hpp"
#include "interpreter/commands/durations.hpp"
#include "interpreter/core/interpreter.hpp"
#include "interpreter/patch/key_patch/key_patch_script.hpp"
#include "interpreter/patch/patch_hosts.hpp"
#include "lcf/map/event_command.hpp"
#include "lcf/map/music.hpp"
#include "lcf/text/unicode.hpp"

namespace corvalen::interpreter {

namespace {

// The saved transition kinds the editor's default choice (-1) stands for.
constexpr std::uint32_t kMapEraseTransition = 0;
constexpr std::uint32_t kMapShowTransition = 1;
constexpr std::int32_t kDefaultTransitionChoice = -1;

// Types from here on pass only with the 2003 commands; cmd_weather_effects turns them into type 0
// otherwise.
constexpr std::int32_t kFirstRpg2k3Weather = 3;
constexpr std::int32_t kStrongestWeather = 2;

constexpr std::int32_t kSlowestPan = 1;
constexpr std::int32_t kFastestPan = 6;
// Pan types: lock, unlock, pan by a distance, back to the player, then
// Maniac's four pans to a position.
constexpr std::int32_t kPanBy = 2;
constexpr std::int32_t kPanBack = 3;
constexpr std::int32_t kFirstPanTo = 4;
constexpr std::int32_t kLastPanTo = 7;
// A pan needs all six parameters to count as Maniac's form, because pan_to reads up to p5 without
// a size check of its own.
constexpr std::size_t kManiacPanParameters = 6;

// Where the 2003 flash and shake keep their mode.
constexpr std::size_t kFlashModeAt = 6;
constexpr std::size_t kShakeModeAt = 4;

// The parameter counts from which Maniac reads the values and the name of
// a music or sound through the modes of its mode word.
constexpr std::size_t kManiacBgmValues = 5;
constexpr std::size_t kManiacBgmName = 6;
constexpr std::size_t kManiacSoundValues = 4;
constexpr std::size_t kManiacSoundName = 5;

constexpr std::string_view kKeyPatchScriptSuffix = ".script";

bool rpg2k3_commands_on(const Interpreter& interpreter, RuntimeBridge& bridge) {
  return interpreter.feature_enabled(bridge, PatchFeature::Rpg2k3Commands);
}

// Any choice but -1 is translated by transition_kind. For -1, `erase` picks which of the two saved
// transitions the bridge is asked for.
std::int32_t transition_of(RuntimeBridge& bridge, bool erase, std::int32_t choice) {
  if (choice == kDefaultTransitionChoice) {
    return bridge.screen_transition(erase ? kMapEraseTransition : kMapShowTransition);
  }
  return transition_kind(erase, choice);
}

enum class EffectMode : std::uint8_t { Once, Repeat, Stop, None };

// A flash's or shake's mode: with the 2003 commands, the parameter at
// `mode_at` when the command holds it (0 once, 1 repeating, 2 stop, any
// other nothing); else once.
EffectMode effect_mode(const Interpreter& interpreter, const lcf::EventCommandView& command, RuntimeBridge& bridge,
                       std::size_t mode_at) {
  // The size test comes first, so a short command gives Once and the switch below can index
  // `mode_at` directly.
  if (command.parameters.size() <= mode_at || !rpg2k3_commands_on(interpreter, bridge)) return EffectMode::Once;
  switch (command.parameters[mode_at]) {
    case 0: return EffectMode::Once;
    case 1: return EffectMode::Repeat;
    case 2: return EffectMode::Stop;
    default: return EffectMode::None;
  }
}

// Reads p0 to p5 unchecked, so the command must hold at least six parameters. The wait is set only
// when p5 is not 0, and it has its own tenths conversion, separate from the flash's length.
void flash_once(Interpreter& interpreter, const lcf::EventCommandView& command, RuntimeBridge& bridge) {
  const auto& p = command.parameters;
  bridge.flash_screen(p[0], p[1], p[2], p[3], frames_of_tenths(p[4]));
  if (p[5] != 0) interpreter.wait_time = wait_frames_of_tenths(p[4]);
}

void shake_once(Interpreter& interpreter, const lcf::EventCommandView& command, RuntimeBridge& bridge) {
  const auto& p = command.parameters;
  // A length of 0 or less ends the running shake instead of starting one. It returns before the
  // wait is looked at, so p3 has no effect then.
  if (p[2] <= 0) {
    bridge.stop_shake();
    return;
  }
  const auto frames = frames_of_tenths(p[2]);
  bridge.shake_screen(p[0], p[1], frames);
  // The shake and its wait share one frame count; the zero length that would need a special wait
  // has already returned.
  if (p[3] != 0) interpreter.wait_time = frames;
}

std::uint32_t pan_speed(std::int32_t speed) {
  return static_cast<std::uint32_t>(std::clamp(speed, kSlowestPan, kFastestPan));
}

// Maniac's pans to a position: x, y and speed read through the modes of
// p1; p4's bits 1 and 2 place the target for types 6 and 7.
void pan_to(Interpreter& interpreter, const lcf::EventCommandView& command, RuntimeBridge& bridge) {
  const auto& p = command.parameters;
  const auto type = p[0];
  // Fields 0, 1 and 2 of p1 are the modes of x, y and speed. The speed comes from p5, because p4
  // is the flag word.
  const auto x = interpreter.read_packed_operand(bridge, p[1], 0, p[2]);
  const auto y = interpreter.read_packed_operand(bridge, p[1], 1, p[3]);
  const auto speed = interpreter.read_packed_operand(bridge, p[1], 2, p[5]);
  // Types 5 and 7 pass 1 here, types 4 and 6 pass 0. Type 7 with p4 = 2 therefore sends 1, then 1
  // and 0 for the two options; type 4 sends 0, 0 and 1 whatever p4 holds.
  const std::int32_t counts_frames = (type == 5 || type == 7) ? 1 : 0;
  const bool placed_by_flags = type >= 6;
  const std::int32_t first_option = placed_by_flags ? (p[4] >> 1) & 1 : 0;
  const std::int32_t second_option = placed_by_flags ? (p[4] >> 2) & 1 : 1;
  // The speed is handed over as read. It does not go through pan_speed, so the range 1 to 6 is not
  // applied to these pans.
  bridge.pan_screen_to({x, y, speed, counts_frames, first_option, second_option});
}

// True when the key patch took the sound.
bool key_patch_took(Interpreter& interpreter, const lcf::Sound& sound, RuntimeBridge& bridge) {
  // A sound is offered only when the patch is on and its name has the script suffix; otherwise the
  // host is not even built and the caller plays the sound.
  if (!interpreter.feature_enabled(bridge, PatchFeature::KeyPatch) || !names_key_patch_script(sound.name)) return false;
  BridgeKeyPatchHost host(bridge);
  return handle_key_patch_sound(bridge.key_patch(), sound, host);
}

}  // namespace

// Lowering the name first lets "Keys.SCRIPT" match. Only the end counts, so "keys.script.wav" does
// not.
bool names_key_patch_script(std::string_view name) {
  return lcf::ascii_lower(name).ends_with(kKeyPatchScriptSuffix);
}

// Returning false while a message is open holds the command back, so the erase happens only after
// the message has closed.
CORVALEN_COMMAND_HANDLER(cmd_erase_screen) {
  if (bridge.is_message_active()) return false;
  const auto pending = bridge.pending_scene_type();
  // With a battle or game over about to open, or the battle flag set, the command counts as done
  // and no erase is requested.
  if (pending == runtime::SceneType::Battle || pending == runtime::SceneType::GameOver || battle.battle_flag()) {
    return true;
  }
  interpreter.request = requests::EraseScreen{transition_of(bridge, true, command.parameters[0])};
  return true;
}

CORVALEN_COMMAND_HANDLER(cmd_show_screen) {
  if (bridge.is_message_active()) return false;
  // Unlike the erase, this looks only at the battle flag and not at a pending scene.
  if (battle.battle_flag()) return true;
  interpreter.request = requests::ShowScreen{transition_of(bridge, false, command.parameters[0])};
  return true;
}

CORVALEN_COMMAND_HANDLER(cmd_tint_screen) {
  (void)battle;
  const auto& p = command.parameters;
  bridge.tint_screen(p[0], p[1], p[2], p[3], frames_of_tenths(p[4]));
  // The tint runs for p4 tenths in any case; p5 only decides whether the interpreter waits for it.
  if (p[5] != 0) interpreter.wait_time = wait_frames_of_tenths(p[4]);
  return true;
}

CORVALEN_COMMAND_HANDLER(cmd_flash_screen) {
  (void)battle;
  const auto& p = command.parameters;
  // The mode is the seventh parameter, so a flash command with only six is played once.
  switch (effect_mode(interpreter, command, bridge, kFlashModeAt)) {
    case EffectMode::Once: flash_once(interpreter, command, bridge); break;
    // A repeating flash never waits.
    case EffectMode::Repeat: bridge.flash_screen_repeat(p[0], p[1], p[2], p[3], frames_of_tenths(p[4])); break;
    case EffectMode::Stop: bridge.stop_flash(); break;
    case EffectMode::None: break;
  }
  return true;
}

CORVALEN_COMMAND_HANDLER(cmd_shake_screen) {
  (void)battle;
  const auto& p = command.parameters;
  switch (effect_mode(interpreter, command, bridge, kShakeModeAt)) {
    case EffectMode::Once: shake_once(interpreter, command, bridge); break;
    // A repeating shake takes only the first two values. The length in p2 and the wait flag in p3
    // are ignored, so it goes on without holding the interpreter.
    case EffectMode::Repeat: bridge.shake_screen_repeat(p[0], p[1]); break;
    case EffectMode::Stop: bridge.stop_shake(); break;
    case EffectMode::None: break;
  }
  return true;
}

CORVALEN_COMMAND_HANDLER(cmd_pan_screen) {
  (void)battle;
  const auto& p = command.parameters;
  const auto type = p[0];
  switch (type) {
    case 0: bridge.lock_pan(); break;
    case 1: bridge.unlock_pan(); break;
    case kPanBy: bridge.pan_screen(p[1], p[2], pan_speed(p[3])); break;
    // The speed stays at p3 as in a pan by a distance, although p1 and p2 are not used here.
    case kPanBack: bridge.reset_pan(pan_speed(p[3])); break;
    default: break;
  }
  // Maniac's form: p4 is a flag word whose bit 0 is the wait, for every type.
  const bool maniac_form = p.size() >= kManiacPanParameters && interpreter.feature_enabled(bridge, PatchFeature::Maniac);
  // This must come before the wait below, which asks the bridge for its frames once the new pan
  // has been handed over.
  if (maniac_form && type >= kFirstPanTo && type <= kLastPanTo) pan_to(interpreter, command, bridge);
  // Outside Maniac's form only types 2 and 3 can wait, and any nonzero p4 makes them. In Maniac's
  // form p4 = 2 does not wait, since bit 0 is clear, while p4 = 1 waits even for a lock.
  const bool waits = maniac_form ? (p[4] & 1) != 0 : (type == kPanBy || type == kPanBack) && p[4] != 0;
  if (waits) interpreter.wait_time = bridge.pan_wait_frames();
  return true;
}

CORVALEN_COMMAND_HANDLER(cmd_weather_effects) {
  (void)battle;
  const auto& p = command.parameters;
  // A 2003 weather type without the 2003 commands becomes type 0 rather than being skipped, so the
  // weather is still set. The strength is capped only from above: 5 becomes 2, but a negative one
  // passes unchanged.
  const auto type = (p[0] < kFirstRpg2k3Weather || rpg2k3_commands_on(interpreter, bridge)) ? p[0] : 0;
  bridge.set_weather(static_cast<std::uint32_t>(type), std::min(p[1], kStrongestWeather));
  return true;
}

CORVALEN_COMMAND_HANDLER(cmd_show_battle_animation) {
  (void)battle;
  const auto& p = command.parameters;
  // The target may be given relative to the running event, so it is resolved first. If that fails,
  // or the character does not exist, the command ends with neither animation nor wait.
  const auto target = interpreter.resolve_this_event(bridge, p[1]);
  if (!target || !bridge.character_exists(static_cast<std::uint32_t>(*target))) return true;
  const auto frames = bridge.show_battle_animation(static_cast<std::uint32_t>(p[0]), *target, p[3] > 0);
  if (p[2] > 0) interpreter.wait_time = frames;
  return true;
}

CORVALEN_COMMAND_HANDLER(cmd_play_bgm) {
  (void)battle;
  const auto& p = command.parameters;
  // The plain parameters are the starting values; Maniac's modes below replace them only when the
  // command is long enough to hold them.
  lcf::Music music{.name = std::string(command.string), .fadein = p[0], .volume = p[1], .tempo = p[2], .balance = p[3]};
  if (interpreter.feature_enabled(bridge, PatchFeature::Maniac)) {
    // The name's mode is the lowest four bits of p4, which is why the values' fields start at 1.
    // With p4 = 16 the name has mode 0 and the fade-in mode 1. A command of five parameters has
    // modes for the values but keeps its own name.
    if (p.size() >= kManiacBgmName) music.name = bridge.resolve_string_operand(command.string, p[4] & 15, p[5]);
    if (p.size() >= kManiacBgmValues) {
      music.fadein = interpreter.read_packed_operand(bridge, p[4], 1, p[0]);
      music.volume = interpreter.read_packed_operand(bridge, p[4], 2, p[1]);
      music.tempo = interpreter.read_packed_operand(bridge, p[4], 3, p[2]);
      music.balance = interpreter.read_packed_operand(bridge, p[4], 4, p[3]);
    }
  }
  bridge.play_bgm(std::move(music));
  return true;
}

CORVALEN_COMMAND_HANDLER(cmd_play_sound) {
  (void)battle;
  const auto& p = command.parameters;
  lcf::Sound sound{.name = std::string(command.string), .volume = p[0], .tempo = p[1], .balance = p[2]};
  if (interpreter.feature_enabled(bridge, PatchFeature::Maniac)) {
    // A sound has no fade-in, so everything sits one place earlier than for music: the mode word
    // is p3, the name operand p4, and the volume uses field 1.
    if (p.size() >= kManiacSoundName) sound.name = bridge.resolve_string_operand(command.string, p[3] & 15, p[4]);
    if (p.size() >= kManiacSoundValues) {
      sound.volume = interpreter.read_packed_operand(bridge, p[3], 1, p[0]);
      sound.tempo = interpreter.read_packed_operand(bridge, p[3], 2, p[1]);
      sound.balance = interpreter.read_packed_operand(bridge, p[3], 3, p[2]);
    }
  }
  // The key patch is asked after the name is resolved, so a name from a Maniac operand can reach
  // it too. It must be asked before the move, and a sound it takes is not played.
  if (!key_patch_took(interpreter, sound, bridge)) bridge.play_sound(std::move(sound));
  return true;
}

CORVALEN_COMMAND_HANDLER(cmd_play_movie) {
  (void)battle;
  if (bridge.is_message_active()) return false;
  const auto& p = command.parameters;
  // Both coordinates share the single mode in p0, so they are read the same way.
  const auto x = interpreter.read_operand(bridge, p[0], p[1]);
  const auto y = interpreter.read_operand(bridge, p[0], p[2]);
  bridge.play_movie(command.string, x, y, p[3], p[4]);
  return true;
}

}  // namespace corvalen::interpreter
