/*
 * Checks which bytes of a game's texts are handed to encoding detection, and in what order.
 * Databases are filled in directly or built as file bytes and read back raw, so that texts keep
 * their stored bytes; the short sample, the two-phase full sample and the ini title lines are then
 * compared with literal strings, where the space after each text counts. The last tests hold a
 * read that keeps only the sampled texts against the whole raw read, by sample, by field and by
 * error message.
 */
#include "lcf/text/encoding_samples.hpp"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "lcf/database/sampled_texts.hpp"
#include "lcf/reader/data_file.hpp"
#include "lcf/text/encoding_detection.hpp"
#include "support/lcf/database_fixtures.hpp"
#include "support/lcf/lcf_builder.hpp"

namespace corvalen::lcf {
namespace {

using test::LcfBuilder;

Bytes bytes_of(std::string_view text) { return Bytes(text.begin(), text.end()); }

std::string text_of(const Bytes& bytes) { return std::string(bytes.begin(), bytes.end()); }

// Names "<prefix>1", "<prefix>2", ... for a table of `count` records.
template <typename Record>
std::vector<Record> table(int count, std::string_view prefix) {
  std::vector<Record> records(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i)
    records[static_cast<std::size_t>(i)].name = std::string(prefix) + std::to_string(i + 1);
  return records;
}

// `count` high bytes (Shift_JIS "あ" pairs, so the sample still reads as
// Japanese), in a text of that many bytes.
std::string high_bytes(int count) {
  std::string text;
  // An odd count ends in a lead byte without its partner: 3 gives 82 A0 82. The detection cases
  // below depend on the exact number of high bytes.
  for (int i = 0; i < count; ++i) text.push_back(static_cast<char>(i % 2 == 0 ? 0x82 : 0xA0));
  return text;
}

TEST(EncodingSamples, ShortSampleTakesTheStoredBytesOfTheMenuTerms) {
  // "セーブ" in Shift_JIS.
  constexpr std::string_view kSave = "\x83\x5A\x81\x5B\x83\x75";
  // The terms are stored in the order 110, 153, 112, 101, but the sample expects 110, 112, 153:
  // the sampler sets the order, not the file. Term 101 must not appear at all.
  const auto file = LcfBuilder()
                        .header(kDatabaseHeader)
                        .record_chunk(21, LcfBuilder()
                                              .text_chunk(110, kSave)
                                              .text_chunk(153, "No")
                                              .text_chunk(112, "Quit")
                                              .text_chunk(101, "Fight"))
                        .bytes();
  const auto raw = read_ldb_raw(file);
  ASSERT_TRUE(raw);
  EXPECT_EQ(database_text_sample_short(*raw), bytes_of(std::string(kSave) + " Quit No "));

  // Read with a decoding reader, the sample holds the decoded UTF-8 bytes.
  const auto decoded = read_ldb(file, "932");
  ASSERT_TRUE(decoded);
  EXPECT_EQ(database_text_sample_short(*decoded), bytes_of("\xE3\x82\xBB\xE3\x83\xBC\xE3\x83\x96 Quit No "));
}

// Seventeen records in each leading table put exactly one past the 16 that phase one takes, so
// record 17 shows where phase two picks up. Items 1 and 17 both have a description, but only the
// later one is expected, since phase one takes just the names of items.
Database ascii_database() {
  Database database;
  database.system.frame_name = "Frame";
  database.system.boat_name = "Boat";
  database.terms.file = "File";
  database.terms.exit_game_message = "Bye";
  database.terms.encounter = "Met";
  database.terms.shop_leave1 = "Leave";
  database.terms.gold = "G";  // not sampled
  database.actors = table<Actor>(17, "A");
  database.actors[0].title = "T1";
  database.actors[16].title = "T17";
  database.items = table<Item>(17, "I");
  database.items[0].description = "not sampled";
  database.items[16].description = "D17";
  database.skills = table<Skill>(17, "S");
  database.enemies = table<Enemy>(17, "E");
  database.states = table<State>(1, "St");
  database.classes = table<Class>(1, "C");
  database.switches = table<Switch>(1, "Sw");
  database.variables = table<Variable>(1, "V");
  database.commonevents = table<CommonEvent>(1, "Ce");
  // Each command's string is its own code, so the sample tells which commands were taken. The
  // first four are expected; 10150 and 12010 carry text too but must be left out.
  for (const std::int32_t code : {10110, 10140, 20110, 20140, 10150, 12010}) {
    EventCommand command;
    command.code = code;
    command.string = std::to_string(code);
    database.commonevents[0].event_commands.push_back(command);
  }
  return database;
}

// Gives the 16 names phase one takes from one table. Prefix "A" with extra "T1" gives "A1 T1 A2
// ... A16 ", a title following its actor's name.
std::string leading_names(std::string_view prefix, std::string_view extra_after_first = "") {
  std::string names;
  for (int i = 1; i <= 16; ++i) {
    names += std::string(prefix) + std::to_string(i) + " ";
    if (i == 1 && !extra_after_first.empty()) names += std::string(extra_after_first) + " ";
  }
  return names;
}

TEST(EncodingSamples, FullSampleGoesOnPastPhaseOneOnlyWhileAscii) {
  const Database database = ascii_database();
  const std::string phase_one = "Boat Frame Met Bye File Leave " + leading_names("A", "T1") + leading_names("I") +
                                leading_names("S") + leading_names("E");
  // Phase two resumes at record 17 of the leading tables, then goes on to tables that phase one
  // does not touch.
  const std::string phase_two = "A17 T17 I17 D17 S17 E17 St1 C1 Sw1 V1 Ce1 10110 10140 20110 20140 ";
  EXPECT_EQ(text_of(database_text_sample(database)), phase_one + phase_two);

  // One high byte anywhere in phase one ends the sample there.
  Database accented = database;
  // Index 15 is the sixteenth enemy, the last text of phase one. The sample therefore still holds
  // all of phase one, and the high byte only keeps phase two out.
  accented.enemies[15].name = "E\xE9";
  const std::string sample = text_of(database_text_sample(accented));
  EXPECT_TRUE(sample.ends_with(" E15 E\xE9 ")) << sample;
  EXPECT_EQ(sample.find("St1"), std::string::npos);

  // A high byte only past the first 16 actors is reached by phase two.
  Database korean = database;
  korean.actors[16].name = "\xC7\xD1";
  EXPECT_NE(text_of(database_text_sample(korean)).find("\xC7\xD1 T17 "), std::string::npos);
}

TEST(EncodingSamples, DetectionThresholds) {
  const std::vector<std::string> japanese = guess_encodings(bytes_of(high_bytes(4)));
  const std::vector<std::string> western = {"ibm-5348_P100-1997"};
  // If four high bytes ranked as plain Windows-1252, the case that ranks extra_a alone could not
  // be told from an ordinary western answer.
  ASSERT_NE(japanese, western);
  struct Case {
    const char* what;
    std::string menu_save;
    std::string actor_name;
    std::string extra_a;
    std::string extra_b;
    std::vector<std::string> expected;
  };
  // Expected lists come from guess_encodings on the very bytes that should be ranked. With an
  // ASCII menu, 4 high bytes in extra_a replace the database's own texts, while 3 are appended to
  // them. Once those texts hold 24 high bytes both extras are ignored; at 22 + 1 = 23 extra_b
  // still joins.
  const Case cases[] = {
      {"nothing to rank", "", "", "", "", {}},
      {"ASCII menu, a with 4 high bytes is ranked alone", "Save", "Caf\xE9", high_bytes(4), "", japanese},
      {"ASCII menu, a with 3 high bytes joins the full sample", "Save", "Caf\xE9", high_bytes(3), "",
       guess_encodings(bytes_of("Save Caf\xE9 " + high_bytes(3)))},
      {"a few high bytes: a and b are appended", "Save", "Caf\xE9", "", high_bytes(4),
       guess_encodings(bytes_of("Save Caf\xE9 " + high_bytes(4)))},
      {"24 high bytes are enough", "", high_bytes(24), "\xE9\xE9\xE9", "\xE9",
       guess_encodings(bytes_of(high_bytes(24) + " "))},
      {"23 are not", "", high_bytes(22) + "\xE9", "", "\xE9\xE9\xE9\xE9\xE9\xE9",
       guess_encodings(bytes_of(high_bytes(22) + "\xE9 \xE9\xE9\xE9\xE9\xE9\xE9"))},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Database database;
    database.terms.menu_save = c.menu_save;
    if (!c.actor_name.empty()) {
      database.actors.resize(1);
      database.actors[0].name = c.actor_name;
    }
    EXPECT_EQ(detect_database_encoding(database, bytes_of(c.extra_a), bytes_of(c.extra_b)), c.expected);
  }
}

TEST(EncodingSamples, GameTitleLinesOfUndecodedIni) {
  struct Case {
    std::string_view ini;
    std::string_view titles;
  };
  // The key matches in either letter case and also outside [RPG_RT]; blanks around key and value
  // are trimmed. An empty value adds nothing, not even its space. A blank inside the key, a
  // missing "=" or the key to the right of "=" gives no title.
  const Case cases[] = {
      {" gametitle = Hero Quest \r\nGAMETITLE=Hero\nGameTitle=\n", "Hero Quest Hero "},
      {"[RPG_RT]\r\nGame Title=No\r\nGameTitle No\r\n=GameTitle\r\n[Other]\r\nGameTitle=\x83\x65\r", "\x83\x65 "},
      {"\tGameTitle\t=\tTab\t", "Tab "},
      {"", ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(text_of(game_title_bytes_from_ini(bytes_of(c.ini))), c.titles) << c.ini;
  }
}

// The table with only the ids and the given texts of its records.
template <typename Record, typename... Texts>
std::vector<Record> only_texts(const std::vector<Record>& table, Texts... texts) {
  // Fields not listed keep their defaults, so a comparison with this table also fails when the
  // sampled read holds too much.
  std::vector<Record> kept(table.size());
  for (std::size_t i = 0; i < table.size(); ++i) {
    kept[i].id = table[i].id;
    ((kept[i].*texts = table[i].*texts), ...);
  }
  return kept;
}

std::string error_of(const LcfResult<Database>& result) {
  return result ? "no error" : result.error().format_message();
}

// A database file whose first actor is named `actor_name` (stored bytes),
// with a switch, a state and a common event holding a message, a
// parameter-only command and a choice after it.
Bytes small_database(std::string_view actor_name) {
  // A command is written as code, indent, string length, string, parameter count and parameters:
  // 10310 has indent 1, no string and the parameters 5 and 7. A changed text needs its length
  // changed too, or what follows is read out of step. The four zeros form an empty command that
  // closes the list.
  const LcfBuilder commands = LcfBuilder()
                                  .ber(10110).ber(0).ber(5).text("Hello").ber(0)
                                  .ber(10310).ber(1).ber(0).ber(2).ber(5).ber(7)
                                  .ber(10140).ber(1).ber(3).text("Yes").ber(1).ber(0)
                                  .raw({0, 0, 0, 0});
  return LcfBuilder()
      .header("LcfDataBase")
      .list_chunk(11, {{1, LcfBuilder().text_chunk(1, actor_name)}})
      .list_chunk(18, {{1, LcfBuilder().text_chunk(1, "Poison")}})
      .list_chunk(23, {{1, LcfBuilder().text_chunk(1, "Door open")}})
      .list_chunk(25, {{1, LcfBuilder().text_chunk(1, "Intro").chunk(22, commands)}})
      .raw({0})
      .bytes();
}

// The sampled read gives the sample the whole raw read gives, and holds
// only what that sample takes: the later tables only while the leading
// texts are ASCII, of the commands only those the player reads, without
// their parameters.
TEST(SampledTexts, HoldWhatTheSampleTakes) {
  struct Case {
    std::string_view label;
    Bytes file;
    bool later_tables;
  };
  const Case cases[] = {
      {"ASCII leading texts", small_database("Alex"), true},
      {"leading texts in a code page", small_database("\x83\x41\x83\x8c"), false},
      {"every field set", test::ldb_file(test::database_fixture()), false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    const auto whole = read_ldb_raw(c.file);
    const auto sampled = read_ldb_sampled_texts(c.file);
    ASSERT_TRUE(whole) << error_of(whole);
    ASSERT_TRUE(sampled) << error_of(sampled);
    EXPECT_EQ(database_text_sample(*sampled), database_text_sample(*whole));
    EXPECT_EQ(database_text_sample_short(*sampled), database_text_sample_short(*whole));

    Database expected;
    expected.header = whole->header;
    expected.terms = whole->terms;
    expected.system = whole->system;
    expected.actors = only_texts(whole->actors, &Actor::name, &Actor::title);
    expected.skills = only_texts(whole->skills, &Skill::name, &Skill::description);
    // Descriptions are held for all items, although the full sample skips those of the first 16.
    expected.items = only_texts(whole->items, &Item::name, &Item::description);
    expected.enemies = only_texts(whole->enemies, &Enemy::name);
    // Otherwise these tables stay empty here, so a sampled read that goes on to them after a high
    // byte fails the comparison.
    if (c.later_tables) {
      expected.states = only_texts(whole->states, &State::name);
      expected.classes = only_texts(whole->classes, &Class::name);
      expected.switches = only_texts(whole->switches, &Switch::name);
      expected.variables = only_texts(whole->variables, &Variable::name);
      expected.commonevents = only_texts(whole->commonevents, &CommonEvent::name);
      for (std::size_t i = 0; i < expected.commonevents.size(); ++i) {
        for (const EventCommandView command : whole->commonevents[i].event_commands) {
          // In the small database "Hello" and "Yes" stay with their indents but lose their
          // parameters, and 10310 is dropped.
          if (is_shown_text_command(command.code))
            expected.commonevents[i].event_commands.push_back({command.code, command.indent, command.string, {}});
        }
      }
    }
    EXPECT_EQ(*sampled, expected);
  }
}

TEST(SampledTexts, RefuseWhatTheRawReadRefuses) {
  // The second input is a well-formed header of another kind, 0x0A being the length of the
  // ten-letter name. As the raw read must fail first, equal messages show that the sampled read
  // failed for the same reason.
  for (const Bytes& bytes : {Bytes{}, bytes_of("\x0aLcfMapTree")}) {
    const auto raw = read_ldb_raw(bytes);
    ASSERT_FALSE(raw.has_value());
    EXPECT_EQ(error_of(read_ldb_sampled_texts(bytes)), error_of(raw));
  }
}

}  // namespace
}  // namespace corvalen::lcf
