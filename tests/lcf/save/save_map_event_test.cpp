/*
 * Checks how the party, vehicle and map event records of a save are read from LCF chunks and XML
 * elements and written back to LCF. Shared fixture field lists supply matching bytes and XML.
 * Cases with a single changed field go through written_and_reread and are compared with
 * kDefaultCharacter plus the chunks expected for that change. The rest covers chunk ids,
 * fixed-size fields, truncated data and XML values that do not parse.
 */
#include "lcf/save/save_map_event.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "support/lcf/lcf_builder.hpp"
#include "support/lcf/save/save_event_fixtures.hpp"

namespace corvalen::lcf {
namespace {

using test::LcfBuilder;
using test::read_lcf_fixture;
using test::read_xml_fixture;
using test::record_fixture;
using test::written_lcf;

// The error expected when data runs out: the offset, counted from the start of the input, where
// the bytes should begin, and how many were wanted. For 54 08 00 00 00 that is eof(2, 8).
LcfError eof(std::uint64_t offset, std::uint64_t wanted) { return LcfError{LcfError::Eof{offset, wanted}}; }

// The chunks written whatever their values, and the closing 0: a party or
// vehicle at its defaults.
const Bytes kDefaultCharacter = {0x0B, 0x01, 0x00, 0x0C, 0x01, 0x00, 0x0D, 0x01, 0x00, 0x15, 0x01,
                                 0x02, 0x16, 0x01, 0x02, 0x21, 0x01, 0x01, 0x23, 0x01, 0x00, 0x25,
                                 0x01, 0x04, 0x29, 0x03, 0x0C, 0x00, 0x00, 0x00};

// The default record with `chunk` inserted before its closing 0 (or at its
// start).
Bytes default_with(std::initializer_list<std::uint8_t> chunk, bool at_start = false) {
  Bytes bytes = kDefaultCharacter;
  // The last byte is the record's own closing 0, and the one before it closes the nested record in
  // chunk 0x29, so end() - 1 lands between the two. Ids stay ascending only if the new one is
  // above 0x29, or below 0x0B with at_start.
  bytes.insert(at_start ? bytes.begin() : bytes.end() - 1, chunk);
  return bytes;
}

// Written, read back and written again: the same bytes, so no field is
// lost on the way, reals included bit for bit.
template <typename Record>
Bytes written_and_reread(const Record& record) {
  const Bytes bytes = written_lcf(record);
  const auto reread = read_lcf_fixture<Record>(bytes);
  EXPECT_TRUE(reread) << reread.error().format_message();
  // Bytes are compared because NaN is not equal to itself, so comparing records could fail on a
  // correct round trip. A failed read falls back to a default record, as ASSERT_TRUE cannot be
  // used in a function that returns a value.
  EXPECT_EQ(written_lcf(reread.value_or(Record{})), bytes);
  return bytes;
}

TEST(SaveMapEventRecords, EveryFieldReadsFromLcfAndXmlAsTheFixtureRecord) {
  test::expect_fixture_reads_equal<SavePartyLocation>(test::save_party_location_fields());
  test::expect_fixture_reads_equal<SaveVehicleLocation>(test::save_vehicle_location_fields());
  test::expect_fixture_reads_equal<SaveMapEvent>(test::save_map_event_fields());

  const auto party = record_fixture(test::save_party_location_fields());
  EXPECT_EQ(read_lcf_fixture<SavePartyLocation>(party.lcf).value_or(SavePartyLocation{}),
            test::nondefault_save_party_location());
  EXPECT_EQ(read_xml_fixture<SavePartyLocation>(party.xml).value_or(SavePartyLocation{}),
            test::nondefault_save_party_location());
  const auto vehicle = record_fixture(test::save_vehicle_location_fields());
  EXPECT_EQ(read_lcf_fixture<SaveVehicleLocation>(vehicle.lcf).value_or(SaveVehicleLocation{}),
            test::nondefault_save_vehicle_location());
  SaveMapEvent event = test::nondefault_save_map_event();
  event.id = 0;  // the list's to read
  const auto event_fixture = record_fixture(test::save_map_event_fields());
  EXPECT_EQ(read_lcf_fixture<SaveMapEvent>(event_fixture.lcf).value_or(SaveMapEvent{}), event);
  EXPECT_EQ(read_xml_fixture<SaveMapEvent>(event_fixture.xml).value_or(SaveMapEvent{}), event);
}

TEST(SaveMapEventWriter, NondefaultRecordsWriteTheFixtureBytesWithEitherEngine) {
  // The expected bytes are the same for both settings, so a field written for one edition only
  // would break this loop.
  for (const bool engine_2003 : {false, true}) {
    SCOPED_TRACE(engine_2003);
    EXPECT_EQ(written_lcf(test::nondefault_save_party_location(), engine_2003),
              record_fixture(test::save_party_location_fields()).lcf);
    EXPECT_EQ(written_lcf(test::nondefault_save_vehicle_location(), engine_2003),
              record_fixture(test::save_vehicle_location_fields()).lcf);
    EXPECT_EQ(written_lcf(test::nondefault_save_map_event(), engine_2003),
              record_fixture(test::save_map_event_fields()).lcf);
  }
}

TEST(SaveMapEventWriter, TextsAreMeasuredAndWrittenInTheWritersEncoding) {
  const SaveMapEvent event = test::nondefault_save_map_event();
  const Bytes shift_jis = written_lcf(event, false, "932");
  // The engine makes no difference to these bytes, so the smaller result comes from the encoding
  // alone. The chunk sizes must shrink with the texts, or the read below would lose its place.
  EXPECT_LT(shift_jis.size(), written_lcf(event).size());
  LcfReader reader(shift_jis, "932");
  SaveMapEvent read;
  // The record's own chunks do not carry the id, so it is copied over for the comparison.
  read.id = event.id;
  ASSERT_TRUE(read_lcf_chunks(read, &SaveMapEvent::read_lcf_field, reader));
  EXPECT_EQ(read, event);
}

TEST(SaveMapEventWriter, DefaultsWriteOnlyTheAlwaysWrittenChunks) {
  EXPECT_EQ(written_and_reread(SavePartyLocation{}), kDefaultCharacter);
  EXPECT_EQ(written_and_reread(SaveVehicleLocation{}), kDefaultCharacter);
  // An event adds chunk 0x6C, whose 4 bytes are a nested record: chunk 1 of size 1 with value 0,
  // then that record's closing 0.
  EXPECT_EQ(written_and_reread(SaveMapEvent{}), default_with({0x6C, 0x04, 0x01, 0x01, 0x00, 0x00}));
}

struct ChangeCase {
  std::string_view name;
  std::function<Bytes()> write;
  Bytes expected;
};

// Hides the record type, so party and vehicle cases fit one table. Record must be named at the
// call, as it cannot be deduced from a lambda; change is captured by value because the returned
// function outlives this call.
template <typename Record>
std::function<Bytes()> changed(std::function<void(Record&)> change) {
  return [change] {
    Record record;
    change(record);
    return written_and_reread(record);
  };
}

TEST(SaveMapEventWriter, ChangedFieldsAndTheirChunks) {
  using Party = SavePartyLocation;
  // Ids and integers are in base 128, high group first, with the top bit set on each byte but the
  // last: 81 03 is 128 + 3 = 131, and 300 = 2 * 128 + 44 becomes 82 2C. Clone map ids and reals
  // have fixed widths and are little-endian, so 5 still takes 4 bytes. The flash colour and pan
  // position are written at 0 because their defaults are not 0.
  const ChangeCase cases[] = {
      {"inactive", changed<Party>([](Party& p) { p.active = false; }), default_with({0x01, 0x01, 0x00}, true)},
      {"flash colour part 0 is written", changed<Party>([](Party& p) { p.flash_red = 0; }),
       default_with({0x51, 0x01, 0x00})},
      {"anim_paused is an integer", changed<Party>([](Party& p) { p.anim_paused = 2; }),
       default_with({0x30, 0x01, 0x02})},
      {"NaN flash level is written", changed<Party>([](Party& p) {
         // NaN differs from the default whatever that is, so the field counts as changed. The -0.0
         // of the next case compares equal to 0.0 and is dropped, so its sign is lost.
         p.flash_current_level = std::numeric_limits<double>::quiet_NaN();
       }),
       default_with({0x54, 0x08, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xF8, 0x7F})},
      {"-0.0 flash level is left out", changed<Party>([](Party& p) { p.flash_current_level = -0.0; }),
       kDefaultCharacter},
      {"clone map id is 4 bytes", changed<Party>([](Party& p) { p.cext_clone_map_id = 5; }),
       default_with({0x81, 0x4A, 0x04, 0x05, 0x00, 0x00, 0x00})},
      {"runtime flag", changed<Party>([](Party& p) { p.corvalen_runtime_flags = {true}; }),
       default_with({0x81, 0x4C, 0x01, 0x01})},
      {"pan position 0 is written", changed<Party>([](Party& p) { p.pan_current_x = 0; }),
       default_with({0x70, 0x01, 0x00})},
      {"two-byte id of a save counter", changed<Party>([](Party& p) { p.map_save_count = 300; }),
       default_with({0x81, 0x03, 0x02, 0x82, 0x2C})},
      {"Maniac pan speed", changed<Party>([](Party& p) { p.maniac_vertical_pan_speed = 1.0; }),
       default_with({0x81, 0x0E, 0x08, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xF0, 0x3F})},
      {"party fields come before the engine's",
       changed<Party>([](Party& p) {
         p.preboard_move_speed = 1;
         p.cext_move_failure_count = 2;
       }),
       default_with({0x69, 0x01, 0x01, 0x81, 0x49, 0x01, 0x02})},
      {"vehicle graphic", changed<SaveVehicleLocation>([](SaveVehicleLocation& v) { v.orig_sprite_name = "Ship"; }),
       default_with({0x6F, 0x04, 'S', 'h', 'i', 'p'})},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.write(), c.expected);
  }
}

TEST(SaveMapEventLcf, ChunkIdsAboveOneHundredBelongToEachRecord) {
  // 101 and 111 mean different fields in the three records; 106 is unknown
  // to the party, 102 to a vehicle, 106 and 111 to an event.
  const Bytes chunks = LcfBuilder()
                           .chunk(101, LcfBuilder().ber(1))
                           .chunk(111, LcfBuilder().ber(5))
                           .chunk(106, LcfBuilder().ber(6))
                           .chunk(102, LcfBuilder().ber(2))
                           .ber(0)
                           .bytes();
  SavePartyLocation party;
  party.boarding = true;
  party.pan_state = 5;
  party.aboard = true;
  EXPECT_EQ(read_lcf_fixture<SavePartyLocation>(chunks).value_or(SavePartyLocation{}), party);
  SaveVehicleLocation vehicle;
  vehicle.vehicle = 1;
  // Chunk 111 is text here, so its single byte 5 becomes a one-character name, while the party
  // reads the same byte as an integer.
  vehicle.orig_sprite_name = "\x05";
  vehicle.remaining_ascent = 6;
  EXPECT_EQ(read_lcf_fixture<SaveVehicleLocation>(chunks).value_or(SaveVehicleLocation{}), vehicle);
  SaveMapEvent event;
  event.waiting_execution = true;
  event.original_move_route_index = 2;
  EXPECT_EQ(read_lcf_fixture<SaveMapEvent>(chunks).value_or(SaveMapEvent{}), event);
}

TEST(SaveMapEventLcf, FixedSizeFieldsTakeTheirBytesFromTheChunkStart) {
  // A clone id chunk of size 2 still reads 4 bytes; the next chunk starts
  // after its 2.
  const auto clone = read_lcf_fixture<SaveMapEvent>(
      LcfBuilder().raw({0x81, 0x4A, 0x02, 0x05, 0x00}).int_chunk(12, 7).ber(0).bytes());
  ASSERT_TRUE(clone);
  // The four bytes are 05 00 from the chunk and 0C 01 from the header of the next one, taken
  // little-endian.
  EXPECT_EQ(clone->cext_clone_map_id, 0x010C0005u);
  EXPECT_EQ(clone->position_x, 7);

  struct FlagCase {
    LcfBuilder data;
    bool expected;
  };
  // The flag is bit 0, so 0xFE is false. An empty chunk is false too and must not borrow the next
  // byte, 0x0D, whose bit 0 is set.
  const FlagCase flag_cases[] = {
      {LcfBuilder(), false}, {LcfBuilder().raw({0xFE}), false}, {LcfBuilder().raw({0x01}), true}};
  for (const auto& c : flag_cases) {
    const Bytes chunks = LcfBuilder().chunk(204, c.data).int_chunk(13, 3).ber(0).bytes();
    LcfReader reader(chunks, "");
    SaveVehicleLocation vehicle;
    // Starts from the opposite value, so a chunk that left the flag alone would fail the check.
    vehicle.corvalen_runtime_flags = {!c.expected};
    ASSERT_TRUE(vehicle.read_lcf(reader));
    EXPECT_EQ(vehicle.corvalen_runtime_flags[0], c.expected);
    EXPECT_EQ(vehicle.position_y, 3);
  }
}

TEST(SaveMapEventLcf, DataEndingInsideAFieldFails) {
  struct Case {
    std::string_view name;
    LcfBuilder bytes;
    LcfError expected;
  };
  // A one-byte id and a size byte put the data at offset 2, a two-byte id such as 81 4B puts it at
  // 3. The cut integer fails at 3 because 0x81 announces another byte. In the move route, 0C 03
  // and 22 05 fill offsets 2 to 5, so its text fails at 6, counted from the start of the input and
  // not of the route.
  const Case cases[] = {
      {"real", LcfBuilder().raw({0x54, 0x08, 0x00, 0x00, 0x00}), eof(2, 8)},
      {"party real", LcfBuilder().raw({0x81, 0x0D, 0x08, 0x00}), eof(3, 8)},
      {"clone id", LcfBuilder().raw({0x81, 0x4B, 0x04, 0x01, 0x02, 0x03}), eof(3, 4)},
      {"runtime flags", LcfBuilder().raw({0x81, 0x4C, 0x01}), eof(3, 1)},
      {"integer cut off", LcfBuilder().raw({0x0B, 0x02, 0x81}), LcfError{LcfError::Ber{3}}},
      {"text", LcfBuilder().raw({0x49, 0x04, 'a'}), eof(2, 4)},
      {"inside the move route", LcfBuilder().raw({0x29, 0x05, 0x0C, 0x03, 0x22, 0x05, 'a'}), eof(6, 5)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto read = read_lcf_fixture<SavePartyLocation>(c.bytes.bytes());
    ASSERT_FALSE(read);
    EXPECT_EQ(read.error(), c.expected) << read.error().format_message();
  }
  const auto event = read_lcf_fixture<SaveMapEvent>(LcfBuilder().raw({0x6C, 0x02, 0x16, 0x01}).bytes());
  ASSERT_FALSE(event);
  EXPECT_EQ(event.error(), eof(4, 1));
}

TEST(SaveMapEventXml, ValuesThatDoNotParseLeaveTheField) {
  struct Case {
    std::string_view xml;
    std::function<bool(const SaveMapEvent&)> check;
  };
  // The checks rely on the 8, 8 and 0.5 set before the read. An unsigned id accepts surrounding
  // spaces, a plus sign and 4000000000, which is above the signed 32-bit maximum, but -5 is
  // rejected and leaves 8.
  const Case cases[] = {
      {"<anim_paused>3</anim_paused>", [](const SaveMapEvent& e) { return e.anim_paused == 3; }},
      {"<anim_paused>T</anim_paused>", [](const SaveMapEvent& e) { return e.anim_paused == 8; }},
      {"<cext_clone_event_id>-5</cext_clone_event_id>",
       [](const SaveMapEvent& e) { return e.cext_clone_event_id == 8; }},
      {"<cext_clone_event_id> +4000000000 </cext_clone_event_id>",
       [](const SaveMapEvent& e) { return e.cext_clone_event_id == 4000000000u; }},
      {"<flash_current_level>x</flash_current_level>",
       [](const SaveMapEvent& e) { return e.flash_current_level == 0.5; }},
      {"<active>F</active>", [](const SaveMapEvent& e) { return !e.active; }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.xml);
    const std::string document = "<SaveMapEvent>" + std::string(c.xml) + "</SaveMapEvent>";
    XmlPullReader reader(document);
    ASSERT_TRUE(expect_xml_root(reader, "SaveMapEvent"));
    SaveMapEvent event;
    event.anim_paused = 8;
    event.cext_clone_event_id = 8;
    event.flash_current_level = 0.5;
    ASSERT_TRUE(read_xml_record(event, reader, &SaveMapEvent::read_xml_field));
    EXPECT_TRUE(c.check(event));
  }
}

TEST(SaveMapEventXml, VehicleSectionReadsEveryRecordElementIntoOne) {
  const std::string document =
      "<ship_location>"
      "<SaveVehicleLocation><map_id>3</map_id><vehicle>2</vehicle></SaveVehicleLocation>"
      "<Other><map_id>9</map_id></Other>"
      "<SaveVehicleLocation><map_id>4</map_id><loamkin_move_failure_count>6</loamkin_move_failure_count>"
      "</SaveVehicleLocation>"
      "</ship_location>";
  XmlPullReader reader(document);
  ASSERT_TRUE(expect_xml_root(reader, "ship_location"));
  SaveVehicleLocation vehicle;
  ASSERT_TRUE(vehicle.read_xml(reader));
  SaveVehicleLocation expected;
  // The second record element replaces map_id 3 with 4 and keeps vehicle 2, which it does not
  // mention. Other is passed over with its 9, and the element loamkin_move_failure_count fills
  // cext_move_failure_count.
  expected.map_id = 4;
  expected.vehicle = 2;
  expected.cext_move_failure_count = 6;
  EXPECT_EQ(vehicle, expected);
}

}  // namespace
}  // namespace corvalen::lcf
