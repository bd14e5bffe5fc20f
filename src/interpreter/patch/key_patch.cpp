#include "interpreter/patch/patch_states.hpp"

namespace corvalen::interpreter {

// The key patch's scripts are not available yet; the per-frame part does
// nothing until they are.
void KeyPatch::update(KeyPatchHost&) {}

}  // namespace corvalen::interpreter
