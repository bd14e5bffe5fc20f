// The game's vocabulary: battle messages, shop and inn texts, command,
// statistic and equipment names, save and load prompts, as the game's author
// wrote them. The database holds one Terms record.
//
// Member names are the XML element names and are kept exactly as stored
// files and translations spell them, misspellings ("recieved") included.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "lcf/reader/lcf_error.hpp"
#include "lcf/reader/lcf_reader.hpp"
#include "lcf/xml/xml_pull_reader.hpp"

namespace corvalen::lcf {

// The text of an extension term the game leaves unset: the engine then shows
// its own built-in text (term_or_default).
inline constexpr std::string_view kDefaultTerm = "default_term";

struct Terms {
  std::string encounter{};
  std::string special_combat{};
  std::string escape_success{};
  std::string escape_failure{};
  std::string victory{};
  std::string defeat{};
  std::string exp_received{};
  std::string gold_recieved_a{};
  std::string gold_recieved_b{};
  std::string item_recieved{};
  std::string attacking{};
  std::string enemy_critical{};
  std::string actor_critical{};
  std::string defending{};
  std::string observing{};
  std::string focus{};
  std::string autodestruction{};
  std::string enemy_escape{};
  std::string enemy_transform{};
  std::string enemy_damaged{};
  std::string enemy_undamaged{};
  std::string actor_damaged{};
  std::string actor_undamaged{};
  std::string skill_failure_a{};
  std::string skill_failure_b{};
  std::string skill_failure_c{};
  std::string dodge{};
  std::string use_item{};
  std::string hp_recovery{};
  std::string parameter_increase{};
  std::string parameter_decrease{};
  std::string enemy_hp_absorbed{};
  std::string actor_hp_absorbed{};
  std::string resistance_increase{};
  std::string resistance_decrease{};
  std::string level_up{};
  std::string skill_learned{};
  std::string battle_start{};
  std::string miss{};
  std::string shop_greeting1{};
  std::string shop_regreeting1{};
  std::string shop_buy1{};
  std::string shop_sell1{};
  std::string shop_leave1{};
  std::string shop_buy_select1{};
  std::string shop_buy_number1{};
  std::string shop_purchased1{};
  std::string shop_sell_select1{};
  std::string shop_sell_number1{};
  std::string shop_sold1{};
  std::string shop_greeting2{};
  std::string shop_regreeting2{};
  std::string shop_buy2{};
  std::string shop_sell2{};
  std::string shop_leave2{};
  std::string shop_buy_select2{};
  std::string shop_buy_number2{};
  std::string shop_purchased2{};
  std::string shop_sell_select2{};
  std::string shop_sell_number2{};
  std::string shop_sold2{};
  std::string shop_greeting3{};
  std::string shop_regreeting3{};
  std::string shop_buy3{};
  std::string shop_sell3{};
  std::string shop_leave3{};
  std::string shop_buy_select3{};
  std::string shop_buy_number3{};
  std::string shop_purchased3{};
  std::string shop_sell_select3{};
  std::string shop_sell_number3{};
  std::string shop_sold3{};
  std::string inn_a_greeting_1{};
  std::string inn_a_greeting_2{};
  std::string inn_a_greeting_3{};
  std::string inn_a_accept{};
  std::string inn_a_cancel{};
  std::string inn_b_greeting_1{};
  std::string inn_b_greeting_2{};
  std::string inn_b_greeting_3{};
  std::string inn_b_accept{};
  std::string inn_b_cancel{};
  std::string possessed_items{};
  std::string equipped_items{};
  std::string gold{};
  std::string battle_fight{};
  std::string battle_auto{};
  std::string battle_escape{};
  std::string command_attack{};
  std::string command_defend{};
  std::string command_item{};
  std::string command_skill{};
  std::string menu_equipment{};
  std::string menu_save{};
  std::string menu_quit{};
  std::string new_game{};
  std::string load_game{};
  std::string exit_game{};
  std::string status{};
  std::string row{};
  std::string order{};
  std::string wait_on{};
  std::string wait_off{};
  std::string level{};
  std::string health_points{};
  std::string spirit_points{};
  std::string normal_status{};
  std::string exp_short{};
  std::string lvl_short{};
  std::string hp_short{};
  std::string sp_short{};
  std::string sp_cost{};
  std::string attack{};
  std::string defense{};
  std::string spirit{};
  std::string agility{};
  std::string weapon{};
  std::string shield{};
  std::string armor{};
  std::string helmet{};
  std::string accessory{};
  std::string save_game_message{};
  std::string load_game_message{};
  std::string file{};
  std::string exit_game_message{};
  std::string yes{};
  std::string no{};
  std::string maniac_item_received_a{};
  std::string maniac_level_up_a{};
  std::string maniac_level_up_b{};
  std::string maniac_level_up_c{};
  std::string maniac_exp_received_a{};
  std::string maniac_skill_learned_a{};
  std::string cext_item_number_separator = std::string(kDefaultTerm);
  std::string cext_skill_cost_separator = std::string(kDefaultTerm);
  std::string cext_equipment_arrow = std::string(kDefaultTerm);
  std::string cext_status_scene_name = std::string(kDefaultTerm);
  std::string cext_status_scene_class = std::string(kDefaultTerm);
  std::string cext_status_scene_title = std::string(kDefaultTerm);
  std::string cext_status_scene_condition = std::string(kDefaultTerm);
  std::string cext_status_scene_front = std::string(kDefaultTerm);
  std::string cext_status_scene_back = std::string(kDefaultTerm);
  std::string cext_order_scene_confirm = std::string(kDefaultTerm);
  std::string cext_order_scene_redo = std::string(kDefaultTerm);
  std::string corvalen_battle2k3_double_attack = std::string(kDefaultTerm);
  std::string corvalen_battle2k3_defend = std::string(kDefaultTerm);
  std::string corvalen_battle2k3_observe = std::string(kDefaultTerm);
  std::string corvalen_battle2k3_charge = std::string(kDefaultTerm);
  std::string corvalen_battle2k3_selfdestruct = std::string(kDefaultTerm);
  std::string corvalen_battle2k3_escape = std::string(kDefaultTerm);
  std::string corvalen_battle2k3_special_combat_back{};
  std::string corvalen_battle2k3_skill = std::string(kDefaultTerm);
  std::string corvalen_battle2k3_item = std::string(kDefaultTerm);

  // Every term is a text chunk of its own id; other ids are not terms.
  LcfResult<bool> read_lcf_field(std::int32_t id, std::int64_t size, LcfReader& reader);
  // The element's text, stored untrimmed.
  LcfResult<bool> read_xml_field(std::string_view name, XmlPullReader& reader);

  friend bool operator==(const Terms&, const Terms&) = default;
};

// Calls `visit` with the name and the text of every term, in record order;
// the names are those of the XML elements.
void for_each_term(Terms& terms, const std::function<void(std::string_view name, std::string& text)>& visit);

// `fallback` when `term` is exactly kDefaultTerm (letter case significant),
// otherwise `term`, even when empty.
std::string term_or_default(std::string_view term, std::string_view fallback);

}  // namespace corvalen::lcf
