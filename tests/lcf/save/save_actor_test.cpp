/*
 * Checks the actor, inventory and target records of a save one at a time, outside a whole file.
 * Field tables supply the binary and XML form of a record for reading, and the writer's output for
 * the nondefault records must match the binary form. Hand-written bytes pin what default records
 * write, how the 2000 and 2003 forms differ, and how list lengths and damaged chunks are treated.
 */
#include "lcf/save/save_actor.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <fmt/format.h>

#include "support/lcf/lcf_builder.hpp"
#include "support/lcf/save/save_party_fixtures.hpp"
#include "support/lcf/save/save_system_fixtures.hpp"

namespace corvalen::lcf {
namespace {

using test::LcfBuilder;
using test::write_save_record;

TEST(SaveActorTest, BothFormsReadEveryField) {
  {
    SCOPED_TRACE("actor");
    test::expect_fixture_reads_equal<SaveActor>(test::save_actor_fields());
  }
  {
    SCOPED_TRACE("inventory");
    test::expect_fixture_reads_equal<SaveInventory>(test::save_inventory_fields());
  }
  {
    SCOPED_TRACE("target");
    test::expect_fixture_reads_equal<SaveTarget>(test::save_target_fields());
  }
}

// Ties the field tables to the nondefault records, so a field added to one has to be added to the
// other. The 2003 form is used because the 2000 form leaves out some actor chunks.
TEST(SaveActorTest, The2003WriterLaysOutEveryFieldAsTheFixtures) {
  EXPECT_EQ(write_save_record(test::nondefault_save_actor(), true),
            test::record_fixture(test::save_actor_fields()).lcf);
  EXPECT_EQ(write_save_record(test::nondefault_save_inventory(), true),
            test::record_fixture(test::save_inventory_fields()).lcf);
  EXPECT_EQ(write_save_record(test::nondefault_save_target(), true),
            test::record_fixture(test::save_target_fields()).lcf);
}

TEST(SaveActorTest, DefaultsAreWrittenAsTheirAlwaysWrittenChunks) {
  // The default name is not empty but the single byte 01, so chunk 1 is 01 01 01. Chunks 51 and 52
  // follow as a 0 and an empty list.
  const LcfBuilder actor_head = LcfBuilder().raw({0x01, 0x01, 0x01, 0x02, 0x01, 0x01, 0x33, 0x01, 0x00, 0x34, 0x00});
  // Chunk 61 takes 10 bytes, five 16-bit zeros. It stands apart from the head and tail because the
  // 2003 form puts chunk 80 between it and chunk 82, keeping the chunk numbers rising.
  const LcfBuilder equipped = LcfBuilder().raw({0x3D, 0x0A}).le16({0, 0, 0, 0, 0});
  const LcfBuilder actor_tail = LcfBuilder().raw({0x52, 0x00, 0x00});
  EXPECT_EQ(write_save_record(SaveActor{}, false),
            LcfBuilder(actor_head).raw(equipped).raw(actor_tail).bytes());
  // The 2003 form adds chunk 80 even at its default: 1C is 28 bytes, seven 32-bit values of -1.
  EXPECT_EQ(write_save_record(SaveActor{}, true),
            LcfBuilder(actor_head)
                .raw(equipped)
                .raw({0x50, 0x1C})
                .le32({-1, -1, -1, -1, -1, -1, -1})
                .raw(actor_tail)
                .bytes());

  const std::vector<std::uint8_t> inventory = {0x01, 0x01, 0x00, 0x02, 0x00, 0x0B, 0x01, 0x00, 0x0C, 0x00,
                                               0x0D, 0x00, 0x0E, 0x00, 0x00};
  EXPECT_EQ(write_save_record(SaveInventory{}, false), inventory);
  EXPECT_EQ(write_save_record(SaveInventory{}, true), inventory);
  EXPECT_EQ(write_save_record(SaveTarget{}, true), std::vector<std::uint8_t>{0x00});
}

TEST(SaveActorTest, A2000SaveCarriesNeitherBattleCommandsNor2003Settings) {
  const SaveActor actor = test::nondefault_save_actor();
  const Bytes bytes = write_save_record(actor, false);
  const auto read = test::read_lcf_fixture<SaveActor>(bytes);
  ASSERT_TRUE(read) << read.error().format_message();

  SaveActor expected = actor;
  expected.id = 0;  // the list writes the id
  const SaveActor defaults;
  // From here the fields that the 2000 form drops go back to their defaults, as the reader leaves
  // a field whose chunk is absent.
  expected.battle_commands = defaults.battle_commands;
  expected.row = defaults.row;
  expected.two_weapon = defaults.two_weapon;
  expected.lock_equipment = defaults.lock_equipment;
  expected.auto_battle = defaults.auto_battle;
  expected.super_guard = defaults.super_guard;
  expected.battler_animation = defaults.battler_animation;
  // Both engines keep these two.
  EXPECT_TRUE(expected.changed_battle_commands);
  // Both checks look at the expected record. If the fixture held the defaults here, a writer that
  // dropped these fields would still pass the comparison below.
  EXPECT_NE(expected.class_id, defaults.class_id);
  EXPECT_EQ(*read, expected);
}

TEST(SaveActorTest, ListsTakeTheirLengthFromTheirOwnChunk) {
  // The count chunks say otherwise and are dropped.
  const auto actor = test::read_lcf_fixture<SaveActor>(
      LcfBuilder().int_chunk(51, 9).chunk(61, LcfBuilder().le16({4, 5, 6})).ber(0).bytes());
  ASSERT_TRUE(actor) << actor.error().format_message();
  // The 6 bytes of chunk 61 give three values, which replace the five zeros of a default actor.
  EXPECT_EQ(actor->equipped, (std::vector<std::int16_t>{4, 5, 6}));

  const auto inventory = test::read_lcf_fixture<SaveInventory>(
      LcfBuilder().int_chunk(11, 1).chunk(12, LcfBuilder().le16({3, 17}).raw({0x09})).ber(0).bytes());
  ASSERT_TRUE(inventory) << inventory.error().format_message();
  // Five bytes hold two values and one byte over. The leftover 09 becomes an element of value 0
  // and is not read as 9.
  EXPECT_EQ(inventory->item_ids, (std::vector<std::int16_t>{3, 17, 0}));
}

TEST(SaveActorTest, DamagedChunksFail) {
  const struct {
    std::string_view name;
    std::vector<std::uint8_t> bytes;
    std::string_view message;
  } cases[] = {
      {"skills past the end", {0x34, 0x06, 0x01, 0x00}, "unexpected EOF at offset 4"},
      {"name past the end", {0x01, 0x03, 'A'}, "unexpected EOF at offset 2"},
      {"level cut off", {0x1F, 0x02, 0x85}, "malformed BER/VLQ integer at offset 3"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto read = test::read_lcf_fixture<SaveActor>(c.bytes);
    ASSERT_FALSE(read);
    EXPECT_EQ(read.error().format_message(), c.message);
  }
  // Here the data itself ends after one byte of the first 16-bit value, which is an error at that
  // value's offset. An odd chunk size with its bytes present is not.
  const auto inventory = test::read_lcf_fixture<SaveInventory>(std::vector<std::uint8_t>{0x0D, 0x04, 0x01});
  ASSERT_FALSE(inventory);
  EXPECT_EQ(inventory.error().format_message(), "unexpected EOF at offset 2");
}

TEST(SaveActorTest, XmlActorsStartFromTheActorDefaults) {
  const std::string document =
      "<actors><SaveActor id=\"4\"><level>9</level><name></name></SaveActor><Other><level>1</level></Other>"
      "<SaveActor/></actors>";
  XmlPullReader reader(document);
  ASSERT_TRUE(expect_xml_root(reader, "actors"));
  // The list starts with three actors to show that reading replaces its contents: two SaveActor
  // elements leave two, and Other adds none.
  std::vector<SaveActor> actors(3);
  const auto read = read_xml_save_actors(actors, reader);
  ASSERT_TRUE(read) << read.error().format_message();
  ASSERT_EQ(actors.size(), 2u);
  SaveActor first;
  first.id = 4;
  first.level = 9;
  first.name = "";  // an empty name is a name of its own
  EXPECT_EQ(actors[0], first);
  EXPECT_EQ(actors[1], SaveActor{});
  EXPECT_EQ(actors[1].name, kSaveActorDatabaseText);
}

}  // namespace
}  // namespace corvalen::lcf
