// The patch extensions' own state that every interpreter holds by value
// and hands to the patch code. Created empty with the interpreter; clearing
// the interpreter keeps them; saves do not carry them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "interpreter/patch/destiny/tokenizer.hpp"
#include "interpreter/patch/dynrpg/plugin.hpp"

namespace corvalen::interpreter {

// State of the "$" comment scripts: the slots they keep between runs.
// Lists grow only when a slot past their end is written, never beyond
// index kMaxDestinySlots.
struct DestinyState {
  std::vector<std::int32_t> dwords;
  std::vector<double> floats;
  std::vector<std::string> strings;
  // The gathered text of the script that runs; empty between runs.
  std::string script_text;
  // The last script cut into tokens and its text: a script that runs again
  // unchanged (an event's parallel process, every frame) is not cut again.
  std::string tokens_text;
  std::vector<DestinyToken> tokens;
  // The bytes `strings` hold together, at most kMaxStoredTextBytes.
  std::size_t string_bytes = 0;
  // The full store has been reported once.
  bool store_full_warned = false;

  // String slot `index` becomes `text`; a negative or too high index is
  // ignored. False only when the write was refused because the strings
  // would pass kMaxStoredTextBytes together.
  bool set_string(std::int32_t index, std::string text);
};

// The DynRPG plug-ins of one interpreter, in call order. Filled by the
// first call; after that the list never changes.
struct DynRpgRegistry {
  std::vector<std::unique_ptr<DynRpgPlugin>> plugins;
  // The built-in plug-ins have been registered.
  bool registered = false;
};

}  // namespace corvalen::interpreter
