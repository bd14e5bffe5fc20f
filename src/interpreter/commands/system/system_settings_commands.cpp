// The game's system settings: system music and sounds, the system
// graphic, vehicle graphics and the screen transitions.
#include <array>
#include <cstddef>
#include <string>

#include "interpreter/bridge/runtime_bridge.hpp"
#include "interpreter/commands/system/system_commands.hpp"
#include "interpreter/core/interpreter.hpp"
#include "lcf/map/event_command.hpp"
#include "lcf/map/music.hpp"

namespace corvalen::interpreter {

namespace {

// With Maniac, the mode word names the string operand of the file name in
// its field 0 (read with the value after it) and the operand types of the
// numbers in its fields 1 on.
struct ManiacOperands {
  const Interpreter& interpreter;
  const lcf::EventCommandView& command;
  RuntimeBridge& bridge;
  std::size_t mode_word_index;
  bool maniac;

  bool has(std::size_t count) const { return maniac && command.parameters.size() >= count; }
  std::int32_t mode_word() const { return command.parameters[mode_word_index]; }

  std::string name() const {
    if (!has(mode_word_index + 2)) return std::string(command.string);
    return bridge.resolve_string_operand(command.string, Interpreter::packed_mode(mode_word(), 0),
                                         command.parameters[mode_word_index + 1]);
  }
  // Parameter `index`, through field `field` of the mode word.
  std::int32_t number(std::size_t index, std::int32_t field) const {
    const std::int32_t value = command.parameters[index];
    if (!has(mode_word_index + 1)) return value;
    return interpreter.read_packed_operand(bridge, mode_word(), field, value);
  }
};

ManiacOperands maniac_operands(const Interpreter& interpreter, const lcf::EventCommandView& command, RuntimeBridge& bridge,
                               std::size_t mode_word_index) {
  return {interpreter, command, bridge, mode_word_index, interpreter.feature_enabled(bridge, PatchFeature::Maniac)};
}

// A system music or sound record from a command whose p0 says which one:
// the file name, then the record's numbers from p1 on, each read through
// the mode word's field of the same index; the mode word follows them.
template <typename Record, std::size_t N>
Record read_system_record(const Interpreter& interpreter, const lcf::EventCommandView& command, RuntimeBridge& bridge,
                          const std::array<std::int32_t Record::*, N>& numbers) {
  const auto operands = maniac_operands(interpreter, command, bridge, N + 1);
  Record record;
  record.name = operands.name();
  for (std::size_t i = 0; i < N; ++i) record.*numbers[i] = operands.number(i + 1, static_cast<std::int32_t>(i + 1));
  return record;
}

}  // namespace

// p0 which music, p1 fade-in, p2 volume, p3 tempo, p4 balance; Maniac p5
// and p6.
bool cmd_change_system_bgm(Interpreter& interpreter, const lcf::EventCommandView& command, RuntimeBridge& bridge,
                           BattleBridge&) {
  constexpr std::array kNumbers = {&lcf::Music::fadein, &lcf::Music::volume, &lcf::Music::tempo, &lcf::Music::balance};
  bridge.set_system_bgm(static_cast<std::uint32_t>(command.parameters[0]),
                        read_system_record(interpreter, command, bridge, kNumbers));
  return true;
}

// p0 which sound, p1 volume, p2 tempo, p3 balance; Maniac p4 and p5.
bool cmd_change_system_sfx(Interpreter& interpreter, const lcf::EventCommandView& command, RuntimeBridge& bridge,
                           BattleBridge&) {
  constexpr std::array kNumbers = {&lcf::Sound::volume, &lcf::Sound::tempo, &lcf::Sound::balance};
  bridge.set_system_se(static_cast<std::uint32_t>(command.parameters[0]),
                       read_system_record(interpreter, command, bridge, kNumbers));
  return true;
}

// p0 the stretch option, p1 the font option; Maniac p2 and p3.
bool cmd_change_system_graphics(Interpreter& interpreter, const lcf::EventCommandView& command, RuntimeBridge& bridge,
                                BattleBridge&) {
  const auto& p = command.parameters;
  bridge.set_system_graphic(maniac_operands(interpreter, command, bridge, 2).name(), static_cast<std::uint32_t>(p[0]),
                            p[1]);
  return true;
}

bool cmd_change_vehicle_graphic(Interpreter&, const lcf::EventCommandView& command, RuntimeBridge& bridge, BattleBridge&) {
  const auto& p = command.parameters;
  // 0 boat, 1 ship, 2 airship.
  const auto vehicle = static_cast<std::uint32_t>(p[0]);
  if (vehicle < 3) bridge.set_vehicle_graphic(vehicle, std::string(command.string), p[1]);
  return true;
}

bool cmd_change_screen_transitions(Interpreter&, const lcf::EventCommandView& command, RuntimeBridge& bridge,
                                   BattleBridge&) {
  const auto& p = command.parameters;
  bridge.set_screen_transition(static_cast<std::uint32_t>(p[0]), p[1]);
  return true;
}

}  // namespace corvalen::interpreter
