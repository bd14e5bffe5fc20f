#include "interpreter/patch/patch_entry_points.hpp"

#include "interpreter/patch/patch_hosts.hpp"

namespace corvalen::interpreter {

// Until the key patch is built: neutral answers only.

void KeyPatch::update(KeyPatchHost&) {}

bool handle_key_patch_sound(KeyPatch&, const lcf::Sound&, KeyPatchHost&) { return false; }

}  // namespace corvalen::interpreter
