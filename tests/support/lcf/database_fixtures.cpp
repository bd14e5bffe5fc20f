/*
 * Builds test records for the terms, the system record and a common event, and joins them with
 * other records' fixtures into a whole database. A FixtureTable spreads each value over three
 * places: a chunk of the LCF form, an XML element and a member of the expected record. Tables can
 * hold other tables, and fixture() turns a finished one into both stored forms plus the record.
 * database_fixture() then wraps such results as tables or single records under their chunk ids,
 * and the two file functions add what surrounds the body in a file. Each call builds its data
 * anew, so callers share no changeable state.
 */
#include "support/lcf/database_fixtures.hpp"

#include <fmt/format.h>

#include <array>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "lcf/reader/data_file.hpp"
#include "support/lcf/actor_skill_enemy_fixtures.hpp"
#include "support/lcf/lcf_builder.hpp"
#include "support/lcf/terrain_animation_battle_chipset_fixtures.hpp"

namespace corvalen::test {
namespace {

// The fields of a record in both forms, each made from one value, together
// with the record those values describe.
template <typename Record>
class FixtureTable {
 public:
  // The typed adders below end here; only lcf_only() bypasses it. The encoded field and the
  // member's value arrive as separate arguments and are not compared, so each adder must derive
  // both from one value. std::type_identity_t keeps `value` out of template deduction: Field comes
  // from the member pointer alone, which lets i16_array() pass an initializer_list for a vector
  // member. Deduced from both arguments, the two types would conflict and the call would not
  // compile.
  template <typename Field>
  FixtureTable& add(FixtureField field, Field Record::*member, std::type_identity_t<Field> value) {
    // Fields keep the order of the calls, and record_fixture() writes chunks and elements in that
    // order. Adding one member twice would leave two chunks in the stored form, while the record
    // keeps just the last value.
    fields_.push_back(std::move(field));
    record_.*member = std::move(value);
    return *this;
  }

  // The cast keeps the bit pattern of a negative number, since the LCF form has no separate sign.
  // For example -1 becomes 0xFFFFFFFF, which takes five bytes at seven bits each, while the XML
  // text stays "-1".
  FixtureTable& integer(std::uint32_t id, std::string_view name, std::int32_t Record::*member, std::int32_t value) {
    return add({id, std::string(name), LcfBuilder().ber(static_cast<std::uint32_t>(value)), std::to_string(value)},
               member, value);
  }

  // A false flag is written out as a chunk holding 0 and the letter F, not left out. That matters
  // for a field whose default is true: a missing chunk would leave the default in place.
  FixtureTable& flag(std::uint32_t id, std::string_view name, bool Record::*member, bool value) {
    return add({id, std::string(name), LcfBuilder().ber(value ? 1 : 0), value ? "T" : "F"}, member, value);
  }

  // `value` holds no XML markup characters.
  FixtureTable& text(std::uint32_t id, std::string_view name, std::string Record::*member, std::string_view value) {
    // The value goes into the element unescaped, unlike in text_field(), so an ampersand or an
    // angle bracket would spoil the XML form while the LCF form stayed right.
    return add({id, std::string(name), LcfBuilder().text(value), std::string(value)}, member, std::string(value));
  }

  // The chunk holds just the 16-bit values with no count before them, so a reader has to derive
  // the number of entries from the chunk's size. Where a format also stores a count, it is added
  // separately with lcf_only().
  FixtureTable& i16_array(std::uint32_t id, std::string_view name, std::vector<std::int16_t> Record::*member,
                          std::initializer_list<std::int16_t> values) {
    LcfBuilder lcf;
    std::string tokens;
    for (const auto value : values) {
      lcf.le16({value});
      // The blank comes before every token, so {3, -2, 7} gives " 3 -2 7" with a leading blank.
      // Reading the XML form must therefore skip blanks before the first number.
      tokens += fmt::format(" {}", value);
    }
    return add({id, std::string(name), std::move(lcf), std::move(tokens)}, member, values);
  }

  // A nested record: its element holds one element named after its type.
  template <typename Nested>
  FixtureTable& nested(std::uint32_t id, std::string_view name, Nested Record::*member, std::string_view type,
                       const FixtureTable<Nested>& nested) {
    // The inner fields are encoded on their own first. The result already ends with the 0 that
    // closes a record, so it can be copied in raw as the chunk's data; a further 0 would be a
    // stray byte.
    const RecordFixture fixture = record_fixture(nested.fields_);
    return add({id, std::string(name), LcfBuilder().raw(fixture.lcf), xml_element(type, fixture.xml)}, member,
               nested.record_);
  }

  // A list of records with their ids.
  template <typename Item>
  FixtureTable& list(std::uint32_t id, std::string_view name, std::vector<Item> Record::*member,
                     std::string_view item_element,
                     const std::vector<std::pair<std::int32_t, FixtureTable<Item>>>& items) {
    // The LCF form is the number of items, then for each item its id and its chunks up to the
    // closing 0. Two items with ids 1 and 2 give 2, 1, first record, 2, second record. The count
    // must match the items that follow, because it is the first thing in the data.
    LcfBuilder lcf;
    lcf.ber(static_cast<std::uint32_t>(items.size()));
    std::string children;
    std::vector<Item> records;
    for (const auto& [item_id, item] : items) {
      const RecordFixture fixture = record_fixture(item.fields_);
      lcf.ber(static_cast<std::uint32_t>(item_id)).raw(fixture.lcf);
      // In the XML form the id is an attribute and the item count is not written at all; it
      // follows from the number of child elements.
      children += fmt::format(R"(<{0} id="{1}">{2}</{0}>)", item_element, item_id, fixture.xml);
      records.push_back(item.record_);
      // An item's table does not know its id, so the copied record still has the default one. It
      // is set here to the id written in both forms; without this the expected list would differ
      // from what a reader returns.
      records.back().id = item_id;
    }
    return add({id, std::string(name), std::move(lcf), std::move(children)}, member, std::move(records));
  }

  // A chunk of the LCF form alone, which sets no field.
  FixtureTable& lcf_only(std::uint32_t id, const LcfBuilder& data) {
    // The empty XML name makes record_fixture() write the chunk without an element. The record is
    // left alone too, so a reader passes only if this chunk changes nothing that the other fields
    // describe.
    fields_.push_back({id, "", data, ""});
    return *this;
  }

  // Works on a finished table without changing it, so it can be called more than once and each
  // result is an independent copy.
  ExpectedRecordFixture<Record> fixture() const {
    ExpectedRecordFixture<Record> fixture;
    // The cast assigns only the RecordFixture base, that is the two stored forms. The expected
    // record is a member of the derived type and is filled separately below.
    static_cast<RecordFixture&>(fixture) = record_fixture(fields_);
    fixture.record = record_;
    return fixture;
  }

 private:
  // Every FixtureTable specialization is a class of its own, so FixtureTable of System may not
  // look into FixtureTable of Music by default. nested() and list() read the private fields_ and
  // record_ of other specializations and need this.
  template <typename Other>
  friend class FixtureTable;

  std::vector<FixtureField> fields_;
  // The braces give members that no adder sets their default values. A field missing from a table
  // is thus missing from both stored forms and default in the record, and the comparison passes
  // without testing it.
  Record record_{};
};

// The seed shifts every value, so pieces of music with different seeds differ in all five fields.
// Seed 1 gives "Theme1" with a non-ASCII character after it, fadein 1001, volume 61, tempo 111 and
// balance 21. The ranges of the fields stay apart for the seeds 1 to 8 used below, so two swapped
// fields show as well.
FixtureTable<lcf::Music> music_table(int seed) {
  FixtureTable<lcf::Music> table;
  table.text(1, "name", &lcf::Music::name, fmt::format("Theme{} \u66f2", seed))
      .integer(2, "fadein", &lcf::Music::fadein, 1000 + seed)
      .integer(3, "volume", &lcf::Music::volume, 60 + seed)
      .integer(4, "tempo", &lcf::Music::tempo, 110 + seed)
      .integer(5, "balance", &lcf::Music::balance, 20 + seed);
  // The chain above returns a reference to the local table. Naming the table here lets it be moved
  // out, while returning the chain itself would copy it.
  return table;
}

// A sound has no chunk 2, so its ids run 1, 3, 4, 5. For the seeds 1 to 12 used below the volumes
// are 31 to 42, the tempos 121 to 132 and the balances 71 to 82, none of them shared between two
// fields.
FixtureTable<lcf::Sound> sound_table(int seed) {
  FixtureTable<lcf::Sound> table;
  table.text(1, "name", &lcf::Sound::name, fmt::format("Se{}", seed))
      .integer(3, "volume", &lcf::Sound::volume, 30 + seed)
      .integer(4, "tempo", &lcf::Sound::tempo, 120 + seed)
      .integer(5, "balance", &lcf::Sound::balance, 70 + seed);
  return table;
}

// The ids within one battler differ, so a weapon read as a shield shows. Seed 0 gives actor 2,
// level 40 and equipment 3, 4, 5, 6, 7; seed 10 gives 12, 50 and 13, 14, 15, 16, 7. The accessory
// does not follow the seed, so seed 1 would make the helmet equal to it.
FixtureTable<lcf::TestBattler> test_battler_table(int seed) {
  using lcf::TestBattler;
  FixtureTable<TestBattler> table;
  table.integer(1, "actor_id", &TestBattler::actor_id, 2 + seed)
      .integer(2, "level", &TestBattler::level, 40 + seed)
      .integer(11, "weapon_id", &TestBattler::weapon_id, 3 + seed)
      .integer(12, "shield_id", &TestBattler::shield_id, 4 + seed)
      .integer(13, "armor_id", &TestBattler::armor_id, 5 + seed)
      .integer(14, "helmet_id", &TestBattler::helmet_id, 6 + seed)
      .integer(15, "accessory_id", &TestBattler::accessory_id, 7);
  return table;
}

// Ties a term's chunk id and XML element name to the member that must receive it. Being plain
// data, the rows let one loop build the whole record.
struct TermField {
  std::uint32_t id;
  // Used both as the element name and as part of the term's text, so it has to be exactly the name
  // the XML form uses.
  std::string_view name;
  std::string lcf::Terms::*member;
};

// The ids rise but have gaps, for example 39 is followed by 41 and 51 by 54, so a row's position
// says nothing about its id. Spellings such as gold_recieved_a belong to the element names and
// must not be corrected here alone. A term without a row keeps its default text and goes untested,
// so a new member of lcf::Terms needs a row too.
constexpr auto kTermFields = std::to_array<TermField>({
    {1, "encounter", &lcf::Terms::encounter},
    {2, "special_combat", &lcf::Terms::special_combat},
    {3, "escape_success", &lcf::Terms::escape_success},
    {4, "escape_failure", &lcf::Terms::escape_failure},
    {5, "victory", &lcf::Terms::victory},
    {6, "defeat", &lcf::Terms::defeat},
    {7, "exp_received", &lcf::Terms::exp_received},
    {8, "gold_recieved_a", &lcf::Terms::gold_recieved_a},
    {9, "gold_recieved_b", &lcf::Terms::gold_recieved_b},
    {10, "item_recieved", &lcf::Terms::item_recieved},
    {11, "attacking", &lcf::Terms::attacking},
    {12, "enemy_critical", &lcf::Terms::enemy_critical},
    {13, "actor_critical", &lcf::Terms::actor_critical},
    {14, "defending", &lcf::Terms::defending},
    {15, "observing", &lcf::Terms::observing},
    {16, "focus", &lcf::Terms::focus},
    {17, "autodestruction", &lcf::Terms::autodestruction},
    {18, "enemy_escape", &lcf::Terms::enemy_escape},
    {19, "enemy_transform", &lcf::Terms::enemy_transform},
    {20, "enemy_damaged", &lcf::Terms::enemy_damaged},
    {21, "enemy_undamaged", &lcf::Terms::enemy_undamaged},
    {22, "actor_damaged", &lcf::Terms::actor_damaged},
    {23, "actor_undamaged", &lcf::Terms::actor_undamaged},
    {24, "skill_failure_a", &lcf::Terms::skill_failure_a},
    {25, "skill_failure_b", &lcf::Terms::skill_failure_b},
    {26, "skill_failure_c", &lcf::Terms::skill_failure_c},
    {27, "dodge", &lcf::Terms::dodge},
    {28, "use_item", &lcf::Terms::use_item},
    {29, "hp_recovery", &lcf::Terms::hp_recovery},
    {30, "parameter_increase", &lcf::Terms::parameter_increase},
    {31, "parameter_decrease", &lcf::Terms::parameter_decrease},
    {32, "enemy_hp_absorbed", &lcf::Terms::enemy_hp_absorbed},
    {33, "actor_hp_absorbed", &lcf::Terms::actor_hp_absorbed},
    {34, "resistance_increase", &lcf::Terms::resistance_increase},
    {35, "resistance_decrease", &lcf::Terms::resistance_decrease},
    {36, "level_up", &lcf::Terms::level_up},
    {37, "skill_learned", &lcf::Terms::skill_learned},
    {38, "battle_start", &lcf::Terms::battle_start},
    {39, "miss", &lcf::Terms::miss},
    {41, "shop_greeting1", &lcf::Terms::shop_greeting1},
    {42, "shop_regreeting1", &lcf::Terms::shop_regreeting1},
    {43, "shop_buy1", &lcf::Terms::shop_buy1},
    {44, "shop_sell1", &lcf::Terms::shop_sell1},
    {45, "shop_leave1", &lcf::Terms::shop_leave1},
    {46, "shop_buy_select1", &lcf::Terms::shop_buy_select1},
    {47, "shop_buy_number1", &lcf::Terms::shop_buy_number1},
    {48, "shop_purchased1", &lcf::Terms::shop_purchased1},
    {49, "shop_sell_select1", &lcf::Terms::shop_sell_select1},
    {50, "shop_sell_number1", &lcf::Terms::shop_sell_number1},
    {51, "shop_sold1", &lcf::Terms::shop_sold1},
    {54, "shop_greeting2", &lcf::Terms::shop_greeting2},
    {55, "shop_regreeting2", &lcf::Terms::shop_regreeting2},
    {56, "shop_buy2", &lcf::Terms::shop_buy2},
    {57, "shop_sell2", &lcf::Terms::shop_sell2},
    {58, "shop_leave2", &lcf::Terms::shop_leave2},
    {59, "shop_buy_select2", &lcf::Terms::shop_buy_select2},
    {60, "shop_buy_number2", &lcf::Terms::shop_buy_number2},
    {61, "shop_purchased2", &lcf::Terms::shop_purchased2},
    {62, "shop_sell_select2", &lcf::Terms::shop_sell_select2},
    {63, "shop_sell_number2", &lcf::Terms::shop_sell_number2},
    {64, "shop_sold2", &lcf::Terms::shop_sold2},
    {67, "shop_greeting3", &lcf::Terms::shop_greeting3},
    {68, "shop_regreeting3", &lcf::Terms::shop_regreeting3},
    {69, "shop_buy3", &lcf::Terms::shop_buy3},
    {70, "shop_sell3", &lcf::Terms::shop_sell3},
    {71, "shop_leave3", &lcf::Terms::shop_leave3},
    {72, "shop_buy_select3", &lcf::Terms::shop_buy_select3},
    {73, "shop_buy_number3", &lcf::Terms::shop_buy_number3},
    {74, "shop_purchased3", &lcf::Terms::shop_purchased3},
    {75, "shop_sell_select3", &lcf::Terms::shop_sell_select3},
    {76, "shop_sell_number3", &lcf::Terms::shop_sell_number3},
    {77, "shop_sold3", &lcf::Terms::shop_sold3},
    {80, "inn_a_greeting_1", &lcf::Terms::inn_a_greeting_1},
    {81, "inn_a_greeting_2", &lcf::Terms::inn_a_greeting_2},
    {82, "inn_a_greeting_3", &lcf::Terms::inn_a_greeting_3},
    {83, "inn_a_accept", &lcf::Terms::inn_a_accept},
    {84, "inn_a_cancel", &lcf::Terms::inn_a_cancel},
    {85, "inn_b_greeting_1", &lcf::Terms::inn_b_greeting_1},
    {86, "inn_b_greeting_2", &lcf::Terms::inn_b_greeting_2},
    {87, "inn_b_greeting_3", &lcf::Terms::inn_b_greeting_3},
    {88, "inn_b_accept", &lcf::Terms::inn_b_accept},
    {89, "inn_b_cancel", &lcf::Terms::inn_b_cancel},
    {92, "possessed_items", &lcf::Terms::possessed_items},
    {93, "equipped_items", &lcf::Terms::equipped_items},
    {95, "gold", &lcf::Terms::gold},
    {101, "battle_fight", &lcf::Terms::battle_fight},
    {102, "battle_auto", &lcf::Terms::battle_auto},
    {103, "battle_escape", &lcf::Terms::battle_escape},
    {104, "command_attack", &lcf::Terms::command_attack},
    {105, "command_defend", &lcf::Terms::command_defend},
    {106, "command_item", &lcf::Terms::command_item},
    {107, "command_skill", &lcf::Terms::command_skill},
    {108, "menu_equipment", &lcf::Terms::menu_equipment},
    {110, "menu_save", &lcf::Terms::menu_save},
    {112, "menu_quit", &lcf::Terms::menu_quit},
    {114, "new_game", &lcf::Terms::new_game},
    {115, "load_game", &lcf::Terms::load_game},
    {117, "exit_game", &lcf::Terms::exit_game},
    {118, "status", &lcf::Terms::status},
    {119, "row", &lcf::Terms::row},
    {120, "order", &lcf::Terms::order},
    {121, "wait_on", &lcf::Terms::wait_on},
    {122, "wait_off", &lcf::Terms::wait_off},
    {123, "level", &lcf::Terms::level},
    {124, "health_points", &lcf::Terms::health_points},
    {125, "spirit_points", &lcf::Terms::spirit_points},
    {126, "normal_status", &lcf::Terms::normal_status},
    {127, "exp_short", &lcf::Terms::exp_short},
    {128, "lvl_short", &lcf::Terms::lvl_short},
    {129, "hp_short", &lcf::Terms::hp_short},
    {130, "sp_short", &lcf::Terms::sp_short},
    {131, "sp_cost", &lcf::Terms::sp_cost},
    {132, "attack", &lcf::Terms::attack},
    {133, "defense", &lcf::Terms::defense},
    {134, "spirit", &lcf::Terms::spirit},
    {135, "agility", &lcf::Terms::agility},
    {136, "weapon", &lcf::Terms::weapon},
    {137, "shield", &lcf::Terms::shield},
    {138, "armor", &lcf::Terms::armor},
    {139, "helmet", &lcf::Terms::helmet},
    {140, "accessory", &lcf::Terms::accessory},
    {146, "save_game_message", &lcf::Terms::save_game_message},
    {147, "load_game_message", &lcf::Terms::load_game_message},
    {148, "file", &lcf::Terms::file},
    {151, "exit_game_message", &lcf::Terms::exit_game_message},
    {152, "yes", &lcf::Terms::yes},
    {153, "no", &lcf::Terms::no},
    {161, "maniac_item_received_a", &lcf::Terms::maniac_item_received_a},
    {162, "maniac_level_up_a", &lcf::Terms::maniac_level_up_a},
    {163, "maniac_level_up_b", &lcf::Terms::maniac_level_up_b},
    {164, "maniac_level_up_c", &lcf::Terms::maniac_level_up_c},
    {165, "maniac_exp_received_a", &lcf::Terms::maniac_exp_received_a},
    {166, "maniac_skill_learned_a", &lcf::Terms::maniac_skill_learned_a},
    {200, "cext_item_number_separator", &lcf::Terms::cext_item_number_separator},
    {201, "cext_skill_cost_separator", &lcf::Terms::cext_skill_cost_separator},
    {202, "cext_equipment_arrow", &lcf::Terms::cext_equipment_arrow},
    {203, "cext_status_scene_name", &lcf::Terms::cext_status_scene_name},
    {204, "cext_status_scene_class", &lcf::Terms::cext_status_scene_class},
    {205, "cext_status_scene_title", &lcf::Terms::cext_status_scene_title},
    {206, "cext_status_scene_condition", &lcf::Terms::cext_status_scene_condition},
    {207, "cext_status_scene_front", &lcf::Terms::cext_status_scene_front},
    {208, "cext_status_scene_back", &lcf::Terms::cext_status_scene_back},
    {209, "cext_order_scene_confirm", &lcf::Terms::cext_order_scene_confirm},
    {210, "cext_order_scene_redo", &lcf::Terms::cext_order_scene_redo},
    {211, "corvalen_battle2k3_double_attack", &lcf::Terms::corvalen_battle2k3_double_attack},
    {212, "corvalen_battle2k3_defend", &lcf::Terms::corvalen_battle2k3_defend},
    {213, "corvalen_battle2k3_observe", &lcf::Terms::corvalen_battle2k3_observe},
    {214, "corvalen_battle2k3_charge", &lcf::Terms::corvalen_battle2k3_charge},
    {215, "corvalen_battle2k3_selfdestruct", &lcf::Terms::corvalen_battle2k3_selfdestruct},
    {216, "corvalen_battle2k3_escape", &lcf::Terms::corvalen_battle2k3_escape},
    {217, "corvalen_battle2k3_special_combat_back", &lcf::Terms::corvalen_battle2k3_special_combat_back},
    {218, "corvalen_battle2k3_skill", &lcf::Terms::corvalen_battle2k3_skill},
    {219, "corvalen_battle2k3_item", &lcf::Terms::corvalen_battle2k3_item},
});

FixtureTable<lcf::Terms> terms_table() {
  FixtureTable<lcf::Terms> table;
  // Each term's own text, so a term read into another's field shows.
  for (const auto& term : kTermFields)
    table.text(term.id, term.name, term.member, fmt::format("{} \u00e9{}", term.name, term.id));
  return table;
}

// The eight pieces of music use seeds 1 to 8 and the twelve sounds seeds 1 to 12, so no two of the
// same type are alike and one read into a neighbour's member shows. cext_variable_min_value covers
// a large negative number: -2000000000 is stored in the chunk as 2294967296 and must come back
// with its sign.
FixtureTable<lcf::System> system_table() {
  using lcf::System;
  FixtureTable<System> table;
  // Chunks 21 and 26 precede the arrays in 22 and 27 and set no member. Chunk 21 holds 3, the
  // number of party entries, but chunk 26 holds 0xFFFFFFFF although menu_commands has four. A
  // reader that sized menu_commands by chunk 26 would not arrive at the expected {5, 4, 3, 2}; the
  // size of chunk 27, eight bytes for four values, gives the right number.
  table.integer(10, "ldb_id", &System::ldb_id, lcf::kLdbId2003)
      .text(11, "boat_name", &System::boat_name, "Boat \u8239")
      .text(12, "ship_name", &System::ship_name, "Ship")
      .text(13, "airship_name", &System::airship_name, "Airship")
      .integer(14, "boat_index", &System::boat_index, 1)
      .integer(15, "ship_index", &System::ship_index, 2)
      .integer(16, "airship_index", &System::airship_index, 3)
      .text(17, "title_name", &System::title_name, "Title")
      .text(18, "gameover_name", &System::gameover_name, "GameOver")
      .text(19, "system_name", &System::system_name, "System1")
      .text(20, "system2_name", &System::system2_name, "System2")
      .lcf_only(21, LcfBuilder().ber(3))
      .i16_array(22, "party", &System::party, {3, -2, 7})
      .lcf_only(26, LcfBuilder().ber(0xFFFFFFFF))
      .i16_array(27, "menu_commands", &System::menu_commands, {5, 4, 3, 2})
      .nested(31, "title_music", &System::title_music, "Music", music_table(1))
      .nested(32, "battle_music", &System::battle_music, "Music", music_table(2))
      .nested(33, "battle_end_music", &System::battle_end_music, "Music", music_table(3))
      .nested(34, "inn_music", &System::inn_music, "Music", music_table(4))
      .nested(35, "boat_music", &System::boat_music, "Music", music_table(5))
      .nested(36, "ship_music", &System::ship_music, "Music", music_table(6))
      .nested(37, "airship_music", &System::airship_music, "Music", music_table(7))
      .nested(38, "gameover_music", &System::gameover_music, "Music", music_table(8))
      .nested(41, "cursor_se", &System::cursor_se, "Sound", sound_table(1))
      .nested(42, "decision_se", &System::decision_se, "Sound", sound_table(2))
      .nested(43, "cancel_se", &System::cancel_se, "Sound", sound_table(3))
      .nested(44, "buzzer_se", &System::buzzer_se, "Sound", sound_table(4))
      .nested(45, "battle_se", &System::battle_se, "Sound", sound_table(5))
      .nested(46, "escape_se", &System::escape_se, "Sound", sound_table(6))
      .nested(47, "enemy_attack_se", &System::enemy_attack_se, "Sound", sound_table(7))
      .nested(48, "enemy_damaged_se", &System::enemy_damaged_se, "Sound", sound_table(8))
      .nested(49, "actor_damaged_se", &System::actor_damaged_se, "Sound", sound_table(9))
      .nested(50, "dodge_se", &System::dodge_se, "Sound", sound_table(10))
      .nested(51, "enemy_death_se", &System::enemy_death_se, "Sound", sound_table(11))
      .nested(52, "item_se", &System::item_se, "Sound", sound_table(12))
      .integer(61, "transition_out", &System::transition_out, 4)
      .integer(62, "transition_in", &System::transition_in, 5)
      .integer(63, "battle_start_fadeout", &System::battle_start_fadeout, 6)
      .integer(64, "battle_start_fadein", &System::battle_start_fadein, 7)
      .integer(65, "battle_end_fadeout", &System::battle_end_fadeout, 8)
      .integer(66, "battle_end_fadein", &System::battle_end_fadein, 9)
      .integer(71, "message_stretch", &System::message_stretch, 1)
      .integer(72, "font_id", &System::font_id, 1)
      .integer(81, "selected_condition", &System::selected_condition, 2)
      .integer(82, "selected_hero", &System::selected_hero, 3)
      .text(84, "battletest_background", &System::battletest_background, "Grass")
      .list(85, "battletest_data", &System::battletest_data, "TestBattler",
            {{1, test_battler_table(0)}, {2, test_battler_table(10)}})
      .integer(91, "save_count", &System::save_count, 12)
      .integer(94, "battletest_terrain", &System::battletest_terrain, 2)
      .integer(95, "battletest_formation", &System::battletest_formation, 1)
      .integer(96, "battletest_condition", &System::battletest_condition, 3)
      .integer(97, "equipment_setting", &System::equipment_setting, 1)
      .integer(98, "battletest_alt_terrain", &System::battletest_alt_terrain, 4)
      .flag(99, "show_frame", &System::show_frame, true)
      .text(100, "frame_name", &System::frame_name, "Frame")
      .flag(101, "invert_animations", &System::invert_animations, true)
      .flag(111, "show_title", &System::show_title, false)
      .integer(200, "cext_alternative_exp", &System::cext_alternative_exp, 2)
      .i16_array(201, "corvalen_battle_options", &System::corvalen_battle_options, {2, 0})
      .integer(202, "cext_max_actor_hp", &System::cext_max_actor_hp, 99999)
      .integer(203, "cext_max_enemy_hp", &System::cext_max_enemy_hp, 500000)
      .integer(204, "cext_max_damage", &System::cext_max_damage, 9999)
      .integer(205, "cext_max_exp", &System::cext_max_exp, 9999999)
      .integer(206, "cext_max_level", &System::cext_max_level, 150)
      .integer(207, "cext_max_savefiles", &System::cext_max_savefiles, 99)
      .integer(208, "cext_max_item_count", &System::cext_max_item_count, 999)
      .integer(209, "cext_variable_min_value", &System::cext_variable_min_value, -2000000000)
      .integer(210, "cext_variable_max_value", &System::cext_variable_max_value, 2000000000)
      .integer(211, "cext_max_actor_sp", &System::cext_max_actor_sp, 9999)
      .integer(212, "cext_max_enemy_sp", &System::cext_max_enemy_sp, 8888)
      .integer(213, "cext_max_stat_base_value", &System::cext_max_stat_base_value, 999)
      .integer(214, "cext_max_stat_battle_value", &System::cext_max_stat_battle_value, 9999)
      .flag(215, "cext_use_rpg2k_battle_system", &System::cext_use_rpg2k_battle_system, true)
      .flag(216, "corvalen_battle_use_rpg2ke_strings", &System::corvalen_battle_use_rpg2ke_strings, true)
      .flag(217, "cext_use_rpg2k_battle_commands", &System::cext_use_rpg2k_battle_commands, true)
      .integer(218, "cext_default_actorai", &System::cext_default_actorai, 0)
      .integer(219, "cext_default_enemyai", &System::cext_default_enemyai, 2);
  return table;
}

// The LCF form of a command list: code, indent, text length and bytes,
// parameter count and parameters, then the closing command of code 0.
struct CommandRow {
  std::int32_t code;
  std::int32_t indent;
  // UTF-8. The length written before it counts bytes and not characters.
  std::string_view text;
  std::vector<std::int32_t> parameters;
};

// Builds the command list by hand in three parallel forms, the LCF bytes, the XML elements and the
// expected commands, because a command is not made of chunks and the adders of FixtureTable do not
// fit it.
FixtureTable<lcf::CommonEvent> common_event_table() {
  using lcf::CommonEvent;
  // The rows cover a text without parameters, parameters without a text, and a command with
  // neither. The last one is stored as 10, 0, 0, 0 and differs from the closing command only in
  // its code, so a reader may not take empty contents for the end of the list.
  const std::vector<CommandRow> commands = {
      {10110, 0, "Hello \u4e16\u754c", {}},
      {10310, 1, "", {0, 5, -1, 1000000}},
      {10, 0, "", {}},
  };
  LcfBuilder lcf_commands;
  std::string xml_commands;
  std::vector<lcf::EventCommand> expected;
  for (const auto& command : commands) {
    lcf_commands.ber(static_cast<std::uint32_t>(command.code)).ber(static_cast<std::uint32_t>(command.indent));
    // The size is that of the UTF-8 bytes: "Hello ", six bytes, and two characters of three bytes
    // each give 12, not 8.
    lcf_commands.ber(static_cast<std::uint32_t>(command.text.size())).text(command.text);
    lcf_commands.ber(static_cast<std::uint32_t>(command.parameters.size()));
    std::string tokens;
    for (const auto parameter : command.parameters) {
      // Parameters are signed but stored like the other numbers: -1 takes five bytes, 1000000
      // takes three, and 0 and 5 one each.
      lcf_commands.ber(static_cast<std::uint32_t>(parameter));
      tokens += fmt::format(" {}", parameter);
    }
    // The text is not escaped here, so the rows above must stay free of XML markup characters. A
    // command without parameters still gets an empty "parameters" element.
    xml_commands +=
        xml_element("EventCommand", xml_element("code", std::to_string(command.code)) +
                                        xml_element("indent", std::to_string(command.indent)) +
                                        xml_element("string", command.text) + xml_element("parameters", tokens));
    expected.push_back({command.code, command.indent, std::string(command.text), command.parameters});
  }
  // The four zeros are code, indent, text length and parameter count of the closing command. It
  // exists only in the LCF form: neither the XML elements nor the expected list has an entry for
  // it.
  lcf_commands.raw({0, 0, 0, 0});

  // Chunk 21 holds the byte size of chunk 22, closing command included: 17 + 15 + 4 + 4 = 40 for
  // the rows above. It must be added before lcf_commands is moved into the next field, since a
  // moved-from builder no longer has a dependable size.
  FixtureTable<CommonEvent> table;
  table.text(1, "name", &CommonEvent::name, "Common \u30a4\u30d9\u30f3\u30c8")
      .integer(11, "trigger", &CommonEvent::trigger, 4)
      .flag(12, "switch_flag", &CommonEvent::switch_flag, true)
      .integer(13, "switch_id", &CommonEvent::switch_id, 7)
      .lcf_only(21, LcfBuilder().ber(static_cast<std::uint32_t>(lcf_commands.size())));
  // Calls add() directly because the data is already encoded. The field type is spelled out, and
  // all three forms are moved in, so none of them may be used after this.
  table.add(FixtureField{22, "event_commands", std::move(lcf_commands), std::move(xml_commands)},
            &CommonEvent::event_commands, std::move(expected));
  return table;
}

// Serves the switches, variables and string variables, whose records here hold nothing but a name.
FixtureTable<lcf::NameEntry> name_entry_table(std::string_view name) {
  FixtureTable<lcf::NameEntry> table;
  table.text(1, "name", &lcf::NameEntry::name, name);
  return table;
}

// A table of the database: two records with ids 1 and 2, both `item`.
FixtureField table_field(std::uint32_t id, std::string_view name, std::string_view item_element,
                         const RecordFixture& item) {
  LcfBuilder lcf;
  // The record count comes first and must agree with the loop below.
  lcf.ber(2);
  std::string children;
  for (std::uint32_t item_id = 1; item_id <= 2; ++item_id) {
    // The item's chunks end with their own 0, and that is how a reader finds where the second id
    // begins. Both records have the same contents, so they can be told apart by id alone.
    lcf.ber(item_id).raw(item.lcf);
    children += fmt::format(R"(<{0} id="{1}">{2}</{0}>)", item_element, item_id, item.xml);
  }
  return {id, std::string(name), std::move(lcf), std::move(children)};
}

// One of the database's single records.
FixtureField single_field(std::uint32_t id, std::string_view name, std::string_view element,
                          const RecordFixture& record) {
  // A single record has neither a count nor an id in front of its chunks. In the XML form the
  // element named after the field holds one named after the type, so "terms" contains "Terms".
  return {id, std::string(name), LcfBuilder().raw(record.lcf), xml_element(element, record.xml)};
}

}  // namespace

// These three are the public way to the tables above, and the only results that carry an expected
// record. Each call returns a fresh value that a test may change freely.
ExpectedRecordFixture<lcf::Terms> terms_fixture() { return terms_table().fixture(); }
ExpectedRecordFixture<lcf::System> system_fixture() { return system_table().fixture(); }
ExpectedRecordFixture<lcf::CommonEvent> common_event_fixture() { return common_event_table().fixture(); }

}  // namespace corvalen::test

namespace corvalen::test {

// Encodes every record through its own fixture function and then treats the database as just
// another record whose fields are those tables. The result has no expected record: a test can
// compare what the two forms read as, or single fields with the other fixtures.
RecordFixture database_fixture() {
  // Listed by rising chunk id, with 27, 28 and 31 unused. The fixtures with an expected record are
  // passed as their RecordFixture base, so only the stored forms are used. The helpers copy the
  // data, so the temporaries may end with each entry. Version is neither a table nor a single
  // record but a bare number, and is therefore written out in place.
  const FixtureField fields[] = {
      table_field(11, "actors", "Actor", actor_fixture()),
      table_field(12, "skills", "Skill", skill_fixture()),
      table_field(13, "items", "Item", item_fixture()),
      table_field(14, "enemies", "Enemy", enemy_fixture()),
      table_field(15, "troops", "Troop", troop_fixture()),
      table_field(16, "terrains", "Terrain", terrain_fixture()),
      table_field(17, "attributes", "Attribute", attribute_fixture()),
      table_field(18, "states", "State", state_fixture()),
      table_field(19, "animations", "Animation", animation_fixture()),
      table_field(20, "chipsets", "Chipset", chipset_fixture()),
      single_field(21, "terms", "Terms", terms_fixture()),
      single_field(22, "system", "System", system_fixture()),
      table_field(23, "switches", "Switch", name_entry_table("Door \u9580").fixture()),
      table_field(24, "variables", "Variable", name_entry_table("Gold count").fixture()),
      table_field(25, "commonevents", "CommonEvent", common_event_fixture()),
      {26, "version", LcfBuilder().ber(1), "1"},
      single_field(29, "battlecommands", "BattleCommands", battle_commands_fixture()),
      table_field(30, "classes", "Class", class_fixture()),
      table_field(32, "battleranimations", "BattlerAnimation", battler_animation_fixture()),
      table_field(33, "maniac_string_variables", "StringVariable", name_entry_table("Hero title").fixture()),
  };
  // Adds the 0 that closes the database body after chunk 33.
  return record_fixture(fields);
}

// The header has to come before the first chunk; the body already has its closing 0 and is copied
// unchanged. Any RecordFixture with a database's contents will do, so a test can pass an altered
// one.
lcf::Bytes ldb_file(const RecordFixture& database) {
  return LcfBuilder().header(lcf::kDatabaseHeader).raw(database.lcf).bytes();
}

// The children are inserted as they are, so they must already be well-formed and escaped. Braces
// within them do no harm, because only the format string is searched for placeholders.
std::string ldb_xml_file(const RecordFixture& database) {
  return fmt::format(R"(<?xml version="1.0" encoding="UTF-8"?><LDB><Database>{}</Database></LDB>)", database.xml);
}

}  // namespace corvalen::test
