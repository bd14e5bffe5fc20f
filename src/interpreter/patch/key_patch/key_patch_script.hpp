// The key patch's ".script" sounds: small INI files in the game's "Sound"
// folder. A run starts at the section "execute" and follows each
// section's "next" key (at most 10,000 sections, so a looping chain ends);
// each section's "action" registers a key event, a typed sequence or a
// mouse option, pushes a value, or changes the output. A script is read
// once and kept by its path; later plays run the kept commands.
#pragma once

#include <string_view>

#include "runtime/patch/key_patch.hpp"

namespace corvalen::lcf {
struct Sound;
}

namespace corvalen::interpreter {

// Whether the key patch took the sound (PlaySound then plays nothing):
// "saves.script" (any ASCII case) turns the output mode on and pushes the
// host's saves value; another name runs the script of exactly that name
// found in the "Sound" folder of the translation or the game. False, so
// the sound plays as usual, when no script is found, read or parsed.
bool handle_key_patch_sound(runtime::KeyPatch& state, const lcf::Sound& sound, runtime::KeyPatchHost& host);

// Runs the script at `path` in the game folder: the kept commands when it
// was read before, else the file (at most limits::kTextFileBytes) read,
// parsed, kept and run. False when it cannot be read or holds a malformed
// line.
bool run_key_patch_script(runtime::KeyPatch& state, std::string_view path, runtime::KeyPatchHost& host);

// Runs a script's commands in order. A mouse command while mouse support
// is off ends the run; the next run starts from the first command again.
void execute_key_patch_commands(runtime::KeyPatch& state, const runtime::KeyPatchScript& script,
                                runtime::KeyPatchHost& host);

}  // namespace corvalen::interpreter
