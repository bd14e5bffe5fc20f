/*
 * Builds small databases by hand in the two forms, LCF bytes and XML text, and checks what the
 * readers make of them. The helpers wrap a body in its header or root element, read it and hand
 * back a plain Database, so that most cases compare whole records. Two cases start instead from
 * one shared fixture holding both forms. Failure cases call the readers directly, because they
 * need the error and, for LCF, its exact byte offset. The last LCF case bounds the memory spent on
 * huge announced counts.
 */
#include "lcf/database/database.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include "lcf/reader/data_file.hpp"
#include "support/base/allocation_counter.hpp"
#include "support/lcf/database_fixtures.hpp"
#include "support/lcf/lcf_builder.hpp"
#include "support/lcf/terrain_animation_battle_chipset_fixtures.hpp"

namespace corvalen::lcf {
namespace {

using test::AllocationCounter;
using test::LcfBuilder;

// The largest value a signed 32-bit count can hold. It takes five BER bytes, since 31 bits need
// five groups of seven.
constexpr std::uint32_t kMaxCount = 0x7FFFFFFF;

// The ids of the database's tables, in file order.
constexpr std::uint32_t kTableIds[] = {11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 23, 24, 25, 30, 32, 33};

// Puts the file header in front of a body. With the 11-character name and its length byte the
// header takes 12 bytes, so body offsets in the error cases start at 12.
std::vector<std::uint8_t> ldb(const LcfBuilder& body) { return LcfBuilder().header(kDatabaseHeader).raw(body).bytes(); }

// Reads with an empty encoding name. A failed read is reported through a non-fatal check and
// replaced by a default Database, so the caller still gets a value to compare. The error is only
// touched on failure, because gtest evaluates the streamed message only then.
Database read_lcf_body(const LcfBuilder& body) {
  const auto database = read_ldb(ldb(body), "");
  EXPECT_TRUE(database) << database.error().format_message();
  return database.value_or(Database{});
}

// Wraps the children in the file's root and Database elements through the fixture helper, leaving
// the fixture's first member empty as only the XML text matters here. The document must stay a
// named string: the span passed to the reader only points into it.
Database read_xml_database(std::string_view children) {
  const std::string document = test::ldb_xml_file({{}, std::string(children)});
  const auto database =
      read_ldb_xml(std::span(reinterpret_cast<const std::uint8_t*>(document.data()), document.size()));
  EXPECT_TRUE(database) << database.error().format_message();
  return database.value_or(Database{});
}

// Takes a complete document, root included, so a test can choose a wrong root or several Database
// elements. The result is returned unchecked for tests that expect an error.
LcfResult<Database> read_xml_document(std::string_view document) {
  return read_ldb_xml(std::span(reinterpret_cast<const std::uint8_t*>(document.data()), document.size()));
}

// Builds the expected table in the order given, without sorting or merging ids, so a comparison
// with it also checks the order of the records.
std::vector<Switch> switches(std::initializer_list<std::pair<std::int32_t, std::string_view>> entries) {
  std::vector<Switch> list;
  for (const auto& [id, name] : entries) list.push_back({{id, std::string(name)}});
  return list;
}

TEST(DatabaseTest, DefaultsHoldEmptyTablesAndDefaultRecords) {
  const Database database;
  EXPECT_EQ(database.header, "");
  EXPECT_EQ(database.version, 0);
  EXPECT_TRUE(database.actors.empty());
  EXPECT_TRUE(database.maniac_string_variables.empty());
  EXPECT_EQ(database.terms, Terms{});
  EXPECT_EQ(database.system, System{});
  EXPECT_EQ(database.battlecommands, BattleCommands{});
  // The extra parentheses around the second argument are needed: the preprocessor does not treat
  // braces as grouping, and would split the macro arguments at the commas of the initializer.
  EXPECT_EQ(CommonEvent{}, (CommonEvent{.id = 0, .name = "", .trigger = 5, .switch_flag = false, .switch_id = 1}));
}

// Every field of every record non-default, in both forms made from the same
// table of values.
TEST(DatabaseTest, WholeDatabaseReadsEqualFromLcfAndXml) {
  const auto fixture = test::database_fixture();
  const auto from_lcf = read_ldb(test::ldb_file(fixture), "");
  const std::string xml = test::ldb_xml_file(fixture);
  const auto from_xml = read_xml_document(xml);
  ASSERT_TRUE(from_lcf) << from_lcf.error().format_message();
  ASSERT_TRUE(from_xml) << from_xml.error().format_message();

  EXPECT_EQ(from_lcf->header, "LcfDataBase");
  EXPECT_EQ(from_xml->header, "");
  // Only the LCF form carries a header name, so it is cleared on a copy before the two databases
  // are compared as a whole.
  Database lcf = *from_lcf;
  lcf.header.clear();
  EXPECT_EQ(lcf, *from_xml);

  EXPECT_EQ(lcf.terms, test::terms_fixture().record);
  EXPECT_EQ(lcf.system, test::system_fixture().record);
  // Common events are checked against the fixture's record itself. The second entry of the table
  // has id 2, so the expected copy takes that id first.
  CommonEvent event = test::common_event_fixture().record;
  event.id = 2;
  ASSERT_EQ(lcf.commonevents.size(), 2u);
  EXPECT_EQ(lcf.commonevents[1], event);
  EXPECT_EQ(lcf.version, 1);
  EXPECT_NE(lcf.battlecommands, BattleCommands{});
  // A failed ASSERT returns only from this lambda, so a table of the wrong size is not indexed and
  // the tables after it are still checked. The decay strips the const reference from the element
  // type, which lets a default record be built for comparison.
  const auto expect_two = [](const auto& table, std::string_view name) {
    ASSERT_EQ(table.size(), 2u) << name;
    EXPECT_EQ(table[0].id, 1) << name;
    EXPECT_EQ(table[1].id, 2) << name;
    EXPECT_NE(table[0], std::decay_t<decltype(table[0])>{}) << name;
  };
  expect_two(lcf.actors, "actors");
  expect_two(lcf.skills, "skills");
  expect_two(lcf.items, "items");
  expect_two(lcf.enemies, "enemies");
  expect_two(lcf.troops, "troops");
  expect_two(lcf.terrains, "terrains");
  expect_two(lcf.attributes, "attributes");
  expect_two(lcf.states, "states");
  expect_two(lcf.animations, "animations");
  expect_two(lcf.chipsets, "chipsets");
  expect_two(lcf.switches, "switches");
  expect_two(lcf.variables, "variables");
  expect_two(lcf.classes, "classes");
  expect_two(lcf.battleranimations, "battleranimations");
  expect_two(lcf.maniac_string_variables, "maniac_string_variables");
}

TEST(DatabaseTest, LcfChunksReadInAnyOrderWithUnknownOnesSkipped) {
  const auto fixture = test::database_fixture();
  const Database in_order = read_ldb(test::ldb_file(fixture), "").value_or(Database{});

  // The body's chunks in reverse order, with chunks that hold nothing the
  // database keeps among them.
  LcfReader reader(fixture.lcf, "");
  // Holds one byte string per chunk, with its id and size still in front, so the chunks can be put
  // back in another order without encoding them again.
  std::vector<std::vector<std::uint8_t>> chunks;
  for (;;) {
    const std::size_t start = reader.position();
    const auto id = reader.read_ber();
    // Stops at the id 0 that ends a body, or when no further id can be read.
    if (!id || *id == 0) break;
    const auto size = reader.read_ber();
    ASSERT_TRUE(size);
    reader.seek(reader.position() + *size);
    // After the seek the position is the first byte behind the chunk's data, so the copied range
    // runs from the id to the end of the data.
    chunks.emplace_back(fixture.lcf.begin() + static_cast<std::ptrdiff_t>(start),
                        fixture.lcf.begin() + static_cast<std::ptrdiff_t>(reader.position()));
  }
  // The sixteen ids of kTableIds plus terms, system, battle commands and version make twenty. A
  // wrong split would show here before the shuffled body is built.
  ASSERT_EQ(chunks.size(), 20u);
  LcfBuilder shuffled;
  // Ids below, between and above the ones the database uses. 200 also needs two BER bytes, so an
  // id of more than one byte is skipped too.
  const std::uint32_t ignored_ids[] = {1, 10, 27, 28, 31, 34, 200};
  for (const auto id : ignored_ids) shuffled.chunk(id, LcfBuilder().ber(3).text("junk"));
  // Walking backwards also moves the system record in front of the actors, so the result must not
  // depend on which of the two is read first.
  for (auto chunk = chunks.rbegin(); chunk != chunks.rend(); ++chunk) shuffled.raw(*chunk);
  EXPECT_EQ(read_lcf_body(shuffled), in_order);
}

// Only the system record is read: a table whose records are damaged is
// stepped over by its chunk size.
TEST(DatabaseTest, SystemRecordAloneSkipsTheOtherChunks) {
  const auto fixture = test::database_fixture();
  const auto whole = read_ldb_raw(test::ldb_file(fixture));
  ASSERT_TRUE(whole);
  const auto system = read_ldb_system(test::ldb_file(fixture));
  ASSERT_TRUE(system) << system.error().format_message();
  EXPECT_EQ(*system, whole->system);

  LcfBuilder damaged;
  // The damaged table holds one actor with id 1 whose chunk 1 announces 0x7FFFFFFF bytes. The
  // chunk around it has a correct size, so a reader that steps over it lands on the intact fixture
  // body, while one that reads the actors fails.
  damaged.chunk(11, LcfBuilder().ber(1).ber(1).ber(1).ber(kMaxCount)).raw(fixture.lcf);
  EXPECT_FALSE(read_ldb_raw(ldb(damaged)));
  const auto skipped = read_ldb_system(ldb(damaged));
  ASSERT_TRUE(skipped) << skipped.error().format_message();
  EXPECT_EQ(*skipped, *system);
  // Reading the system record alone still checks the header: the same intact body under a map
  // tree's name is refused.
  EXPECT_FALSE(read_ldb_system(LcfBuilder().header("LcfMapTree").raw(fixture.lcf).bytes()));
}

TEST(DatabaseTest, LcfBodyWithoutChunksIsTheDefaultWithItsHeader) {
  Database expected;
  expected.header = "LcfDataBase";
  EXPECT_EQ(read_lcf_body(LcfBuilder()), expected);
  // An id of 0 ends the body, so the version chunk behind it is not read and the version stays 0.
  EXPECT_EQ(read_lcf_body(LcfBuilder().ber(0).int_chunk(26, 5)), expected);
}

TEST(DatabaseTest, LcfTablesKeepDataOrderAndIds) {
  // The ids 3, 1, 5 are neither sorted nor contiguous, and the table must keep them that way.
  // Switch 1 has only a chunk 2, which is skipped and leaves the name empty; switch 5 has a name
  // chunk of size 0, which also gives an empty name.
  const Database database = read_lcf_body(LcfBuilder().list_chunk(
      23,
      {{3, LcfBuilder().text_chunk(1, "C")}, {1, LcfBuilder().text_chunk(2, "x")}, {5, LcfBuilder().chunk(1, {})}}));
  EXPECT_EQ(database.switches, switches({{3, "C"}, {1, ""}, {5, ""}}));
}

TEST(DatabaseTest, LcfRepeatedTableIsReplacedAndEmptiedByNonPositiveCounts) {
  const LcfBuilder filled = LcfBuilder().list_chunk(24, {{1, LcfBuilder().text_chunk(1, "A")}});
  const Database replaced =
      read_lcf_body(LcfBuilder().raw(filled).list_chunk(24, {{2, LcfBuilder().text_chunk(1, "B")}}));
  ASSERT_EQ(replaced.variables.size(), 1u);
  EXPECT_EQ(replaced.variables[0], (Variable{{2, "B"}}));

  // 0xFFFFFFFF is -1 as a signed count. Like 0 it yields an empty table, and the records from the
  // earlier chunk are gone.
  for (const std::uint32_t count : {0u, 0xFFFFFFFFu}) {
    const Database emptied = read_lcf_body(LcfBuilder().raw(filled).chunk(24, LcfBuilder().ber(count)));
    EXPECT_TRUE(emptied.variables.empty()) << count;
  }
}

TEST(DatabaseTest, LcfTableCountBeyondTheFileEndMakesDefaultRecords) {
  // The chunk's 6 bytes are the count 3, the id 4 and a single record of 4 bytes: id 11, size 1,
  // value 3 and the closing 0. The data ends there, so the two other announced records come out as
  // defaults with id 0 instead of failing the read.
  const Database database =
      read_lcf_body(LcfBuilder().ber(25).ber(6).ber(3).ber(4).record(LcfBuilder().int_chunk(11, 3)));
  ASSERT_EQ(database.commonevents.size(), 3u);
  EXPECT_EQ(database.commonevents[0], (CommonEvent{.id = 4, .trigger = 3}));
  EXPECT_EQ(database.commonevents[1], CommonEvent{});
  EXPECT_EQ(database.commonevents[2], CommonEvent{});
}

TEST(DatabaseTest, LcfSingleRecordsOverlayAndVersionFollowsTheIntegerRule) {
  // Terms and system each arrive in two chunks. A second chunk changes only the fields it holds:
  // encounter goes from A to B while gold stays G, and ldb_id survives the chunk that sets
  // save_count.
  const Database database = read_lcf_body(LcfBuilder()
                                              .record_chunk(21, LcfBuilder().text_chunk(1, "A").text_chunk(95, "G"))
                                              .record_chunk(21, LcfBuilder().text_chunk(1, "B"))
                                              .record_chunk(22, LcfBuilder().int_chunk(10, 2003))
                                              .record_chunk(22, LcfBuilder().int_chunk(91, 4))
                                              .int_chunk(26, 7));
  EXPECT_EQ(database.terms.encounter, "B");
  EXPECT_EQ(database.terms.gold, "G");
  EXPECT_EQ(database.system.ldb_id, 2003);
  EXPECT_EQ(database.system.save_count, 4);
  EXPECT_EQ(database.version, 7);

  // Sizes outside 1 to 5 give 0 and skip the chunk, whatever it holds.
  for (const auto& body : {LcfBuilder(), LcfBuilder().raw({0x85, 0x86, 0x87, 0x88, 0x89, 0x0A})}) {
    // The version is 7 before the odd chunk, so the 0 checked below comes from that chunk and not
    // from the default. The switch table behind it reads correctly only if the reader resumed at
    // the exact end of the chunk.
    const Database after = read_lcf_body(
        LcfBuilder().int_chunk(26, 7).chunk(26, body).list_chunk(23, {{1, LcfBuilder().text_chunk(1, "kept")}}));
    EXPECT_EQ(after.version, 0) << body.size();
    EXPECT_EQ(after.switches, switches({{1, "kept"}})) << body.size();
  }
}

TEST(DatabaseTest, LcfCommonEventDropsTheCommandLength) {
  // One command: code 10110, indent 0, a string of 2 bytes, no parameters, then the four zero
  // bytes that end the list.
  const auto commands = LcfBuilder().ber(10110).ber(0).ber(2).text("Hi").ber(0).raw({0, 0, 0, 0});
  const Database database = read_lcf_body(LcfBuilder().list_chunk(
      25, {{1, LcfBuilder().int_chunk(21, 999).chunk(22, commands).chunk(12, LcfBuilder().ber(2))}}));
  ASSERT_EQ(database.commonevents.size(), 1u);
  // The 999 announced in chunk 21 does not decide how much is read from chunk 22 and is not kept.
  // Chunk 12 behind the commands still reads, and its value 2 counts as a set flag.
  EXPECT_EQ(database.commonevents[0].event_commands, (std::vector<EventCommand>{{10110, 0, "Hi", {}}}));
  EXPECT_TRUE(database.commonevents[0].switch_flag);
}

TEST(DatabaseTest, LcfTextsUseTheGivenEncoding) {
  // Eight bytes that code page 932 decodes as four two-byte characters, so the expected name has
  // four code points.
  const auto bytes =
      ldb(LcfBuilder().list_chunk(23, {{1, LcfBuilder().text_chunk(1, "\x83\x58\x83\x43\x83\x62\x83\x60")}}));
  const auto database = read_ldb(bytes, "932");
  ASSERT_TRUE(database) << database.error().format_message();
  EXPECT_EQ(database->switches, switches({{1, "\u30b9\u30a4\u30c3\u30c1"}}));
}

TEST(DatabaseTest, ActorFixupsRunAfterTheWholeRead) {
  // The system record comes after the actors: the fix-ups still see its
  // engine mark.
  const auto lcf_final_level = [](std::int32_t ldb_id) {
    // The actor has an id but no chunks, so its final level comes from the fix-up alone: 99 with
    // ldb_id 2003, 50 with 2000.
    const LcfBuilder body =
        LcfBuilder().list_chunk(11, {{1, LcfBuilder()}}).record_chunk(22, LcfBuilder().int_chunk(10, ldb_id));
    return read_lcf_body(body).actors.at(0).final_level;
  };
  EXPECT_EQ(lcf_final_level(2003), 99);
  EXPECT_EQ(lcf_final_level(2000), 50);
  const std::string actors = "<actors><Actor id=\"1\"/></actors>";
  const std::string system = "<system><System><ldb_id>2003</ldb_id></System></system>";
  // XML follows the same rule with the system element behind the actors. Without a system element
  // the level is 50.
  EXPECT_EQ(read_xml_database(actors + system).actors.at(0).final_level, 99);
  EXPECT_EQ(read_xml_database(actors).actors.at(0).final_level, 50);
}

TEST(DatabaseTest, LcfErrorsEndTheRead) {
  // The whole error value is compared, offsets included. An Eof holds the offset where the missing
  // data should start and the size asked for; a Ber holds the offset where the next byte of the
  // number was missing.
  struct Case {
    std::string_view name;
    std::vector<std::uint8_t> bytes;
    std::string_view encoding;
    LcfError error;
  };
  // Offsets count from the start of the file. For the name case the header takes bytes 0 to 11,
  // then table id, size, count, record id, field id and length fill 12 to 17, so the 40 bytes are
  // missed at 18. In the common event case the lone 0x81 sits at 18 and asks for a byte at 19. The
  // length 200 of the overlong header takes two bytes, hence offset 2.
  const Case cases[] = {
      {"unknown encoding", ldb(LcfBuilder()), "windows-9999x",
       LcfError{LcfError::Encoding{"unsupported encoding: windows-9999x"}}},
      {"empty input", {}, "", LcfError{LcfError::Header{"LcfDataBase", ""}}},
      {"map header", LcfBuilder().header("LcfMapUnit").bytes(), "",
       LcfError{LcfError::Header{"LcfDataBase", "LcfMapUnit"}}},
      {"header past the data", LcfBuilder().ber(200).text("LcfDataBase").bytes(), "", LcfError{LcfError::Eof{2, 200}}},
      {"name past the data", ldb(LcfBuilder().ber(23).ber(10).ber(1).ber(1).ber(1).ber(40).text("ab")), "",
       LcfError{LcfError::Eof{18, 40}}},
      {"cut-off common event length", ldb(LcfBuilder().ber(25).ber(4).ber(1).ber(1).ber(21).ber(1).raw({0x81})), "",
       LcfError{LcfError::Ber{19}}},
  };
  for (const auto& c : cases) {
    const auto database = read_ldb(c.bytes, c.encoding);
    ASSERT_FALSE(database) << c.name;
    EXPECT_EQ(database.error(), c.error) << c.name;
  }
}

// Every table announcing the largest count, alone at the end of the file
// (where each missing record would be a default) or all together.
TEST(DatabaseTest, HugeTableCountsReadWithBoundedMemory) {
  // 32 MiB. Reserving room for the announced two billion records, or creating them one by one,
  // would go far beyond it.
  constexpr std::uint64_t kBudget = 32u * 1024 * 1024;
  std::vector<std::vector<std::uint8_t>> files;
  LcfBuilder every_table;
  for (const auto id : kTableIds) {
    files.push_back(ldb(LcfBuilder().chunk(id, LcfBuilder().ber(kMaxCount))));
    every_table.chunk(id, LcfBuilder().ber(kMaxCount));
  }
  files.push_back(ldb(every_table));
  // The combined file is tiny: 12 header bytes plus sixteen chunks of 7 bytes (id, size and a
  // five-byte count) make 124.
  EXPECT_LE(files.back().size(), 128u);
  for (const auto& file : files) {
    // Created anew for each file, directly before the read. Only the memory is checked, not
    // whether the read succeeds, since in the combined file the bytes behind a count may be taken
    // for records.
    const AllocationCounter counter;
    const auto database = read_ldb(file, "");
    EXPECT_LT(counter.allocated_bytes(), kBudget) << file.size();
  }
}

TEST(DatabaseTest, XmlDatabaseWithoutChildrenIsTheDefault) {
  EXPECT_EQ(read_xml_database(""), Database{});
  // A root without a Database element is no error; it gives the same default as an empty Database
  // element.
  const auto without_database = read_xml_document("<LDB></LDB>");
  ASSERT_TRUE(without_database);
  EXPECT_EQ(*without_database, Database{});
}

TEST(DatabaseTest, XmlTablesFollowTheListRules) {
  const Database database = read_xml_database(
      "<switches><Switch id=\"3\"><name> C </name></Switch><Other id=\"4\"><name>x</name></Other>"
      "<Switch id=\"5\"/><Switch><name>no id</name><unknown>1</unknown></Switch></switches>"
      "<Switches><Switch id=\"9\"/></Switches>"
      "<variable><Variable id=\"1\"/></variable>"
      "<maniac_string_variables><StringVariable id=\"2\"><name>S</name></StringVariable></maniac_string_variables>");
  // Names keep their spaces, a Switch without an id gets 0, and the Other item is left out.
  // Element names match exactly: the capitalised Switches element neither replaces nor extends the
  // table, and the singular variable element fills nothing.
  EXPECT_EQ(database.switches, switches({{3, " C "}, {5, ""}, {0, "no id"}}));
  EXPECT_TRUE(database.variables.empty());
  ASSERT_EQ(database.maniac_string_variables.size(), 1u);
  EXPECT_EQ(database.maniac_string_variables[0], (StringVariable{{2, "S"}}));
}

TEST(DatabaseTest, XmlRepeatedElementsReplaceTablesAndOverlayRecords) {
  const Database database = read_xml_database(
      "<switches><Switch id=\"1\"/></switches><switches/>"
      "<variables><Variable id=\"1\"/></variables><variables><Variable id=\"2\"/></variables>"
      "<terms><Terms><encounter>A</encounter><gold>G</gold></Terms></terms>"
      "<terms><Terms><encounter>B</encounter></Terms><Other/></terms>"
      "<version>7</version><version>x</version>");
  // The empty second switches element leaves the first table in place, unlike an LCF count of 0,
  // whereas the second variables element holds an item and replaces the table. The version text x
  // is no number, so 7 stays.
  EXPECT_EQ(database.switches, switches({{1, ""}}));
  ASSERT_EQ(database.variables.size(), 1u);
  EXPECT_EQ(database.variables[0].id, 2);
  EXPECT_EQ(database.terms.encounter, "B");
  EXPECT_EQ(database.terms.gold, "G");
  EXPECT_EQ(database.version, 7);
}

TEST(DatabaseTest, XmlDatabaseElementsAllReadIntoOneRecord) {
  // The version inside Other is ignored. The empty Database element must not reset the 3 read
  // before it, and the last one adds its battle commands to the same record.
  const auto database = read_xml_document(
      "<LDB><Other><version>1</version></Other><Database><version>3</version></Database><Database/>"
      "<Database><battlecommands><BattleCommands><row>1</row></BattleCommands></battlecommands></Database></LDB>");
  ASSERT_TRUE(database) << database.error().format_message();
  EXPECT_EQ(database->version, 3);
  EXPECT_EQ(database->battlecommands.row, 1);
}

TEST(DatabaseTest, XmlCommonEventFieldsFollowTheValueRules) {
  struct Case {
    std::string_view children;
    CommonEvent expected;
  };
  // A flag is set only by a capital T once surrounding whitespace is removed. Numbers are trimmed
  // too, and text that is no number keeps the default, so the trigger stays 5 for often. Names
  // keep their spaces.
  const Case cases[] = {
      {"<switch_flag>\n T \t</switch_flag>", {.switch_flag = true}},
      {"<switch_flag>t</switch_flag>", {}},
      {"<switch_flag>true</switch_flag>", {}},
      {"<switch_flag>1</switch_flag>", {}},
      {"<trigger>often</trigger><switch_id> 12 </switch_id>", {.switch_id = 12}},
      {"<name> Hi </name><trigger>3</trigger>", {.name = " Hi ", .trigger = 3}},
      {"<event_commands><EventCommand><code>10</code><string>s</string></EventCommand></event_commands>",
       {.event_commands = {{10, 0, "s", {}}}}},
  };
  for (const auto& c : cases) {
    const Database database = read_xml_database(std::string("<commonevents><CommonEvent>") + std::string(c.children) +
                                                "</CommonEvent></commonevents>");
    ASSERT_EQ(database.commonevents.size(), 1u) << c.children;
    EXPECT_EQ(database.commonevents[0], c.expected) << c.children;
  }
}

TEST(DatabaseTest, XmlErrorsEndTheRead) {
  // Only the kind of error is compared, not its text. The LMU root is refused even though it holds
  // a Database element.
  const auto wrong_root = read_xml_document("<LMU><Database/></LMU>");
  ASSERT_FALSE(wrong_root);
  EXPECT_TRUE(std::holds_alternative<LcfError::Xml>(wrong_root.error().value));
  // The gold element is still open when the Terms end tag arrives, which makes the document
  // malformed.
  const auto bad_nesting = read_xml_document("<LDB><Database><terms><Terms><gold>G</Terms></terms></Database></LDB>");
  ASSERT_FALSE(bad_nesting);
  EXPECT_TRUE(std::holds_alternative<LcfError::Xml>(bad_nesting.error().value));
}

}  // namespace
}  // namespace corvalen::lcf
