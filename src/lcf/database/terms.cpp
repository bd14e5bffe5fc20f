/*
 * Reads the game's vocabulary from binary chunks or XML elements, lets callers walk over all terms
 * by name, and picks the text to show for a term that may be unset. A single constant table links
 * chunk id, element name and member, and the two field readers and for_each_term all work from it.
 * A new term therefore needs both a member in Terms and a row here; without the row it would be
 * neither read nor visited. Extension terms mostly start as the marker kDefaultTerm, which
 * survives when the data has no such field and which term_or_default later turns into the caller's
 * own text.
 */
#include "lcf/database/terms.hpp"

#include <string>
#include <type_traits>

#include "lcf/record/record_fields.hpp"
#include "lcf/xml/xml.hpp"

namespace corvalen::lcf {
namespace {

// Every term is a text; the gaps between ids are not terms.
constexpr RecordField<Terms> kTermFields[] = {
    {1, "encounter", &Terms::encounter},
    {2, "special_combat", &Terms::special_combat},
    {3, "escape_success", &Terms::escape_success},
    {4, "escape_failure", &Terms::escape_failure},
    {5, "victory", &Terms::victory},
    {6, "defeat", &Terms::defeat},
    {7, "exp_received", &Terms::exp_received},
    {8, "gold_recieved_a", &Terms::gold_recieved_a},
    {9, "gold_recieved_b", &Terms::gold_recieved_b},
    {10, "item_recieved", &Terms::item_recieved},
    {11, "attacking", &Terms::attacking},
    {12, "enemy_critical", &Terms::enemy_critical},
    {13, "actor_critical", &Terms::actor_critical},
    {14, "defending", &Terms::defending},
    {15, "observing", &Terms::observing},
    {16, "focus", &Terms::focus},
    {17, "autodestruction", &Terms::autodestruction},
    {18, "enemy_escape", &Terms::enemy_escape},
    {19, "enemy_transform", &Terms::enemy_transform},
    {20, "enemy_damaged", &Terms::enemy_damaged},
    {21, "enemy_undamaged", &Terms::enemy_undamaged},
    {22, "actor_damaged", &Terms::actor_damaged},
    {23, "actor_undamaged", &Terms::actor_undamaged},
    {24, "skill_failure_a", &Terms::skill_failure_a},
    {25, "skill_failure_b", &Terms::skill_failure_b},
    {26, "skill_failure_c", &Terms::skill_failure_c},
    {27, "dodge", &Terms::dodge},
    {28, "use_item", &Terms::use_item},
    {29, "hp_recovery", &Terms::hp_recovery},
    {30, "parameter_increase", &Terms::parameter_increase},
    {31, "parameter_decrease", &Terms::parameter_decrease},
    {32, "enemy_hp_absorbed", &Terms::enemy_hp_absorbed},
    {33, "actor_hp_absorbed", &Terms::actor_hp_absorbed},
    {34, "resistance_increase", &Terms::resistance_increase},
    {35, "resistance_decrease", &Terms::resistance_decrease},
    {36, "level_up", &Terms::level_up},
    {37, "skill_learned", &Terms::skill_learned},
    {38, "battle_start", &Terms::battle_start},
    {39, "miss", &Terms::miss},
    {41, "shop_greeting1", &Terms::shop_greeting1},
    {42, "shop_regreeting1", &Terms::shop_regreeting1},
    {43, "shop_buy1", &Terms::shop_buy1},
    {44, "shop_sell1", &Terms::shop_sell1},
    {45, "shop_leave1", &Terms::shop_leave1},
    {46, "shop_buy_select1", &Terms::shop_buy_select1},
    {47, "shop_buy_number1", &Terms::shop_buy_number1},
    {48, "shop_purchased1", &Terms::shop_purchased1},
    {49, "shop_sell_select1", &Terms::shop_sell_select1},
    {50, "shop_sell_number1", &Terms::shop_sell_number1},
    {51, "shop_sold1", &Terms::shop_sold1},
    {54, "shop_greeting2", &Terms::shop_greeting2},
    {55, "shop_regreeting2", &Terms::shop_regreeting2},
    {56, "shop_buy2", &Terms::shop_buy2},
    {57, "shop_sell2", &Terms::shop_sell2},
    {58, "shop_leave2", &Terms::shop_leave2},
    {59, "shop_buy_select2", &Terms::shop_buy_select2},
    {60, "shop_buy_number2", &Terms::shop_buy_number2},
    {61, "shop_purchased2", &Terms::shop_purchased2},
    {62, "shop_sell_select2", &Terms::shop_sell_select2},
    {63, "shop_sell_number2", &Terms::shop_sell_number2},
    {64, "shop_sold2", &Terms::shop_sold2},
    {67, "shop_greeting3", &Terms::shop_greeting3},
    {68, "shop_regreeting3", &Terms::shop_regreeting3},
    {69, "shop_buy3", &Terms::shop_buy3},
    {70, "shop_sell3", &Terms::shop_sell3},
    {71, "shop_leave3", &Terms::shop_leave3},
    {72, "shop_buy_select3", &Terms::shop_buy_select3},
    {73, "shop_buy_number3", &Terms::shop_buy_number3},
    {74, "shop_purchased3", &Terms::shop_purchased3},
    {75, "shop_sell_select3", &Terms::shop_sell_select3},
    {76, "shop_sell_number3", &Terms::shop_sell_number3},
    {77, "shop_sold3", &Terms::shop_sold3},
    {80, "inn_a_greeting_1", &Terms::inn_a_greeting_1},
    {81, "inn_a_greeting_2", &Terms::inn_a_greeting_2},
    {82, "inn_a_greeting_3", &Terms::inn_a_greeting_3},
    {83, "inn_a_accept", &Terms::inn_a_accept},
    {84, "inn_a_cancel", &Terms::inn_a_cancel},
    {85, "inn_b_greeting_1", &Terms::inn_b_greeting_1},
    {86, "inn_b_greeting_2", &Terms::inn_b_greeting_2},
    {87, "inn_b_greeting_3", &Terms::inn_b_greeting_3},
    {88, "inn_b_accept", &Terms::inn_b_accept},
    {89, "inn_b_cancel", &Terms::inn_b_cancel},
    {92, "possessed_items", &Terms::possessed_items},
    {93, "equipped_items", &Terms::equipped_items},
    {95, "gold", &Terms::gold},
    {101, "battle_fight", &Terms::battle_fight},
    {102, "battle_auto", &Terms::battle_auto},
    {103, "battle_escape", &Terms::battle_escape},
    {104, "command_attack", &Terms::command_attack},
    {105, "command_defend", &Terms::command_defend},
    {106, "command_item", &Terms::command_item},
    {107, "command_skill", &Terms::command_skill},
    {108, "menu_equipment", &Terms::menu_equipment},
    {110, "menu_save", &Terms::menu_save},
    {112, "menu_quit", &Terms::menu_quit},
    {114, "new_game", &Terms::new_game},
    {115, "load_game", &Terms::load_game},
    {117, "exit_game", &Terms::exit_game},
    {118, "status", &Terms::status},
    {119, "row", &Terms::row},
    {120, "order", &Terms::order},
    {121, "wait_on", &Terms::wait_on},
    {122, "wait_off", &Terms::wait_off},
    {123, "level", &Terms::level},
    {124, "health_points", &Terms::health_points},
    {125, "spirit_points", &Terms::spirit_points},
    {126, "normal_status", &Terms::normal_status},
    {127, "exp_short", &Terms::exp_short},
    {128, "lvl_short", &Terms::lvl_short},
    {129, "hp_short", &Terms::hp_short},
    {130, "sp_short", &Terms::sp_short},
    {131, "sp_cost", &Terms::sp_cost},
    {132, "attack", &Terms::attack},
    {133, "defense", &Terms::defense},
    {134, "spirit", &Terms::spirit},
    {135, "agility", &Terms::agility},
    {136, "weapon", &Terms::weapon},
    {137, "shield", &Terms::shield},
    {138, "armor", &Terms::armor},
    {139, "helmet", &Terms::helmet},
    {140, "accessory", &Terms::accessory},
    {146, "save_game_message", &Terms::save_game_message},
    {147, "load_game_message", &Terms::load_game_message},
    {148, "file", &Terms::file},
    {151, "exit_game_message", &Terms::exit_game_message},
    {152, "yes", &Terms::yes},
    {153, "no", &Terms::no},
    {161, "maniac_item_received_a", &Terms::maniac_item_received_a},
    {162, "maniac_level_up_a", &Terms::maniac_level_up_a},
    {163, "maniac_level_up_b", &Terms::maniac_level_up_b},
    {164, "maniac_level_up_c", &Terms::maniac_level_up_c},
    {165, "maniac_exp_received_a", &Terms::maniac_exp_received_a},
    {166, "maniac_skill_learned_a", &Terms::maniac_skill_learned_a},
    {200, "cext_item_number_separator", &Terms::cext_item_number_separator},
    {201, "cext_skill_cost_separator", &Terms::cext_skill_cost_separator},
    {202, "cext_equipment_arrow", &Terms::cext_equipment_arrow},
    {203, "cext_status_scene_name", &Terms::cext_status_scene_name},
    {204, "cext_status_scene_class", &Terms::cext_status_scene_class},
    {205, "cext_status_scene_title", &Terms::cext_status_scene_title},
    {206, "cext_status_scene_condition", &Terms::cext_status_scene_condition},
    {207, "cext_status_scene_front", &Terms::cext_status_scene_front},
    {208, "cext_status_scene_back", &Terms::cext_status_scene_back},
    {209, "cext_order_scene_confirm", &Terms::cext_order_scene_confirm},
    {210, "cext_order_scene_redo", &Terms::cext_order_scene_redo},
    {211, "corvalen_battle2k3_double_attack", &Terms::corvalen_battle2k3_double_attack},
    {212, "corvalen_battle2k3_defend", &Terms::corvalen_battle2k3_defend},
    {213, "corvalen_battle2k3_observe", &Terms::corvalen_battle2k3_observe},
    {214, "corvalen_battle2k3_charge", &Terms::corvalen_battle2k3_charge},
    {215, "corvalen_battle2k3_selfdestruct", &Terms::corvalen_battle2k3_selfdestruct},
    {216, "corvalen_battle2k3_escape", &Terms::corvalen_battle2k3_escape},
    {217, "corvalen_battle2k3_special_combat_back", &Terms::corvalen_battle2k3_special_combat_back},
    {218, "corvalen_battle2k3_skill", &Terms::corvalen_battle2k3_skill},
    {219, "corvalen_battle2k3_item", &Terms::corvalen_battle2k3_item},
};

}  // namespace

// Chunk 36 fills level_up and chunk 41 fills shop_greeting1, while 40 lies in a gap and has no
// row. A term whose chunk is absent keeps its initial text: the marker kDefaultTerm for most ids
// from 200 on, but not for 217, corvalen_battle2k3_special_combat_back, which starts without the
// marker and so gets no fallback from term_or_default.
LcfResult<bool> Terms::read_lcf_field(std::int32_t id, std::int64_t size, LcfReader& reader) {
  return read_lcf_table_field(kTermFields, *this, id, size, reader);
}

// The name has to match the member's spelling in the table, misspellings included: gold_recieved_a
// is found, gold_received_a has no row. Correcting a spelling in the table would stop existing XML
// files from filling that term.
LcfResult<bool> Terms::read_xml_field(std::string_view name, XmlPullReader& reader) {
  return read_xml_table_field(kTermFields, *this, name, reader);
}

// The order is that of the table rows, ascending by chunk id, from encounter to
// corvalen_battle2k3_item. The callback gets a reference to the text inside terms, so assigning to
// it changes the record in place, and the reference is good only as long as that record lives. The
// names belong to the constant table and stay valid after the call. An empty std::function throws
// std::bad_function_call at the first term.
void for_each_term(Terms& terms, const std::function<void(std::string_view name, std::string& text)>& visit) {
  for (const auto& field : kTermFields) {
    // A row's member can hold one of several kinds of target, so visit calls the lambda with the
    // kind actually stored. The lambda has to compile for each kind, hence the generic parameter.
    // It takes the member pointer by value, which gives decltype a plain type to compare below.
    field.member.visit([&](auto member) {
      // if constexpr discards the call for kinds that are not string members, where terms.*member
      // could not bind to the std::string& of the callback. A row of another kind would thus be
      // skipped without an error. The visit called here is the function's parameter, not the
      // member function of the same name used one line above.
      if constexpr (std::is_same_v<decltype(member), std::string Terms::*>) visit(field.name, terms.*member);
    });
  }
}

std::string term_or_default(std::string_view term, std::string_view fallback) {
  // Compares the whole text, so "default_term" with the fallback "Defend" gives "Defend", while
  // "Default_term" or a marker with a space around it comes back as it stands. The fallback itself
  // is not checked against the marker. Both branches are views, and the std::string built from the
  // chosen one owns a copy, so the result stays valid after the arguments are gone.
  return std::string(term == kDefaultTerm ? fallback : term);
}

}  // namespace corvalen::lcf
