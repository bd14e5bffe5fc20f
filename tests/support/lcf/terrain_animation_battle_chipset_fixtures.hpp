// Terrains, attributes, states, battle animations, battle commands,
// battler animations and chipsets in which every field holds a value other
// than its default, each in both stored forms made from one table of
// values: reading either form must give the same record.
#pragma once

#include <vector>

#include "support/lcf/fixture_fields.hpp"
#include "support/lcf/record_fixture.hpp"

namespace corvalen::test {

std::vector<FixtureField> terrain_fields();
std::vector<FixtureField> attribute_fields();
std::vector<FixtureField> state_fields();
std::vector<FixtureField> animation_fields();
std::vector<FixtureField> battle_commands_fields();
std::vector<FixtureField> battler_animation_fields();
std::vector<FixtureField> chipset_fields();

// The fields above as one record each. The id of a table's element is not
// part of them: the caller writes it.
RecordFixture terrain_fixture();
RecordFixture attribute_fixture();
RecordFixture state_fixture();
RecordFixture animation_fixture();
RecordFixture battle_commands_fixture();
RecordFixture battler_animation_fixture();
RecordFixture chipset_fixture();

}  // namespace corvalen::test
