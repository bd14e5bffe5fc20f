#include "interpreter/patch/patch_entry_points.hpp"

#include "interpreter/patch/patch_hosts.hpp"

namespace corvalen::interpreter {

// Until the patch extensions are built: neutral answers only.

void KeyPatch::update(KeyPatchHost&) {}

std::int32_t evaluate_maniac_value(std::span<const std::int32_t>, ExpressionHost&) { return 0; }

std::vector<std::int32_t> evaluate_maniac_value_list(std::span<const std::int32_t>, ExpressionHost&) { return {}; }

bool handle_key_patch_sound(KeyPatch&, const lcf::Sound&, KeyPatchHost&) { return false; }

}  // namespace corvalen::interpreter
