// The inn, the shop, battles and name entry: commands that hand the game
// to another screen or a message and take its result back later.
#include "interpreter/commands/system/system_commands.hpp"

#include <fmt/format.h>

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "interpreter/bridge/runtime_bridge.hpp"
#include "interpreter/commands/scene_calls.hpp"
#include "interpreter/core/interpreter.hpp"
#include "lcf/database/database.hpp"
#include "lcf/map/event_command.hpp"

namespace corvalen::interpreter {

namespace {

namespace scenes = runtime::scene_requests;

// Cancel picks the second choice (no stay).
constexpr std::int32_t kInnCancelKind = 2;

struct InnTexts {
  std::string greeting_1;
  std::string greeting_2;
  std::string greeting_3;
  std::string accept;
  std::string cancel;
};

InnTexts inn_texts(const lcf::Terms& terms, bool second_set) {
  if (second_set) {
    return {terms.inn_b_greeting_1, terms.inn_b_greeting_2, terms.inn_b_greeting_3, terms.inn_b_accept,
            terms.inn_b_cancel};
  }
  return {terms.inn_a_greeting_1, terms.inn_a_greeting_2, terms.inn_a_greeting_3, terms.inn_a_accept,
          terms.inn_a_cancel};
}

void replace_all(std::string& text, std::string_view from, std::string_view to) {
  for (auto at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
    text.replace(at, from.size(), to);
  }
}

// The English RPG Maker 2000 writes the price (%V) and the currency (%U)
// into its greetings.
std::string fill_price(std::string text, std::string_view price, std::string_view currency) {
  replace_all(text, "%V", price);
  replace_all(text, "%U", currency);
  return text;
}

}  // namespace

bool cmd_show_inn(Interpreter& interpreter, const lcf::EventCommandView& command, RuntimeBridge& bridge, BattleBridge&) {
  const auto& p = command.parameters;
  const std::int32_t price = p[1];
  if (price == 0) {
    if (bridge.is_message_active()) return false;
    interpreter.resolve_inn_choice(bridge, command.indent, 0, 0);
    return true;
  }
  // A parallel interpreter waits as well: its inn must not replace a
  // message that another interpreter is waiting for.
  if (!bridge.can_start_message(interpreter.is_main)) return false;

  const lcf::Terms& terms = bridge.database().terms;
  InnTexts texts = inn_texts(terms, p[0] == 1);
  const std::string price_text = fmt::format("{}", price);
  MessageRequest message;
  if (bridge.is_rpg2k_english()) {
    message.lines = {fill_price(std::move(texts.greeting_1), price_text, terms.gold),
                     fill_price(std::move(texts.greeting_3), price_text, terms.gold)};
  } else {
    message.lines = {fmt::format("{} {}{} {}", texts.greeting_1, price_text, terms.gold, texts.greeting_2),
                     std::move(texts.greeting_3)};
  }
  const std::int32_t gold = bridge.gold();
  interpreter.inn_wait = InnWait{command.indent, price};
  prepare_branch(interpreter, command.indent);
  message.choices = {{std::move(texts.accept), gold >= price}, {std::move(texts.cancel), true}};
  message.cancel_kind = kInnCancelKind;
  // The gold window, the face and greyed disabled choices.
  message.display = {1, 0, static_cast<std::uint8_t>(interpreter.is_main ? 1 : 0), 1, 1};
  bridge.start_message(std::move(message));
  interpreter.show_message = true;
  return true;
}

bool cmd_open_shop(Interpreter& interpreter, const lcf::EventCommandView& command, RuntimeBridge& bridge, BattleBridge&) {
  if (bridge.is_message_active()) return false;
  const auto& p = command.parameters;
  // 0 buy and sell, 1 buy only, 2 sell only, anything else neither.
  scenes::Shop shop{.item_ids = std::vector<std::int32_t>(p.begin() + 4, p.end()),
                    .message_style = p[1],
                    .can_buy = p[0] == 0 || p[0] == 1,
                    .can_sell = p[0] == 0 || p[0] == 2};
  interpreter.shop_wait = command.indent;
  prepare_branch(interpreter, command.indent);
  return call_scene(interpreter, bridge, std::move(shop));
}

bool cmd_enemy_encounter(Interpreter& interpreter, const lcf::EventCommandView& command, RuntimeBridge& bridge,
                         BattleBridge&) {
  if (bridge.is_message_active()) return false;
  const auto& p = command.parameters;
  runtime::BattleRequest battle;
  battle.troop_id = interpreter.read_operand(bridge, p[0], p[1]);
  if (battle.troop_id <= 0 || static_cast<std::size_t>(battle.troop_id) > bridge.database().troops.size()) {
    // No battle: the victory case runs at once.
    if (!interpreter.idle()) interpreter.branch_state(command.indent) = 0;
    return true;
  }
  const bool is_2003 = bridge.is_rpg2k3();
  // Other background modes start the battle with the request's defaults.
  switch (p[2]) {
    case 0: bridge.encounter_setup(battle); break;
    case 1:
      battle.background_name = command.string;
      if (is_2003 && p.size() >= 8) battle.formation = p[7];
      break;
    case 2: battle.terrain_id = p.size() >= 9 ? p[8] : 0; break;
    default: break;
  }
  battle.escape_allowed = p[3] != 0;
  // Escape mode 1 ends the calling event when the party escapes.
  if (p[3] == 1) interpreter.abort_on_escape = true;
  battle.defeat_allowed = p[4] != 0;
  battle.first_strike = p[5] != 0;
  if (is_2003 && p.size() >= 7) battle.condition = p[6];
  interpreter.battle_wait = BattleWait{command.indent, p[4]};
  prepare_branch(interpreter, command.indent);
  return call_scene(interpreter, bridge, scenes::Battle{std::move(battle)});
}

bool cmd_enter_hero_name(Interpreter& interpreter, const lcf::EventCommandView& command, RuntimeBridge& bridge,
                         BattleBridge&) {
  if (bridge.is_message_active()) return false;
  const auto& p = command.parameters;
  if (!bridge.is_valid_actor(p[0])) return true;
  return call_scene(interpreter, bridge, scenes::NameInput{p[0], p[1], p[2] != 0});
}

}  // namespace corvalen::interpreter
