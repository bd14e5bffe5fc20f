// The picture, actor, inventory, target, map and panorama records of a save
// with every field holding a value other than its default (the RPG Maker
// 2003-only fields included), each in both stored forms made from one table
// of values. The chunks are laid out exactly as the writer lays out that
// record with the RPG Maker 2003 setting and UTF-8 texts, so the LCF form is
// both reader input and the writer's expected bytes. The tables are open so
// that a test can leave fields out.
#pragma once

#include <vector>

#include "lcf/save/save_actor.hpp"
#include "lcf/save/save_map.hpp"
#include "lcf/save/save_picture.hpp"
#include "support/lcf/fixture_fields.hpp"

namespace corvalen::test {

// Fields of the "SavePicture", "SaveActor", "SaveInventory", "SaveTarget",
// "SaveMapInfo" and "SavePanorama" elements.
std::vector<FixtureField> save_picture_fields();
std::vector<FixtureField> save_actor_fields();
std::vector<FixtureField> save_inventory_fields();
std::vector<FixtureField> save_target_fields();
std::vector<FixtureField> save_map_info_fields();
std::vector<FixtureField> save_panorama_fields();

// The records those tables describe, read from their LCF form. The list
// elements carry an id other than 0.
lcf::SavePicture nondefault_save_picture();
lcf::SaveActor nondefault_save_actor();
lcf::SaveInventory nondefault_save_inventory();
lcf::SaveTarget nondefault_save_target();
lcf::SaveMapInfo nondefault_save_map_info();
lcf::SavePanorama nondefault_save_panorama();

}  // namespace corvalen::test
