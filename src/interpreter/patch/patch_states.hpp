// The patch extensions' own state that every interpreter holds by value
// and hands to the patch code. Created empty with the interpreter; clearing
// the interpreter keeps them; saves do not carry them.
#pragma once

#include <cstdint>
#include <vector>

namespace corvalen::interpreter {

class KeyPatchHost;

// State of the "$" comment scripts.
struct DestinyState {};

// The DynRPG plug-ins of one interpreter.
struct DynRpgRegistry {
  // The built-in plug-ins have been registered.
  bool registered = false;
};

struct KeyPatch {
  // Used as a stack; the MIDI-position read of an expression pops it
  // while output_mode is on.
  std::vector<std::int32_t> output;
  bool output_mode = false;

  // The per-frame part: registered key events and typed sequences.
  void update(KeyPatchHost& host);
};

}  // namespace corvalen::interpreter
