/*
 * Turns key activity into numbers: each frame update matches the host's key states against
 * registered events and sequences and pushes their values, and pop_output hands back the newest.
 */
#include "runtime/patch/key_patch.hpp"

#include "lcf/limits.hpp"

namespace corvalen::runtime {

void KeyPatch::push_output(std::int32_t value) {
  if (output.size() >= limits::kMaxKeyPatchOutput) output.erase(output.begin());
  output.push_back(value);
}

std::int32_t KeyPatch::pop_output() {
  // A pushed value may itself be -1, so callers can't tell that from an empty stack.
  if (output.empty()) return -1;
  const auto value = output.back();
  output.pop_back();
  return value;
}

void KeyPatch::update(KeyPatchHost& host) {
  if (!key_support) return;
  for (const auto& event : key_down_events) {
    if (host.key_triggered(event.code)) push_output(event.value);
  }
  for (const auto& event : key_up_events) {
    if (host.key_released(event.code)) push_output(event.value);
  }
  for (auto& cheat : cheats) {
    // An empty sequence has no code at index 0 to test.
    if (cheat.codes.empty()) continue;
    if (host.key_pressed(cheat.codes[cheat.progress])) {
      if (++cheat.progress == cheat.codes.size()) {
        push_output(cheat.value);
        cheat.progress = 0;
      }
    } else if (cheat.progress > 0 && host.any_other_key_pressed(cheat.codes[cheat.progress - 1])) {
      cheat.progress = 0;
    }
  }
}

}  // namespace corvalen::runtime
