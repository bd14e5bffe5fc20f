// Actors, classes, skills, items, enemies and troops in which every field
// holds a value other than its default, each in both stored forms made from
// one table of values: reading either form must give the same record.
#pragma once

#include <vector>

#include "support/lcf/fixture_fields.hpp"
#include "support/lcf/record_fixture.hpp"

namespace corvalen::test {

// One FixtureField per field of the record, texts in UTF-8.
std::vector<FixtureField> actor_fields();
std::vector<FixtureField> class_fields();
std::vector<FixtureField> skill_fields();
std::vector<FixtureField> item_fields();
std::vector<FixtureField> enemy_fields();
std::vector<FixtureField> troop_fields();

// The fields above as one record each: its chunks (ended by 0) and the
// children of its XML element ("Actor", "Class", ...). The id of a table's
// element is not part of them: the caller writes it.
RecordFixture actor_fixture();
RecordFixture class_fixture();
RecordFixture skill_fixture();
RecordFixture item_fixture();
RecordFixture enemy_fixture();
RecordFixture troop_fixture();

}  // namespace corvalen::test
