/*
 * Turns the name of a played sound into a list of commands and carries them out on the key-patch
 * state and its host. A script file is parsed once: read_script flattens its chain of sections
 * into distinct commands plus a run list of indices, which is cached by path. Running looks each
 * command's action up in kActions and calls that row's function. The state carries settings from
 * one command to later ones and to later scripts, so mouse support has to be enabled before the
 * mouse commands that test it.
 */
#include "interpreter/patch/key_patch/key_patch_script.hpp"

#include <fmt/format.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "interpreter/patch/dynrpg/call_parser.hpp"
#include "interpreter/patch/key_patch/key_patch_names.hpp"
#include "lcf/limits.hpp"
#include "lcf/map/music.hpp"
#include "lcf/text/ini.hpp"
#include "lcf/text/unicode.hpp"
#include "vfs/discovery/game_fs.hpp"
#include "vfs/fs/stream.hpp"

namespace corvalen::interpreter {

namespace {

using runtime::KeyPatch;
using runtime::KeyPatchCommand;
using runtime::KeyPatchHost;

// Kept in lower case because it is compared with the lower-cased sound name.
constexpr std::string_view kSavesScript = "saves.script";
constexpr std::string_view kFirstSection = "execute";
// The first section and at most 9,999 followed "next" links.
constexpr std::size_t kMaxSections = 10000;

// A number as scripts write it: an optional sign and the leading digits,
// saturating to the i32 range; 0 without digits.
std::int32_t number(std::string_view text) { return read_dynrpg_int_leniently(text); }

// Any text but "true" counts as false, so "1" or "yes" switches an option off.
bool is_true(std::string_view text) { return lcf::ascii_lower(text) == "true"; }

// Appends to one of the registration lists unless it is full; the first
// refusal is reported, later ones are not.
template <typename Entry>
void register_entry(KeyPatch& state, std::vector<Entry>& list, Entry entry, KeyPatchHost& host) {
  // The limit holds for each list on its own, but the warning flag is shared, so a second list
  // filling up later stays silent.
  if (list.size() < limits::kMaxKeyPatchEvents) {
    list.push_back(std::move(entry));
    return;
  }
  if (state.lists_full_warned) return;
  state.lists_full_warned = true;
  host.log_warn(fmt::format("Ineluki: key events, key-up events and cheats keep at most {} each; more are ignored",
                            limits::kMaxKeyPatchEvents));
}

// The mode a name stands for (its index in `names`); any other text warns
// and gives 0.
template <std::size_t N>
std::int32_t mode_of(std::string_view text, const std::array<std::string_view, N>& names, std::string_view command,
                     KeyPatchHost& host) {
  // `names` must be in lower case for this to match. With none, left, right, both, the text "Both"
  // gives 3, while "middle" warns and gives 0, the same as "none".
  const std::string lowered = lcf::ascii_lower(text);
  for (std::size_t mode = 0; mode < N; ++mode) {
    if (names[mode] == lowered) return static_cast<std::int32_t>(mode);
  }
  host.log_warn(fmt::format("Ineluki: Invalid value for {}", command));
  return 0;
}

void register_key(KeyPatch& state, std::vector<runtime::KeyPatchEvent>& list, const KeyPatchCommand& c,
                  KeyPatchHost& host) {
  // The entry takes the value first and the key code second, the reverse of the script's order. A
  // key name missing from the table registers nothing and gives no warning.
  if (const auto code = key_patch_key_code(c.p1)) register_entry(state, list, {number(c.p2), *code}, host);
}

void run_program(const KeyPatchCommand& c, KeyPatchHost& host) {
  // Only the beginning is compared, so arguments may follow the program name; case matters here,
  // unlike in action names. A command starting with "SaveCount.dat" is accepted without effect or
  // warning.
  if (c.p1.starts_with("exitgame") || c.p1.starts_with("taskkill")) {
    host.exit_game();
  } else if (!c.p1.starts_with("SaveCount.dat")) {
    host.log_warn(fmt::format("Ineluki ExecProgram {}: Not supported", c.p1));
  }
}

// "clear" empties the output and leaves the mode alone; an unlisted word changes nothing.
void set_midi_tick_function(KeyPatch& state, std::string_view mode) {
  const std::string lowered = lcf::ascii_lower(mode);
  if (lowered == "output") {
    state.output_mode = true;
  } else if (lowered == "original") {
    state.output_mode = false;
  } else if (lowered == "clear") {
    state.output.clear();
  }
}

void push_mouse_position(KeyPatch& state, KeyPatchHost& host) {
  // Left counts 1 and right 2, so the sum tells all four states apart: 0 none, 1 left, 2 right, 3
  // both.
  const std::int32_t buttons = (host.mouse_left_pressed() ? 1 : 0) + (host.mouse_right_pressed() ? 2 : 0);
  const auto [x, y] = host.mouse_position();
  // Each call pushes four values in this fixed order. With both buttons held at x 10, y 20 and
  // mouse id 7, they are 3, 20, 10, 7.
  state.push_output(buttons);
  state.push_output(y);
  state.push_output(x);
  state.push_output(state.mouse_id);
}

// Carries out one command; false ends the run (a mouse command while
// mouse support is off).
using Action = bool (*)(KeyPatch&, const KeyPatchCommand&, KeyPatchHost&);

// One supported action: the INI keys to read and the function to run. The position of a key in
// `keys` decides which of p1 to p3 the function finds it in.
struct ActionRow {
  std::string_view name;
  // The keys read into p1, p2 and p3; empty for none.
  std::array<std::string_view, 3> keys;
  Action run;
};

// Names must be lower case, because find_action compares them with an already lowered action. A
// function returns false only to stop the whole run, so actions that are merely unsupported warn
// and return true.
const std::array<ActionRow, 14> kActions = {{
    {"addoutput", {"value"},
     [](KeyPatch& s, const KeyPatchCommand& c, KeyPatchHost&) {
       s.push_output(number(c.p1));
       return true;
     }},
    {"writetolog", {"text"},
     [](KeyPatch&, const KeyPatchCommand& c, KeyPatchHost& h) {
       h.log_info(c.p1);
       return true;
     }},
    {"mcicommand", {"command"},
     [](KeyPatch&, const KeyPatchCommand& c, KeyPatchHost& h) {
       h.log_warn(fmt::format("Ineluki MciProgram {}: Not supported", c.p1));
       return true;
     }},
    {"execprogram", {"command"},
     [](KeyPatch&, const KeyPatchCommand& c, KeyPatchHost& h) {
       run_program(c, h);
       return true;
     }},
    {"setdebuglevel", {"level"}, [](KeyPatch&, const KeyPatchCommand&, KeyPatchHost&) { return true; }},
    {"miditickfunction", {"command"},
     [](KeyPatch& s, const KeyPatchCommand& c, KeyPatchHost&) {
       set_midi_tick_function(s, c.p1);
       return true;
     }},
    {"enablekeysupport", {"enable"},
     [](KeyPatch& s, const KeyPatchCommand& c, KeyPatchHost& h) {
       // The flag is kept in the state and also passed to the host, so both have to change
       // together.
       s.key_support = is_true(c.p1);
       h.set_key_support(s.key_support);
       return true;
     }},
    {"getmouseposition", {},
     [](KeyPatch& s, const KeyPatchCommand&, KeyPatchHost& h) {
       // Returning false also skips the commands after this one, even those that have nothing to
       // do with the mouse.
       if (!s.mouse_support) return false;
       push_mouse_position(s, h);
       return true;
     }},
    {"setmouseasreturn", {"value"},
     [](KeyPatch& s, const KeyPatchCommand& c, KeyPatchHost& h) {
       if (!s.mouse_support) return false;
       constexpr std::array<std::string_view, 4> kModes = {"none", "left", "right", "both"};
       h.set_mouse_as_return(mode_of(c.p1, kModes, "setMouseAsReturn", h));
       return true;
     }},
    {"enablemousesupport", {"enable", "id", "automatic"},
     [](KeyPatch& s, const KeyPatchCommand& c, KeyPatchHost&) {
       s.mouse_support = is_true(c.p1);
       // The id is stored even when support is being switched off; push_mouse_position later
       // pushes it with the coordinates.
       s.mouse_id = number(c.p2);
       return true;
     }},
    {"registerkeyupevent", {"key", "value"},
     [](KeyPatch& s, const KeyPatchCommand& c, KeyPatchHost& h) {
       register_key(s, s.key_up_events, c, h);
       return true;
     }},
    {"registercheatevent", {"cheat", "value"},
     [](KeyPatch& s, const KeyPatchCommand& c, KeyPatchHost& h) {
       register_entry(s, s.cheats, {key_patch_cheat_codes(c.p1), 0, number(c.p2)}, h);
       return true;
     }},
    {"setmousewheelaskeys", {"value"},
     [](KeyPatch& s, const KeyPatchCommand& c, KeyPatchHost& h) {
       if (!s.mouse_support) return false;
       constexpr std::array<std::string_view, 3> kModes = {"none", "updown", "leftright"};
       h.set_mouse_wheel_as_keys(mode_of(c.p1, kModes, "setMouseWheelAsKeys", h));
       return true;
     }},
    {"registerkeydownevent", {"key", "value"},
     [](KeyPatch& s, const KeyPatchCommand& c, KeyPatchHost& h) {
       register_key(s, s.key_down_events, c, h);
       return true;
     }},
}};

// The result points into the static table, so it stays valid; null means the action is not listed.
const ActionRow* find_action(std::string_view lowered) {
  for (const auto& row : kActions) {
    if (row.name == lowered) return &row;
  }
  return nullptr;
}

// The section's command; none when its action is missing or not listed.
std::optional<KeyPatchCommand> read_command(const lcf::IniDocument& ini, std::string_view section) {
  // A missing action reads as empty text, which no row is named, so it is treated like an unlisted
  // one.
  std::string action = lcf::ascii_lower(ini.get_str(section, "action", ""));
  const ActionRow* row = find_action(action);
  if (row == nullptr) return std::nullopt;
  KeyPatchCommand command;
  command.action = std::move(action);
  std::string* params[] = {&command.p1, &command.p2, &command.p3};
  for (std::size_t i = 0; i < row->keys.size(); ++i) {
    // A missing key leaves empty text, which number() reads as 0 and is_true() as false.
    if (!row->keys[i].empty()) *params[i] = ini.get_str(section, row->keys[i], "");
  }
  return command;
}

// The commands of the chain from "execute". A section met again adds its
// command to the run once more without a second copy.
runtime::KeyPatchScript read_script(const lcf::IniDocument& ini) {
  runtime::KeyPatchScript script;
  // Section (ASCII lower case) to the index of its command, none without one.
  std::map<std::string, std::optional<std::uint32_t>, std::less<>> seen;
  std::string section(kFirstSection);
  for (std::size_t visited = 0; visited < kMaxSections; ++visited) {
    // `fresh` is true only on the first visit. A section without a command keeps its empty entry,
    // so it is not read again either.
    auto [entry, fresh] = seen.try_emplace(lcf::ascii_lower(section));
    if (fresh) {
      if (auto command = read_command(ini, section)) {
        // Taken before the push, the size is the index the new command will get.
        entry->second = static_cast<std::uint32_t>(script.commands.size());
        script.commands.push_back(std::move(*command));
      }
    }
    // Suppose "execute" leads to "a", which names itself as next, and both have listed actions:
    // two commands are stored, and the run list is 0, 1, 1 and so on up to 10,000 entries.
    if (entry->second) script.run.push_back(*entry->second);
    // A section without a usable action is still followed; only a missing "next" or the section
    // limit ends the chain.
    if (!ini.has_key(section, "next")) break;
    section = ini.get_str(section, "next", "");
  }
  return script;
}

std::optional<vfs::Bytes> read_script_file(const vfs::GameFileSystem& files, std::string_view path) {
  if (!files.game_view) return std::nullopt;
  auto opened = files.game_view->open_read(path);
  if (!opened) return std::nullopt;
  auto bytes = vfs::read_to_end_capped(*opened->stream, limits::kTextFileBytes);
  if (!bytes) return std::nullopt;
  return std::move(*bytes);
}

}  // namespace

bool handle_key_patch_sound(KeyPatch& state, const lcf::Sound& sound, KeyPatchHost& host) {
  // Tested before the file lookup, so a script file of this name in the game is not run.
  if (lcf::ascii_lower(sound.name) == kSavesScript) {
    state.output_mode = true;
    state.push_output(host.saves_script_value());
    return true;
  }
  // The exact name only: the sound extensions would look for "x.script.ogg".
  const auto path = host.filesystem().find_game_file("Sound", sound.name, {});
  if (!path) return false;
  return run_key_patch_script(state, *path, host);
}

bool run_key_patch_script(KeyPatch& state, std::string_view path, KeyPatchHost& host) {
  // A cached script runs without touching the file again, so edits made to it after the first play
  // have no effect while the entry is kept.
  if (const auto cached = state.script_cache.find(path); cached != state.script_cache.end()) {
    execute_key_patch_commands(state, cached->second, host);
    return true;
  }
  const auto bytes = read_script_file(host.filesystem(), path);
  if (!bytes) return false;
  const auto ini = lcf::IniDocument::from_bytes(*bytes);
  // Both failures return before the cache is written, so the next play tries the file again.
  if (ini.first_error_line != 0) return false;
  const auto stored = state.script_cache.emplace(std::string(path), read_script(ini)).first;
  execute_key_patch_commands(state, stored->second, host);
  // True even if a mouse command cut the run short: the sound still counts as taken.
  return true;
}

void execute_key_patch_commands(KeyPatch& state, const runtime::KeyPatchScript& script, KeyPatchHost& host) {
  for (const auto index : script.run) {
    const KeyPatchCommand& command = script.commands[index];
    // The action was stored in lower case by read_command, as find_action needs. Scripts from
    // read_script hold only listed actions; for others, an unknown one is skipped and the run goes
    // on.
    const ActionRow* row = find_action(command.action);
    if (row != nullptr && !row->run(state, command, host)) return;
  }
}

}  // namespace corvalen::interpreter
