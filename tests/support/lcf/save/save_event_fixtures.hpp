// Saved interpreters and saved map characters in which every field holds a
// value other than its default, each twice: as a table of fields giving
// both stored forms (LCF chunks in the exact order and form the writer
// emits, XML field elements), and as the record those forms must read as,
// built here field by field. So a test can check the readers against the
// record and the writer against the table's bytes. Texts include Japanese,
// so the records also survive a Shift-JIS writer and reader.
//
// The element id of a list element (a frame, a common event, a map event)
// is not part of its table: the list writes it. The records carry it.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string_view>
#include <utility>
#include <vector>

#include "lcf/reader/lcf_writer.hpp"
#include "lcf/save/save_event_exec.hpp"
#include "lcf/save/save_map_event.hpp"
#include "support/lcf/fixture_fields.hpp"

namespace corvalen::test {

std::vector<FixtureField> save_event_exec_frame_fields();
std::vector<FixtureField> save_event_exec_state_fields();
std::vector<FixtureField> save_common_event_fields();
std::vector<FixtureField> save_party_location_fields();
std::vector<FixtureField> save_vehicle_location_fields();
std::vector<FixtureField> save_map_event_fields();

// The records the tables above read as (ids: frame 1, common event 3, map
// event 7).
lcf::SaveEventExecFrame nondefault_save_event_exec_frame();
lcf::SaveEventExecState nondefault_save_event_exec_state();
lcf::SaveCommonEvent nondefault_save_common_event();
lcf::SavePartyLocation nondefault_save_party_location();
lcf::SaveVehicleLocation nondefault_save_vehicle_location();
lcf::SaveMapEvent nondefault_save_map_event();

// The bytes a writer with these settings appends for `record`; checks that
// the record's size counted exactly those.
template <typename Record>
lcf::Bytes written_lcf(const Record& record, bool engine_2003 = false, std::string_view encoding = "") {
  lcf::LcfWriter writer(engine_2003, encoding);
  const std::uint32_t size = record.lcf_size(writer);
  record.write_lcf(writer);
  lcf::Bytes bytes = std::move(writer).into_bytes();
  EXPECT_EQ(bytes.size(), size);
  return bytes;
}

}  // namespace corvalen::test
