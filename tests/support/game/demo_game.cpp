#include "support/game/demo_game.hpp"

#include <algorithm>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "lcf/database/chipset.hpp"
#include "lcf/map/event_command.hpp"
#include "support/audio/encoders.hpp"
#include "support/audio/midi_fixtures.hpp"
#include "support/audio/module_fixtures.hpp"
#include "support/audio/ogg_encoders.hpp"
#include "support/audio/sampled_files.hpp"
#include "support/audio/tune.hpp"
#include "support/image/png.hpp"
#include "support/interpreter/event_script.hpp"
#include "support/interpreter/maniac_code.hpp"
#include "support/lcf/lcf_builder.hpp"

namespace corvalen::test {
namespace {

using interpreter::testing::EventScript;

// ---------------------------------------------------------------------------
// One description, two forms. A record is a list of fields; each field
// knows its LCF chunk id and its XML element, so the binary and the XML
// writer below cannot disagree about what the game holds.

struct Field;
using Fields = std::vector<Field>;

// An event script: the list chunk, preceded by the chunk of its byte size.
struct Commands {
  std::uint32_t size_chunk = 0;
  std::vector<lcf::EventCommand> list;
};
// Flags stored as the bits of one byte (LCF) or as T/F children (XML).
struct Flags {
  std::string element;
  std::vector<std::pair<std::string, bool>> flags;
};
struct Nested {
  std::string element;
  Fields fields;
};
struct Element {
  std::int32_t id = 0;
  Fields fields;
};
struct List {
  std::string element;
  std::vector<Element> items;
};
// Named 16-bit lists stored one after the other (LCF) or as the children
// of one element (XML): the parameter curves.
struct Curves {
  std::string element;
  std::vector<std::pair<std::string, std::vector<std::int16_t>>> curves;
};

using Value = std::variant<std::int32_t, bool, std::string, std::vector<std::int16_t>, std::vector<std::int32_t>,
                           lcf::Bytes, Commands, Flags, Nested, List, Curves>;

struct Field {
  std::uint32_t chunk = 0;
  std::string xml;
  Value value;
};

Field integer(std::uint32_t chunk, std::string xml, std::int32_t value) { return {chunk, std::move(xml), value}; }
Field text(std::uint32_t chunk, std::string xml, std::string value) { return {chunk, std::move(xml), std::move(value)}; }
Field values(std::uint32_t chunk, std::string xml, std::vector<std::int16_t> value) {
  return {chunk, std::move(xml), std::move(value)};
}
Field numbers(std::uint32_t chunk, std::string xml, std::vector<std::int32_t> value) {
  return {chunk, std::move(xml), std::move(value)};
}
Field bytes(std::uint32_t chunk, std::string xml, lcf::Bytes value) { return {chunk, std::move(xml), std::move(value)}; }
Field script(std::uint32_t size_chunk, std::uint32_t chunk, const EventScript& commands) {
  return {chunk, "event_commands", Commands{size_chunk, commands.build()}};
}
Field nested(std::uint32_t chunk, std::string xml, std::string element, Fields fields) {
  return {chunk, std::move(xml), Nested{std::move(element), std::move(fields)}};
}
Field list(std::uint32_t chunk, std::string xml, std::string element, std::vector<Element> items) {
  return {chunk, std::move(xml), List{std::move(element), std::move(items)}};
}

template <typename... Visitors>
struct Overloaded : Visitors... {
  using Visitors::operator()...;
};

// --- LCF -------------------------------------------------------------------

LcfBuilder lcf_chunks(const Fields& fields);

LcfBuilder lcf_list(const std::vector<Element>& items) {
  LcfBuilder out;
  out.ber(static_cast<std::uint32_t>(items.size()));
  for (const Element& item : items) out.ber(static_cast<std::uint32_t>(item.id)).raw(lcf_chunks(item.fields)).ber(0);
  return out;
}

LcfBuilder lcf_commands(const std::vector<lcf::EventCommand>& commands) {
  LcfBuilder out;
  for (const lcf::EventCommand& command : commands) {
    out.ber(static_cast<std::uint32_t>(command.code))
        .ber(static_cast<std::uint32_t>(command.indent))
        .ber(static_cast<std::uint32_t>(command.string.size()))
        .text(command.string)
        .ber(static_cast<std::uint32_t>(command.parameters.size()));
    for (const std::int32_t parameter : command.parameters) out.ber(static_cast<std::uint32_t>(parameter));
  }
  return out.ber(0).ber(0).ber(0).ber(0);
}

LcfBuilder lcf_words(const std::vector<std::int16_t>& value) {
  LcfBuilder words;
  for (const std::int16_t word : value) {
    const auto bits = static_cast<std::uint16_t>(word);
    words.raw({static_cast<std::uint8_t>(bits & 0xFF), static_cast<std::uint8_t>(bits >> 8)});
  }
  return words;
}

LcfBuilder lcf_chunks(const Fields& fields) {
  LcfBuilder out;
  for (const Field& field : fields) {
    const std::uint32_t id = field.chunk;
    std::visit(Overloaded{
                   [&](std::int32_t value) { out.int_chunk(id, value); },
                   [&](bool value) { out.flag_chunk(id, value); },
                   [&](const std::string& value) { out.text_chunk(id, value); },
                   [&](const std::vector<std::int16_t>& value) { out.chunk(id, lcf_words(value)); },
                   [&](const std::vector<std::int32_t>& value) {
                     LcfBuilder words;
                     for (const std::int32_t word : value) words.le32({word});
                     out.chunk(id, words);
                   },
                   [&](const lcf::Bytes& value) { out.chunk(id, LcfBuilder().raw(value)); },
                   [&](const Commands& value) {
                     const LcfBuilder body = lcf_commands(value.list);
                     out.int_chunk(value.size_chunk, static_cast<std::int32_t>(body.size())).chunk(id, body);
                   },
                   [&](const Flags& value) {
                     std::uint8_t bits = 0;
                     for (std::size_t i = 0; i < value.flags.size(); ++i) {
                       if (value.flags[i].second) bits = static_cast<std::uint8_t>(bits | (1u << i));
                     }
                     out.chunk(id, LcfBuilder().raw({bits}));
                   },
                   [&](const Nested& value) { out.record_chunk(id, lcf_chunks(value.fields)); },
                   [&](const List& value) { out.chunk(id, lcf_list(value.items)); },
                   [&](const Curves& value) {
                     LcfBuilder words;
                     for (const auto& curve : value.curves) words.raw(lcf_words(curve.second));
                     out.chunk(id, words);
                   },
               },
               field.value);
  }
  return out;
}

// --- XML -------------------------------------------------------------------

// The markup characters as entities; the control characters XML cannot
// hold as U+E000 + code, as the engine's XML files keep them.
std::string escaped(std::string_view text) {
  std::string out;
  for (const char c : text) {
    const auto code = static_cast<unsigned char>(c);
    if (code < 0x20 && c != '\t' && c != '\n' && c != '\r') {
      out += "\xEE\x80";
      out += static_cast<char>(0x80 + code);
    } else if (c == '&') {
      out += "&amp;";
    } else if (c == '<') {
      out += "&lt;";
    } else if (c == '>') {
      out += "&gt;";
    } else {
      out += c;
    }
  }
  return out;
}

template <typename Number>
std::string joined(std::span<const Number> numbers) {
  std::string out;
  for (std::size_t i = 0; i < numbers.size(); ++i) {
    if (i > 0) out += (i % 20 == 0) ? "\n" : " ";
    out += std::to_string(numbers[i]);
  }
  return out;
}

void xml_fields(std::string& out, const Fields& fields, int depth);

void xml_line(std::string& out, int depth, std::string_view line) {
  out.append(static_cast<std::size_t>(depth) * 2, ' ');
  out += line;
  out += '\n';
}

void xml_leaf(std::string& out, int depth, std::string_view name, std::string_view body) {
  xml_line(out, depth, "<" + std::string(name) + ">" + std::string(body) + "</" + std::string(name) + ">");
}

void xml_command(std::string& out, int depth, const lcf::EventCommand& command) {
  xml_line(out, depth, "<EventCommand>");
  xml_leaf(out, depth + 1, "code", std::to_string(command.code));
  xml_leaf(out, depth + 1, "indent", std::to_string(command.indent));
  xml_leaf(out, depth + 1, "string", escaped(command.string));
  xml_leaf(out, depth + 1, "parameters", joined(std::span<const std::int32_t>(command.parameters)));
  xml_line(out, depth, "</EventCommand>");
}

void xml_fields(std::string& out, const Fields& fields, int depth) {
  for (const Field& field : fields) {
    const std::string& name = field.xml;
    const auto open = [&] { xml_line(out, depth, "<" + name + ">"); };
    const auto close = [&] { xml_line(out, depth, "</" + name + ">"); };
    std::visit(Overloaded{
                   [&](std::int32_t value) { xml_leaf(out, depth, name, std::to_string(value)); },
                   [&](bool value) { xml_leaf(out, depth, name, value ? "T" : "F"); },
                   [&](const std::string& value) { xml_leaf(out, depth, name, escaped(value)); },
                   [&](const std::vector<std::int16_t>& value) {
                     xml_leaf(out, depth, name, joined(std::span<const std::int16_t>(value)));
                   },
                   [&](const std::vector<std::int32_t>& value) {
                     xml_leaf(out, depth, name, joined(std::span<const std::int32_t>(value)));
                   },
                   [&](const lcf::Bytes& value) { xml_leaf(out, depth, name, joined(std::span<const std::uint8_t>(value))); },
                   [&](const Commands& value) {
                     open();
                     for (const lcf::EventCommand& command : value.list) xml_command(out, depth + 1, command);
                     close();
                   },
                   [&](const Flags& value) {
                     open();
                     xml_line(out, depth + 1, "<" + value.element + ">");
                     for (const auto& [flag_name, on] : value.flags) xml_leaf(out, depth + 2, flag_name, on ? "T" : "F");
                     xml_line(out, depth + 1, "</" + value.element + ">");
                     close();
                   },
                   [&](const Nested& value) {
                     open();
                     xml_line(out, depth + 1, "<" + value.element + ">");
                     xml_fields(out, value.fields, depth + 2);
                     xml_line(out, depth + 1, "</" + value.element + ">");
                     close();
                   },
                   [&](const Curves& value) {
                     open();
                     xml_line(out, depth + 1, "<" + value.element + ">");
                     for (const auto& [curve, words] : value.curves)
                       xml_leaf(out, depth + 2, curve, joined(std::span<const std::int16_t>(words)));
                     xml_line(out, depth + 1, "</" + value.element + ">");
                     close();
                   },
                   [&](const List& value) {
                     open();
                     for (const Element& item : value.items) {
                       xml_line(out, depth + 1, "<" + value.element + " id=\"" + std::to_string(item.id) + "\">");
                       xml_fields(out, item.fields, depth + 2);
                       xml_line(out, depth + 1, "</" + value.element + ">");
                     }
                     close();
                   },
               },
               field.value);
  }
}

// A whole XML file: the root element holding the record's element.
lcf::Bytes xml_file(std::string_view root, std::string_view record, const Fields& fields) {
  std::string out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
  out += "<" + std::string(root) + ">\n<" + std::string(record) + ">\n";
  xml_fields(out, fields, 1);
  out += "</" + std::string(record) + ">\n</" + std::string(root) + ">\n";
  return lcf::Bytes(out.begin(), out.end());
}

// ---------------------------------------------------------------------------
// The game.

constexpr std::string_view kTitle = "Loam Demo";
constexpr std::int32_t kMapWidth = 20;
constexpr std::int32_t kMapHeight = 15;

// Switches: 1 is set by nobody (its name is the database's example); the
// autorun sets 2 once the sign is up.
constexpr std::int32_t kSignShownSwitch = 2;

// Tiles: the lower tiles 0 to 2 of the chipset and upper tile 1 (upper
// tile 0 is the empty one).
constexpr std::int16_t kGrassTile = 5000;
constexpr std::int16_t kPathTile = 5001;
constexpr std::int16_t kFlowerTile = 5002;
constexpr std::int16_t kNoUpperTile = 10000;
constexpr std::int16_t kHouseTile = 10001;

// Characters of "hero.png".
constexpr std::int32_t kElderCharacter = 2;
constexpr std::int32_t kSavePointCharacter = 3;
constexpr std::int32_t kGateCharacter = 4;
// Character 3 of "people".
constexpr std::int32_t kSoldierCharacter = 3;
// Faces 0 and 1 are the heroes'.
constexpr std::int32_t kElderFace = 2;

// Event page values.
constexpr std::int32_t kFacingUp = 0;
constexpr std::int32_t kFacingRight = 1;
constexpr std::int32_t kStandStill = 0;
constexpr std::int32_t kActionButton = 0;
constexpr std::int32_t kPlayerTouch = 1;
constexpr std::int32_t kAutorun = 3;
constexpr std::int32_t kParallel = 4;
constexpr std::int32_t kBelowHero = 0;
constexpr std::int32_t kSameAsHero = 1;

constexpr std::int32_t kSignPicture = 1;
constexpr std::int32_t kSignX = 160;
constexpr std::int32_t kSignY = 40;
constexpr std::int32_t kSignSwing = 8;

Element named(std::int32_t id, std::string name, Fields more = {}) {
  Fields fields{text(1, "name", std::move(name))};
  fields.insert(fields.end(), more.begin(), more.end());
  return {id, std::move(fields)};
}

// ShowPicture and MovePicture share their first 14 parameters: id, fixed
// position, x, y, scrolling, magnification, transparency, colour key, red,
// green, blue, saturation, effect and its power.
std::vector<std::int32_t> picture_look(std::int32_t x, std::int32_t y) {
  return {kSignPicture, 0, x, y, 0, 100, 0, 0, 100, 100, 100, 100, 0, 0};
}

Element skill(std::int32_t id, std::string name, std::string description, std::int32_t type, std::int32_t sp_cost,
              Fields more = {}) {
  Fields fields = {text(2, "description", std::move(description)), integer(8, "type", type),
                   integer(11, "sp_cost", sp_cost),
                   // No sound of its own: the menus play the system sound.
                   nested(16, "sound_effect", "Sound", {text(1, "name", "")})};
  fields.insert(fields.end(), more.begin(), more.end());
  return named(id, std::move(name), std::move(fields));
}

Element item(std::int32_t id, std::string name, std::string description, std::int32_t type, Fields more = {}) {
  Fields fields = {text(2, "description", std::move(description)), integer(3, "type", type)};
  fields.insert(fields.end(), more.begin(), more.end());
  return named(id, std::move(name), std::move(fields));
}

// Item types and skill types and scopes the demo uses.
constexpr std::int32_t kWeapon = 1;
constexpr std::int32_t kArmor = 3;
constexpr std::int32_t kMedicine = 6;
constexpr std::int32_t kSkillItem = 9;
constexpr std::int32_t kSwitchItem = 10;
constexpr std::int32_t kTeleportSkill = 1;
constexpr std::int32_t kEscapeSkill = 2;
constexpr std::int32_t kOneEnemy = 0;
constexpr std::int32_t kOneAlly = 3;

// --- Battle ------------------------------------------------------------------

constexpr std::int32_t kHitAnimation = 1;
constexpr std::int32_t kSlime = 1;
constexpr std::int32_t kBat = 2;

// One entry of an enemy's behaviour: kind 0 a basic action (0 attack,
// 2 defend), kind 1 a skill.
Element enemy_action(std::int32_t id, std::int32_t kind, std::int32_t detail, std::int32_t rating) {
  return {id, {integer(1, "kind", kind), integer(kind == 1 ? 3 : 2, kind == 1 ? "skill_id" : "basic", detail),
               integer(13, "rating", rating)}};
}

Element enemy(std::int32_t id, std::string name, Fields stats, std::vector<Element> actions) {
  Fields fields{text(2, "battler_name", name)};
  fields.insert(fields.end(), stats.begin(), stats.end());
  fields.push_back(list(42, "actions", "EnemyAction", std::move(actions)));
  return named(id, std::move(name), std::move(fields));
}

// Both slower than half the heroes' agility: escapes always succeed.
std::vector<Element> enemies() {
  const auto stats = [](std::int32_t hp, std::int32_t attack, std::int32_t defense, std::int32_t agility,
                        std::int32_t exp, std::int32_t gold) {
    return Fields{integer(4, "max_hp", hp),         integer(5, "max_sp", 10),    integer(6, "attack", attack),
                  integer(7, "defense", defense),   integer(8, "spirit", 5),     integer(9, "agility", agility),
                  integer(11, "exp", exp),          integer(12, "gold", gold)};
  };
  return {enemy(kSlime, "Slime", stats(20, 12, 4, 4, 3, 8),
                {enemy_action(1, 0, 0, 5), enemy_action(2, 1, demo::kSparkSkill, 3), enemy_action(3, 0, 2, 2)}),
          enemy(kBat, "Bat", stats(12, 9, 2, 4, 2, 5), {enemy_action(1, 0, 0, 5)})};
}

// Two Slimes below a Bat; on turn 2 (and no other: no repeat interval)
// the troop's page says something.
Element troop() {
  const auto member = [](std::int32_t id, std::int32_t enemy_id, std::int32_t x, std::int32_t y) {
    return Element{id, {integer(1, "enemy_id", enemy_id), integer(2, "x", x), integer(3, "y", y)}};
  };
  const Element second_turn{
      1,
      {nested(2, "condition", "TroopPageCondition",
              {{1, "flags",
                Flags{"TroopPageCondition_Flags",
                      {{"switch_a", false}, {"switch_b", false}, {"variable", false}, {"turn", true}}}},
               integer(6, "turn_a", 0), integer(7, "turn_b", 2)}),
       script(11, 12, EventScript().ShowMessage({}, "The Slimes quiver."))}};
  return named(demo::kSoldierTroop, "Slimes",
               {list(2, "members", "TroopMember",
                     {member(1, kSlime, 100, 150), member(2, kSlime, 220, 150), member(3, kBat, 160, 90)}),
                list(11, "pages", "TroopPage", {second_turn})});
}

// Three frames of the one cell of "hit", growing over the target.
Element hit_animation() {
  std::vector<Element> frames;
  for (const std::int32_t zoom : {60, 100, 140}) {
    const std::int32_t id = static_cast<std::int32_t>(frames.size()) + 1;
    frames.push_back({id, {list(1, "cells", "AnimationCellData", {{1, {integer(2, "cell_id", 0),
                                                                        integer(5, "zoom", zoom)}}})}});
  }
  return named(kHitAnimation, "Hit",
               {text(2, "animation_name", "hit"), integer(10, "position", 1),
                list(12, "frames", "AnimationFrame", std::move(frames))});
}

// --- The 2003 battle -----------------------------------------------------------

// Battle commands 1 to 4 and their types.
constexpr std::int32_t kAttackCommand = 0;
constexpr std::int32_t kSkillCommand = 1;
constexpr std::int32_t kDefendCommand = 3;
constexpr std::int32_t kItemCommand = 4;
// A battler animation pose drawn from a sheet, or as a battle animation.
constexpr std::int32_t kSheetPose = 0;
constexpr std::int32_t kAnimationPose = 1;
constexpr std::int32_t kSkillPose = 4;

Field battle_commands() { return numbers(80, "battle_commands", {1, 2, 3, 4}); }

// The twelve poses of a hero: every one the single row of its sheet but the
// skill pose, which plays the "Hit" animation in its place.
Element battler_animation(std::int32_t id, std::string name, std::string sheet) {
  constexpr const char* kPoses[12] = {"Idle",       "Right hand", "Left hand", "Skill",      "Dead",    "Damage",
                                      "Bad state",  "Defending",  "Walk left", "Walk right", "Victory", "Item"};
  std::vector<Element> poses;
  for (std::int32_t pose = 1; pose <= 12; ++pose) {
    const bool animated = pose == kSkillPose;
    poses.push_back(named(pose, kPoses[pose - 1],
                          {text(2, "battler_name", animated ? "" : sheet), integer(3, "battler_index", 0),
                           integer(4, "animation_type", animated ? kAnimationPose : kSheetPose),
                           integer(5, "battle_animation_id", kHitAnimation)}));
  }
  return named(id, std::move(name), {list(10, "poses", "BattlerAnimationPose", std::move(poses))});
}

// A hero casts Spark in the skill pose, one step before the target (one
// entry per actor, in actor order).
Field spark_2003() {
  constexpr std::int32_t kToTheTarget = 2;
  const Fields entry = {integer(5, "movement", kToTheTarget), integer(14, "pose", kSkillPose - 1)};
  return list(50, "battler_animation_data", "BattlerAnimationItemSkill", {{1, entry}, {2, entry}});
}

// What only the 2003 battle reads: its layout (battlers placed on the
// terrain's grid, the traditional window layout), the commands, the
// heroes' battler animations and terrain 1 with its grid.
Fields battle_2003() {
  const auto command = [](std::int32_t id, std::string name, std::int32_t type) {
    return named(id, std::move(name), {integer(2, "type", type)});
  };
  return {
      list(16, "terrains", "Terrain",
           {named(1, "Meadow",
                  {integer(45, "grid_location", 0), integer(46, "grid_top_y", 124),
                   integer(47, "grid_elongation", 392), integer(48, "grid_inclination", 12000)})}),
      nested(29, "battlecommands", "BattleCommands",
             {integer(2, "placement", 1), integer(7, "battle_type", 0),
              list(10, "commands", "BattleCommand",
                   {command(1, "Attack", kAttackCommand), command(2, "Skill", kSkillCommand),
                    command(3, "Defend", kDefendCommand), command(4, "Item", kItemCommand)})}),
      list(32, "battleranimations", "BattlerAnimation",
           {battler_animation(1, "Alex", "alex"), battler_animation(2, "Brina", "brina")}),
  };
}

Fields database(bool rpg2003) {
  const Fields terms = {// The garden's merchant and innkeeper speak the first sets.
                        text(41, "shop_greeting1", "Welcome! What will it be?"),
                        text(42, "shop_regreeting1", "Anything else?"),
                        text(43, "shop_buy1", "Buy"),
                        text(44, "shop_sell1", "Sell"),
                        text(45, "shop_leave1", "Leave"),
                        text(46, "shop_buy_select1", "What would you like?"),
                        text(47, "shop_buy_number1", "How many?"),
                        text(48, "shop_purchased1", "Thank you kindly."),
                        text(49, "shop_sell_select1", "What will you sell?"),
                        text(50, "shop_sell_number1", "How many to sell?"),
                        text(51, "shop_sold1", "A fine deal."),
                        text(80, "inn_a_greeting_1", "A room is"),
                        text(81, "inn_a_greeting_2", "a night."),
                        text(82, "inn_a_greeting_3", "Will you stay?"),
                        text(83, "inn_a_accept", "Stay"),
                        text(84, "inn_a_cancel", "Leave"),
                        text(92, "possessed_items", "Owned"),
                        text(93, "equipped_items", "Worn"),
                        text(95, "gold", "G"),
                        text(110, "menu_save", "Save"),
                        text(112, "menu_quit", "Quit Game"),
                        text(114, "new_game", "New Game"),
                        text(115, "load_game", "Continue"),
                        text(117, "exit_game", "Shutdown"),
                        text(126, "normal_status", "Normal"),
                        text(128, "lvl_short", "Lv"),
                        text(129, "hp_short", "HP"),
                        text(130, "sp_short", "SP"),
                        text(146, "save_game_message", "Save to which file?"),
                        text(147, "load_game_message", "Load which file?"),
                        text(148, "file", "File"),
                        text(152, "yes", "Yes"),
                        text(153, "no", "No"),
                        // The equip, status and end-game screens.
                        text(118, "status", "Status"),
                        text(124, "health_points", "HP"),
                        text(125, "spirit_points", "SP"),
                        text(132, "attack", "Attack"),
                        text(133, "defense", "Defense"),
                        text(134, "spirit", "Spirit"),
                        text(135, "agility", "Agility"),
                        text(136, "weapon", "Weapon"),
                        text(137, "shield", "Shield"),
                        text(138, "armor", "Armor"),
                        text(139, "helmet", "Helmet"),
                        text(140, "accessory", "Other"),
                        text(151, "exit_game_message", "Return to the title?"),
                        // The battle: names come first, the terms follow them.
                        text(1, "encounter", " appears!"),
                        text(2, "special_combat", "You strike first!"),
                        text(3, "escape_success", "The party flees!"),
                        text(4, "escape_failure", "No way out!"),
                        text(5, "victory", "Victory!"),
                        text(6, "defeat", "The party has fallen."),
                        text(7, "exp_received", " EXP gained."),
                        text(8, "gold_recieved_a", "Found"),
                        text(9, "gold_recieved_b", "."),
                        text(10, "item_recieved", " found."),
                        text(11, "attacking", " attacks!"),
                        text(12, "enemy_critical", "A critical hit!"),
                        text(13, "actor_critical", "A critical hit!"),
                        text(14, "defending", " defends."),
                        text(15, "observing", " watches."),
                        text(16, "focus", " gathers strength."),
                        text(17, "autodestruction", " bursts!"),
                        text(18, "enemy_escape", " runs away."),
                        text(19, "enemy_transform", " changes shape."),
                        text(20, "enemy_damaged", " HP lost!"),
                        text(21, "enemy_undamaged", " is unharmed."),
                        text(22, "actor_damaged", " HP lost!"),
                        text(23, "actor_undamaged", " is unharmed."),
                        text(24, "skill_failure_a", " resists."),
                        text(25, "skill_failure_b", " is not affected."),
                        text(26, "skill_failure_c", " evades it."),
                        text(27, "dodge", " dodges!"),
                        text(28, "use_item", " is used."),
                        text(29, "hp_recovery", " restored."),
                        text(30, "parameter_increase", " up."),
                        text(31, "parameter_decrease", " down."),
                        text(32, "enemy_hp_absorbed", " drained."),
                        text(33, "actor_hp_absorbed", " drained."),
                        text(34, "resistance_increase", " resistance up."),
                        text(35, "resistance_decrease", " resistance down."),
                        text(36, "level_up", " reached."),
                        text(37, "skill_learned", " learned."),
                        text(101, "battle_fight", "Fight"),
                        text(102, "battle_auto", "Auto"),
                        text(103, "battle_escape", "Escape"),
                        text(104, "command_attack", "Attack"),
                        text(105, "command_defend", "Defend"),
                        text(106, "command_item", "Item"),
                        text(107, "command_skill", "Skill")};
  Fields system = {integer(10, "ldb_id", rpg2003 ? 2003 : 0), text(17, "title_name", "title"),
                   text(19, "system_name", "system"), values(22, "party", {1, 2})};
  if (rpg2003) {
    system.insert(system.begin() + 3, text(20, "system2_name", "system2"));
    system.push_back(values(27, "menu_commands", {1, 2, 3, 5, 6, 7, 8, 4, 9}));
  }
  system.push_back(nested(31, "title_music", "Music", {text(1, "name", "Dawn")}));
  // No file: the inn's request for it is what counts.
  system.push_back(nested(34, "inn_music", "Music", {text(1, "name", "Inn")}));
  system.push_back(nested(41, "cursor_se", "Sound", {text(1, "name", "Cursor")}));
  system.push_back(nested(42, "decision_se", "Sound", {text(1, "name", "Decide")}));
  // The battle test: both heroes at level 1 on the soldier's field.
  system.push_back(text(84, "battletest_background", "field"));
  system.push_back(list(85, "battletest_data", "TestBattler",
                        {{1, {integer(1, "actor_id", 1), integer(2, "level", 1)}},
                         {2, {integer(1, "actor_id", 2), integer(2, "level", 1)}}}));
  // The house is a wall; every other tile is as the editor makes it.
  lcf::Bytes upper_passage = lcf::Chipset().passable_data_upper;
  upper_passage.at(static_cast<std::size_t>(kHouseTile - kNoUpperTile)) = 0;
  // Every level alike: 100 HP, 30 SP.
  const auto flat = [](std::int16_t value) { return std::vector<std::int16_t>(50, value); };
  const Curves curves{"Parameters",
                      {{"maxhp", flat(100)},
                       {"maxsp", flat(30)},
                       {"attack", flat(10)},
                       {"defense", flat(10)},
                       {"spirit", flat(10)},
                       {"agility", flat(10)}}};
  const auto learning = [](std::int32_t id, std::int32_t skill_id) {
    return Element{id, {integer(1, "level", 1), integer(2, "skill_id", skill_id)}};
  };
  const auto actor = [&](std::int32_t id, std::string name, std::string title, std::int32_t index,
                         std::vector<Element> skills) {
    Fields fields = {text(2, "title", std::move(title)), text(3, "character_name", "hero"),
                     integer(4, "character_index", index), integer(8, "final_level", 50),
                     text(15, "face_name", "faces"), integer(16, "face_index", index), {31, "parameters", curves},
                     // Each hero's class carries the same curves.
                     integer(57, "class_id", id)};
    if (rpg2003) fields.push_back(integer(62, "battler_animation", id));
    fields.push_back(list(63, "skills", "Learning", std::move(skills)));
    if (rpg2003) fields.push_back(battle_commands());
    return named(id, std::move(name), std::move(fields));
  };
  Fields spark = {text(3, "using_message1", " casts Spark!"), integer(12, "scope", kOneEnemy),
                  integer(14, "animation_id", kHitAnimation), integer(22, "magical_rate", 0),
                  integer(23, "variance", 0), integer(24, "power", 15), integer(25, "hit", 100),
                  {31, "affect_hp", true}};
  // In the 2003 battle the caster steps up to the target.
  if (rpg2003) spark.push_back(spark_2003());
  // The class's battler animation is the one the battle shows.
  const auto job = [&](std::int32_t id, std::string name) {
    Fields fields = {{31, "parameters", curves}};
    if (rpg2003) fields.insert(fields.end(), {integer(62, "battler_animation", id), battle_commands()});
    return named(id, std::move(name), std::move(fields));
  };
  Fields db = {
      list(11, "actors", "Actor",
           {actor(1, "Alex", "Wanderer", 0,
                  {learning(1, demo::kHealSkill), learning(2, demo::kTeleportSkill), learning(3, demo::kEscapeSkill)}),
            actor(2, "Brina", "Scholar", 1, {learning(1, demo::kSparkSkill)}),
            // Outside the start party: the shop shows four members with them.
            actor(demo::kCaraActor, "Cara", "Archer", 6, {}),
            actor(demo::kDaneActor, "Dane", "Smith", 7, {})}),
      list(12, "skills", "Skill",
           {skill(demo::kHealSkill, "Heal", "Restores a little HP.", 0, 5,
                  {integer(12, "scope", kOneAlly), integer(22, "magical_rate", 0), integer(23, "variance", 0),
                   integer(24, "power", 30), {31, "affect_hp", true}}),
            skill(demo::kTeleportSkill, "Teleport", "Returns to a place visited.", kTeleportSkill, 10),
            skill(demo::kEscapeSkill, "Escape", "Leaves for the safe place.", kEscapeSkill, 8),
            skill(demo::kSparkSkill, "Spark", "Strikes one foe with lightning.", 0, 5, spark)}),
      list(13, "items", "Item",
           {item(demo::kPotion, "Potion", "Restores 50 HP.", kMedicine,
                 {integer(5, "price", demo::kPotionPrice), integer(33, "recover_hp", 50)}),
            item(demo::kTonic, "Tonic", "Restores 30 HP to everyone.", kMedicine,
                 {integer(5, "price", demo::kTonicPrice), {31, "entire_party", true}, integer(33, "recover_hp", 30)}),
            item(demo::kSword, "Bronze Sword", "A plain blade.", kWeapon, {integer(5, "price", demo::kSwordPrice)}),
            item(demo::kRobe, "Sage Robe", "Halves the SP of skills.", kArmor,
                 {integer(5, "price", demo::kRobePrice), {27, "half_sp_cost", true}}),
            item(demo::kBell, "Bell", "Rings out over the village.", kSwitchItem,
                 {integer(55, "switch_id", demo::kBellSwitch)}),
            item(demo::kWing, "Wing", "Carries you to a place visited.", kSkillItem,
                 {integer(6, "uses", 1), integer(53, "skill_id", demo::kTeleportSkill)}),
            item(demo::kIronSword, "Iron Sword", "A keen blade.", kWeapon, {integer(11, "atk_points1", 12)})}),
      list(14, "enemies", "Enemy", enemies()),
      list(15, "troops", "Troop", {troop()}),
      // Dead lasts beyond the battle and stops the battler; a party that
      // holds it everywhere is defeated.
      list(18, "states", "State",
           {named(1, "Dead", {integer(2, "type", 1), integer(4, "priority", 100), integer(5, "restriction", 1),
                              text(51, "message_actor", " falls."), text(52, "message_enemy", " is defeated.")})}),
      list(19, "animations", "Animation", {hit_animation()}),
      list(20, "chipsets", "Chipset",
           {named(1, "Village", {text(2, "chipset_name", "chipset"), bytes(5, "passable_data_upper", upper_passage)})}),
      nested(21, "terms", "Terms", terms),
      nested(22, "system", "System", system),
      list(23, "switches", "Switch",
           {named(1, "Met the elder"), named(kSignShownSwitch, "Sign shown"), named(demo::kBellSwitch, "Bell rung"),
            named(demo::kEscapeSwitch, "Escaped")}),
      list(24, "variables", "Variable", {named(1, "Steps")}),
      list(25, "commonevents", "CommonEvent",
           {named(1, "Greeting", {script(21, 22, EventScript().ShowMessage({}, "Hello!"))})}),
      list(30, "classes", "Class", {job(demo::kAlexClass, "Ranger"), job(demo::kBrinaClass, "Sage")}),
  };
  if (rpg2003) {
    for (Field& field : battle_2003()) db.push_back(std::move(field));
    std::ranges::stable_sort(db, {}, &Field::chunk);
  }
  return db;
}

Fields map_tree() {
  // A map of the tree; `music` (chunks 11 and 12) comes before its
  // encounter steps.
  const auto map = [](std::int32_t id, std::string name, std::int32_t parent, std::int32_t indentation,
                      Fields music = {}) {
    Fields fields = {integer(2, "parent_map", parent), integer(3, "indentation", indentation), integer(4, "type", 1)};
    fields.insert(fields.end(), music.begin(), music.end());
    fields.push_back(integer(44, "encounter_steps", 0));
    return named(id, std::move(name), std::move(fields));
  };
  // Each map plays its own music (type 2: the one named here): the
  // village its MIDI song, the garden a tracker module.
  const auto music = [](std::string name) {
    return Fields{integer(11, "music_type", 2), nested(12, "music", "Music", {text(1, "name", std::move(name))})};
  };
  return {
      list(0, "maps", "MapInfo",
           {named(0, "Loam", {integer(4, "type", 0)}), map(1, "Village", 0, 1, music("Village")),
            map(demo::kGardenMapId, "Garden", 1, 2, music("Garden"))}),
      values(0, "tree_order", {0, 1, 2}),
      integer(0, "active_node", 1),
      nested(0, "start", "Start",
             {integer(1, "party_map_id", 1), integer(2, "party_x", demo::kStartX), integer(3, "party_y", demo::kStartY)}),
  };
}

// The tree file has no chunks at its top: the map list, the tree order
// (count, then the ids), the active node and the start record.
lcf::Bytes map_tree_lcf(const Fields& tree) {
  const auto& maps = std::get<List>(tree.at(0).value);
  const auto& order = std::get<std::vector<std::int16_t>>(tree.at(1).value);
  LcfBuilder out;
  out.header("LcfMapTree").raw(lcf_list(maps.items)).ber(static_cast<std::uint32_t>(order.size()));
  for (const std::int16_t id : order) out.ber(static_cast<std::uint32_t>(id));
  out.ber(static_cast<std::uint32_t>(std::get<std::int32_t>(tree.at(2).value)));
  return std::move(out.record(lcf_chunks(std::get<Nested>(tree.at(3).value).fields))).bytes();
}

std::vector<std::int16_t> layer(std::int16_t fill, std::int16_t feature, bool (*has_feature)(int x, int y)) {
  std::vector<std::int16_t> tiles;
  for (int y = 0; y < kMapHeight; ++y) {
    for (int x = 0; x < kMapWidth; ++x) tiles.push_back(has_feature(x, y) ? feature : fill);
  }
  return tiles;
}

struct Page {
  std::int32_t trigger = kActionButton;
  std::string character{};
  std::int32_t character_index = 0;
  std::int32_t direction = 2;
  std::int32_t layer = kBelowHero;
  // A page that needs this switch ON; 0: none.
  std::int32_t switch_id = 0;
  EventScript commands{};
};

Element page(std::int32_t id, const Page& page) {
  Fields fields;
  if (page.switch_id > 0) {
    fields.push_back(nested(
        2, "condition", "EventPageCondition",
        {{1, "flags",
          Flags{"EventPageCondition_Flags",
                {{"switch_a", true}, {"switch_b", false}, {"variable", false}, {"item", false}, {"actor", false},
                 {"timer", false}, {"timer2", false}}}},
         integer(2, "switch_a_id", page.switch_id)}));
  }
  if (!page.character.empty()) {
    fields.push_back(text(21, "character_name", page.character));
    fields.push_back(integer(22, "character_index", page.character_index));
  }
  fields.push_back(integer(23, "character_direction", page.direction));
  fields.push_back(integer(31, "move_type", kStandStill));
  fields.push_back(integer(33, "trigger", page.trigger));
  fields.push_back(integer(34, "layer", page.layer));
  fields.push_back(script(51, 52, page.commands));
  return {id, std::move(fields)};
}

Element event(std::int32_t id, std::string name, std::int32_t x, std::int32_t y, std::vector<Element> pages) {
  return named(id, std::move(name),
               {integer(2, "x", x), integer(3, "y", y), list(5, "pages", "EventPage", std::move(pages))});
}

Fields map(std::vector<std::int16_t> lower, std::vector<std::int16_t> upper, std::vector<Element> events) {
  return {integer(1, "chipset_id", 1),
          integer(2, "width", kMapWidth),
          integer(3, "height", kMapHeight),
          values(71, "lower_layer", std::move(lower)),
          values(72, "upper_layer", std::move(upper)),
          list(81, "events", "Event", std::move(events))};
}

// The ledger keeps its accounts with Maniac expressions and string
// commands: variables 11 to 17 and string variables 1 and 2.
EventScript ledger() {
  using namespace interpreter::testing::maniac_code;
  // ControlVars' expression operand (kind 21): its length, then its code.
  const auto expression = [](std::vector<std::int32_t> head, const Code& code) {
    const auto words = pack(code);
    head.push_back(21);
    head.push_back(static_cast<std::int32_t>(words.size()));
    head.insert(head.end(), words.begin(), words.end());
    return head;
  };
  // Target mode 4: the id is the expression after its length at p6.
  std::vector<std::int32_t> by_expression = {4, 6, 0, 0, 0, 99};
  const auto target = pack(apply(op::kAdd, {num(10), num(5)}));
  by_expression.push_back(static_cast<std::int32_t>(target.size()));
  by_expression.insert(by_expression.end(), target.begin(), target.end());
  // ConditionalBranch kind 16: the expression from p6.
  std::vector<std::int32_t> is_42 = {16, 0, 0, 0, 0, 0};
  const auto test = pack(apply(op::kEq, {var(11), num(42)}));
  is_42.insert(is_42.end(), test.begin(), test.end());
  // ControlStrings: p0 the modes, p1 the target, p3 operation | source << 8.
  constexpr std::int32_t kSet = 0, kAppend = 1, kLength = 3, kFind = 4, kWriteFile = 7;
  constexpr std::int32_t kNumber = 1 << 8, kFile = 12 << 8;
  constexpr std::int32_t kVariableOperand = 1 << 4, kUtf8 = 1;
  EventScript s;
  s.ControlVars(expression({0, 11, 11, 0}, apply(op::kMul, {num(6), num(7)})))
      .ControlVars(expression({0, 12, 12, 0}, apply(op::kAdd, {assign(op::kAssign, op::kVar, num(13), num(5)), num(1)})))
      .branch(is_42, [](EventScript& then) { then.ControlVars({0, 14, 14, 0, 0, 1}); })
      .ControlVars(by_expression)
      .Maniac_ControlStrings({0, 1, 0, kSet, 0, 0}, "Loam")
      .Maniac_ControlStrings({kVariableOperand, 1, 0, kAppend | kNumber, 11, 4})
      .Maniac_ControlStrings({0, 1, 0, kLength, 16})
      .Maniac_ControlStrings({0, 1, 0, kWriteFile, 0, kUtf8}, "ledger.txt")
      .Maniac_ControlStrings({0, 2, 0, kSet | kFile, 0, kUtf8}, "ledger.txt")
      .Maniac_ControlStrings({0, 2, 0, kFind, 0, 17, 0}, "0042")
      .ShowMessage({}, "Ledger: \\T[2]");
  return s;
}

// The archivist keeps the village's records with the Maniac patch's file
// commands: the map's size into variables 21 and 22, a save to slot 3
// (its outcome in variable 23) and what that slot holds (the leader's
// level in variable 26, the party's faces as pictures 11 to 14), the size
// in the global save, a caption window and a screenshot in the save
// folder; then one cell of the face sheet through ShowPicture.
EventScript archivist() {
  // GlobalSave: 5 copies from the game, 3 saves and closes.
  constexpr std::int32_t kCopyFromGame = 5, kSaveAndClose = 3, kVariables = 1;
  std::vector<std::int32_t> caption(23, 0);
  caption[1] = 20;
  caption[2] = 160;
  caption[3] = 40;
  caption[4] = 100;
  caption[6] = caption[7] = caption[8] = caption[9] = 100;
  caption[15] = 7;
  caption[17] = 97;
  caption[18] = 96;
  caption[19] = 32;
  caption[20] = 12;
  EventScript s;
  s.Maniac_GetGameInfo({0, 0, 21})
      .Maniac_Save({0, demo::kArchiveSlot, 1, 23})
      .Maniac_GetSaveInfo({0, demo::kArchiveSlot, 0, 0, 26, 0, 0, 0, 11, 12, 13, 14})
      .Maniac_ControlGlobalSave({kCopyFromGame, 0, kVariables, 21, 1, 2})
      .Maniac_ControlGlobalSave({kSaveAndClose})
      .Maniac_ShowStringPicture(caption, "\x01" "Archive" "\x01" "system" "\x01")
      .Maniac_WritePicture({0, 0, 0, 0, 0}, "archive");
  // ShowPicture's extended layout: p22 and p23 the sheet's columns and
  // rows, p25 the cell from 1 (p24 0: a value), p27 the map layer, p29 the
  // flags.
  std::vector<std::int32_t> sheet = {demo::kArchiveSheetPicture, 0, demo::kArchiveSheetX, demo::kArchiveSheetY, 0, 100,
                                     0, 0, 100, 100, 100, 100, 0, 0, 0};
  sheet.resize(30, 0);
  sheet[22] = sheet[23] = 4;
  sheet[25] = demo::kArchiveSheetCell + 1;
  sheet[27] = 7;
  sheet[29] = 97;
  s.ShowPicture(sheet, "..\\FaceSet\\faces");
  return s;
}

// The oracle asks a "$" script and the DynRPG extension plug-in for the
// answer, once: variables 31, 32 and 35, then switch 31 ends its page.
EventScript oracle() {
  EventScript s;
  s.Comment({}, "$v[31] = 6 * 7;")
      .Comment_2({}, "if v[31] == 42; v[32] = 1; else; v[32] = 2; endif")
      .Comment({}, "@cext_add 35, 40, 2")
      .Comment({}, "@cext_output info, \"Oracle says $1\", V31")
      .ControlSwitches({0, demo::kOracleSwitch, demo::kOracleSwitch, 0});
  return s;
}

// The listener's first page plays the key patch's script once and moves
// to its second page, which runs every frame: with the output mode on, the
// music position reads -1 until K has pushed its value.
EventScript listener_start() {
  EventScript s;
  s.PlaySound({100, 100, 50}, "keys.script")
      .ControlSwitches({0, demo::kListenerSwitch, demo::kListenerSwitch, 0});
  return s;
}

EventScript listener_listen() {
  // ControlVars: p3 the operation, p4 the operand kind; kind 7 with 8 is
  // the music position. ConditionalBranch kind 1: variable p1 against a
  // constant p3 by comparison p4.
  constexpr std::int32_t kSet = 0, kAdd = 1, kConstant = 0, kVariable = 1, kGameInfo = 7, kMusicPosition = 8;
  constexpr std::int32_t kVariableCondition = 1, kGreater = 3;
  EventScript s;
  s.ControlVars({0, demo::kListenerRead, demo::kListenerRead, kSet, kGameInfo, kMusicPosition})
      .branch({kVariableCondition, demo::kListenerRead, kConstant, 0, kGreater, 0}, [](EventScript& then) {
        then.ControlVars({0, demo::kListenerValue, demo::kListenerValue, kSet, kVariable, demo::kListenerRead})
            .ControlVars({0, demo::kListenerCount, demo::kListenerCount, kAdd, kConstant, 1});
      });
  return s;
}

// "Sound/keys.script": output mode, then key support, then K down pushing
// its value, one section each.
lcf::Bytes keys_script() {
  const std::string text = "[execute]\r\naction=miditickfunction\r\ncommand=output\r\nnext=support\r\n\r\n"
                           "[support]\r\naction=enablekeysupport\r\nenable=true\r\nnext=k\r\n\r\n"
                           "[k]\r\naction=registerkeydownevent\r\nkey=k\r\nvalue=" +
                           std::to_string(demo::kKValue) + "\r\n";
  return lcf::Bytes(text.begin(), text.end());
}

// The soldier's battle: troop 1 on "field", escape and defeat allowed,
// each result answered by a message; a defeat heals the party first.
EventScript soldier() {
  constexpr std::int32_t kDirectTroop = 0, kNamedBackdrop = 1, kEscapeCase = 2, kDefeatCase = 1;
  EventScript s;
  s.encounter({kDirectTroop, demo::kSoldierTroop, kNamedBackdrop, kEscapeCase, kDefeatCase, 0},
                 [](EventScript& b) { b.ShowMessage({}, "Well fought!"); },
                 [](EventScript& b) { b.ShowMessage({}, demo::kEscapeReply); },
                 // The fallen party rises again before the map sees it dead.
                 [](EventScript& b) { b.FullHeal({0, 0}).ShowMessage({}, "Rest now, and try again."); }, "field");
  return s;
}

Fields village() {
  EventScript elder;
  elder.ChangeFaceGraphic({kElderFace, 0, 0}, "faces")
      .ShowMessage({}, "Welcome to Loam.")
      .ShowMessage_2({}, "Shall I show you the garden?")
      .choice({"To the garden", "Not now"}, 2,
              {[](EventScript& s) { s.Teleport({demo::kGardenMapId, demo::kGardenX, demo::kGardenY}); },
               [](EventScript& s) { s.ShowMessage({}, "Come back any time."); }});
  // The start's gifts: what the menus can use.
  EventScript sign;
  sign.ChangeItems({0, 0, demo::kPotion, 0, 3})
      .ChangeItems({0, 0, demo::kTonic, 0, 1})
      .ChangeItems({0, 0, demo::kSword, 0, 1})
      .ChangeItems({0, 0, demo::kBell, 0, 1})
      .ChangeItems({0, 0, demo::kWing, 0, 2})
      .ChangeGold({0, 0, 500})
      .ChangeItems({0, 0, demo::kRobe, 0, 1})
      .ChangeEquipment({1, 1, 0, 0, demo::kRobe})
      .ChangeHP({1, 2, 1, 0, 50, 0})
      .TeleportTargets({0, 1, demo::kStartX, demo::kStartY, 0, 0})
      .TeleportTargets({0, demo::kGardenMapId, demo::kGardenX, demo::kGardenY, 0, 0})
      .EscapeTarget({1, demo::kStartX, demo::kStartY, 1, demo::kEscapeSwitch});
  // The equip screen's better weapon.
  sign.ChangeItems({0, 0, demo::kIronSword, 0, 1});
  sign.ShowPicture(picture_look(kSignX, kSignY), "sign").ControlSwitches({0, kSignShownSwitch, kSignShownSwitch, 0});
  std::vector<std::int32_t> swing_right = picture_look(kSignX + kSignSwing, kSignY);
  std::vector<std::int32_t> swing_left = picture_look(kSignX - kSignSwing, kSignY);
  // Duration 0, no wait: the picture jumps, then 5 tenths (30 frames) pass.
  for (auto* swing : {&swing_right, &swing_left}) swing->insert(swing->end(), {0, 0});
  EventScript mover;
  mover.Wait({5}).MovePicture(swing_right).Wait({5}).MovePicture(swing_left);

  return map(layer(kGrassTile, kPathTile, [](int, int y) { return y == demo::kStartY; }),
             layer(kNoUpperTile, kHouseTile, [](int x, int y) { return x >= 2 && x < 5 && y >= 2 && y < 4; }),
             {
                 event(1, "Elder", demo::kStartX, demo::kElderY,
                       {page(1, {.character = "hero",
                                 .character_index = kElderCharacter,
                                 .direction = kFacingUp,
                                 .layer = kSameAsHero,
                                 .commands = elder})}),
                 event(2, "Sign", 0, 0,
                       {page(1, {.trigger = kAutorun, .commands = sign}),
                        page(2, {.switch_id = kSignShownSwitch})}),
                 event(3, "Sign mover", 1, 0, {page(1, {.trigger = kParallel, .commands = mover})}),
                 event(4, "Save point", demo::kSavePointX, demo::kStartY,
                       {page(1, {.character = "hero",
                                 .character_index = kSavePointCharacter,
                                 .layer = kSameAsHero,
                                 .commands = EventScript().OpenSaveMenu()})}),
                 event(5, "Bell tower", demo::kBellTowerX, demo::kBellTowerY,
                       {page(1, {}),
                        page(2, {.character = "hero",
                                 .character_index = demo::kBellTowerCharacter,
                                 .switch_id = demo::kBellSwitch})}),
                 event(demo::kSoldierEvent, "Soldier", demo::kSoldierX, demo::kStartY,
                       {page(1, {.character = "people",
                                 .character_index = kSoldierCharacter,
                                 .direction = kFacingRight,
                                 .layer = kSameAsHero,
                                 .commands = soldier()})}),
                 event(demo::kLedgerEvent, "Ledger", demo::kLedgerX, demo::kLedgerY,
                       {page(1, {.layer = kSameAsHero, .commands = ledger()})}),
                 event(demo::kArchivistEvent, "Archivist", demo::kArchivistX, demo::kArchivistY,
                       {page(1, {.layer = kSameAsHero, .commands = archivist()})}),
                 event(demo::kOracleEvent, "Oracle", demo::kOracleX, demo::kOracleY,
                       {page(1, {.trigger = kAutorun, .commands = oracle()}),
                        page(2, {.switch_id = demo::kOracleSwitch})}),
                 event(demo::kListenerEvent, "Listener", demo::kListenerX, demo::kListenerY,
                       {page(1, {.trigger = kParallel, .commands = listener_start()}),
                        page(2, {.trigger = kParallel, .switch_id = demo::kListenerSwitch,
                                 .commands = listener_listen()})}),
             });
}

constexpr int kGateY = 11;

// The garden's people: a merchant, an innkeeper and a scribe, characters
// 0 to 2 of "people".
Element person(std::int32_t id, std::string name, std::int32_t x, std::int32_t y, std::int32_t character,
               const EventScript& commands) {
  return event(id, std::move(name), x, y,
               {page(1, {.character = "people", .character_index = character, .layer = kSameAsHero,
                         .commands = commands})});
}

std::vector<Element> garden_people() {
  EventScript merchant;
  merchant.shop({0, 0, 0, 0, demo::kPotion, demo::kTonic, demo::kSword, demo::kRobe},
                [](EventScript& s) { s.ShowMessage({}, "Thank you!"); },
                [](EventScript& s) { s.ShowMessage({}, "Come again."); });
  EventScript innkeeper;
  innkeeper.inn({0, demo::kInnPrice}, [](EventScript& s) { s.ShowMessage({}, "Good morning!"); },
                [](EventScript& s) { s.ShowMessage({}, "Another time, then."); });
  // Brina's name on the letter page, starting from the one she has.
  EventScript scribe;
  scribe.EnterHeroName({2, 0, 1}).ShowMessage({}, "\\N[2] it is.");
  return {person(demo::kMerchantEvent, "Merchant", demo::kMerchantX, demo::kGardenY, 0, merchant),
          person(demo::kInnkeeperEvent, "Innkeeper", demo::kInnkeeperX, demo::kGardenY, 1, innkeeper),
          person(demo::kScribeEvent, "Scribe", demo::kGardenX, demo::kScribeY, 2, scribe)};
}

Fields garden() {
  EventScript back;
  back.Teleport({1, demo::kStartX, demo::kStartY});
  std::vector<Element> events = {event(1, "Gate", demo::kGardenX, kGateY,
                                       {page(1, {.trigger = kPlayerTouch,
                                                 .character = "hero",
                                                 .character_index = kGateCharacter,
                                                 .commands = back})})};
  for (Element& person : garden_people()) events.push_back(std::move(person));
  return map(layer(kFlowerTile, kPathTile, [](int x, int) { return x == demo::kGardenX; }),
             layer(kNoUpperTile, kNoUpperTile, [](int, int) { return false; }), std::move(events));
}

// --- Pictures --------------------------------------------------------------

constexpr std::uint32_t rgba(std::uint32_t r, std::uint32_t g, std::uint32_t b, std::uint32_t a = 255) {
  return r | (g << 8) | (b << 16) | (a << 24);
}

struct Canvas {
  Canvas(std::uint32_t w, std::uint32_t h, std::uint32_t fill = 0)
      : width(w), height(h), pixels(std::size_t{w} * h, fill) {}
  void fill(std::uint32_t x, std::uint32_t y, std::uint32_t w, std::uint32_t h, std::uint32_t colour) {
    for (std::uint32_t row = y; row < y + h; ++row) {
      for (std::uint32_t col = x; col < x + w; ++col) pixels[std::size_t{row} * width + col] = colour;
    }
  }
  lcf::Bytes png() const {
    auto encoded = encode_png(rgba_png(width, height, pixels));
    return encoded ? lcf::Bytes(encoded->begin(), encoded->end()) : lcf::Bytes{};
  }
  std::uint32_t width;
  std::uint32_t height;
  std::vector<std::uint32_t> pixels;
};

lcf::Bytes title_png() {
  Canvas c(320, 240, rgba(40, 60, 120));
  c.fill(0, 160, 320, 80, rgba(60, 110, 50));
  c.fill(96, 48, 128, 32, rgba(230, 200, 90));
  return c.png();
}

// 160 x 80: window background, frame with its arrows, the two cursor
// phases, the menu background and shadow samples at (0, 32) and (16, 32),
// and the 20 text colours at (16 i, 48) and (16 (i - 10), 64).
lcf::Bytes system_png() {
  Canvas c(160, 80);
  c.fill(0, 0, 32, 32, rgba(30, 40, 110));
  c.fill(32, 0, 32, 32, rgba(220, 220, 230));
  c.fill(40, 8, 16, 8, rgba(250, 210, 60));
  c.fill(40, 16, 16, 8, rgba(250, 150, 40));
  c.fill(64, 0, 32, 32, rgba(120, 160, 240));
  c.fill(96, 0, 32, 32, rgba(90, 130, 210));
  c.fill(0, 32, 16, 16, rgba(20, 20, 50));
  c.fill(16, 32, 16, 16, rgba(10, 10, 10));
  constexpr std::uint32_t kTextColours[20] = {
      rgba(255, 255, 255), rgba(160, 200, 255), rgba(120, 255, 120), rgba(150, 150, 150), rgba(255, 200, 80),
      rgba(255, 80, 80),   rgba(255, 160, 220), rgba(100, 240, 240), rgba(200, 120, 255), rgba(255, 255, 120),
      rgba(200, 100, 50),  rgba(50, 100, 200),  rgba(50, 200, 100),  rgba(200, 50, 150),  rgba(100, 50, 200),
      rgba(150, 200, 50),  rgba(200, 150, 100), rgba(100, 150, 200), rgba(250, 100, 150), rgba(60, 60, 60)};
  for (std::uint32_t i = 0; i < 20; ++i) c.fill(16 * (i % 10), 48 + 16 * (i / 10), 16, 16, kTextColours[i]);
  return c.png();
}

// 480 x 256, transparent but for the demo's tiles: lower tiles 0 to 2 at
// cells (12..14, 0) and upper tile 1 at cell (19, 8).
lcf::Bytes chipset_png() {
  Canvas c(480, 256);
  c.fill(192, 0, 16, 16, rgba(70, 150, 60));
  c.fill(208, 0, 16, 16, rgba(190, 160, 100));
  c.fill(224, 0, 16, 16, rgba(200, 90, 140));
  c.fill(304, 128, 16, 16, rgba(120, 70, 40));
  return c.png();
}

// 288 x 256: eight characters of 3 x 4 cells (24 x 32), each a body in its
// own colour under a head strip whose colour tells the direction.
lcf::Bytes charset_png(const std::uint32_t (&bodies)[8]) {
  constexpr std::uint32_t kHeads[4] = {rgba(255, 255, 0), rgba(0, 255, 0), rgba(255, 220, 180), rgba(0, 0, 255)};
  Canvas c(288, 256);
  for (std::uint32_t character = 0; character < 8; ++character) {
    for (std::uint32_t direction = 0; direction < 4; ++direction) {
      for (std::uint32_t pattern = 0; pattern < 3; ++pattern) {
        const std::uint32_t x = (character % 4) * 72 + pattern * 24;
        const std::uint32_t y = (character / 4) * 128 + direction * 32;
        c.fill(x + 6, y + 8, 12, 8, kHeads[direction]);
        c.fill(x + 4, y + 16, 16, 16, bodies[character]);
      }
    }
  }
  return c.png();
}

lcf::Bytes hero_png() {
  constexpr std::uint32_t kBodies[8] = {rgba(200, 60, 60),  rgba(60, 90, 200),  rgba(150, 150, 150),
                                        rgba(80, 220, 230), rgba(240, 240, 240), rgba(220, 160, 40),
                                        rgba(120, 60, 160), rgba(40, 120, 80)};
  return charset_png(kBodies);
}

// The garden's people, in colours of their own.
lcf::Bytes people_png() {
  constexpr std::uint32_t kBodies[8] = {rgba(150, 90, 40),  rgba(230, 120, 170), rgba(70, 70, 70),
                                        rgba(180, 220, 90), rgba(90, 40, 120),   rgba(250, 180, 120),
                                        rgba(30, 160, 160), rgba(200, 200, 60)};
  return charset_png(kBodies);
}

// 192 x 192: sixteen 48 x 48 faces, each one colour.
lcf::Bytes faces_png() {
  Canvas c(192, 192);
  for (std::uint32_t face = 0; face < 16; ++face) {
    c.fill((face % 4) * 48, (face / 4) * 48, 48, 48, rgba(40 + 13 * face, 200 - 9 * face, 90 + 10 * (face % 5)));
  }
  return c.png();
}

// The battle's pictures: the two enemies, the backdrop (sky over
// grass) and the cell of the "Hit" animation.
lcf::Bytes slime_png() { return Canvas(64, 48, rgba(0, 170, 255)).png(); }
lcf::Bytes bat_png() { return Canvas(48, 32, rgba(255, 128, 0)).png(); }

lcf::Bytes field_png() {
  Canvas c(320, 240, rgba(150, 200, 240));
  c.fill(0, 120, 320, 120, rgba(90, 160, 70));
  return c.png();
}

lcf::Bytes hit_png() {
  Canvas c(96, 96);
  c.fill(32, 32, 32, 32, rgba(255, 255, 160));
  return c.png();
}

// 80 x 96, what the 2003 battle's status window takes: the face panel's
// frame (0..48, 32..64) with the HP and SP fills beside it (48 and 64, 32
// and 48: partial and full), the gauge frame below it (0..48, 64), which
// ends the panel, with its fills (48 and 64, 64), and the digits 0 to 9 in
// 8 x 16 cells at (8 d, 80), each a shade of its own.
lcf::Bytes system2_png() {
  Canvas c(80, 96);
  c.fill(0, 32, 48, 32, rgba(60, 60, 80));
  c.fill(48, 32, 16, 16, rgba(200, 60, 60));
  c.fill(64, 32, 16, 16, rgba(255, 90, 90));
  c.fill(48, 48, 16, 16, rgba(60, 90, 200));
  c.fill(64, 48, 16, 16, rgba(90, 140, 255));
  // The gauge is a bar 8 pixels high whose frame leaves the first 4
  // columns clear: the numbers before it stay readable.
  c.fill(4, 68, 12, 8, rgba(230, 230, 230));
  c.fill(16, 68, 16, 8, rgba(40, 40, 40));
  c.fill(32, 68, 12, 8, rgba(230, 230, 230));
  c.fill(48, 70, 16, 4, rgba(60, 200, 90));
  c.fill(64, 70, 16, 4, rgba(255, 230, 60));
  for (std::uint32_t digit = 0; digit < 10; ++digit) c.fill(8 * digit, 80, 8, 16, rgba(255, 25 * digit, 0));
  return c.png();
}

// A hero's battle sheet: one row of three flat 48 x 48 cells.
lcf::Bytes battler_png(std::uint32_t colour) { return Canvas(144, 48, colour).png(); }

lcf::Bytes sign_png() {
  Canvas c(64, 32, rgba(90, 50, 20));
  c.fill(4, 4, 56, 24, rgba(210, 170, 110));
  return c.png();
}

}  // namespace

std::vector<TestGameFile> demo_game_files(bool rpg2003) {
  const Fields db = database(rpg2003);
  const Fields tree = map_tree();
  const Fields maps[] = {village(), garden()};
  const lcf::Bytes ini = [] {
    const std::string text = "[RPG_RT]\r\nGameTitle=" + std::string(kTitle) + "\r\nFullPackageFlag=1\r\n";
    return lcf::Bytes(text.begin(), text.end());
  }();
  // The ledger's and the archivist's commands are the Maniac patch's; the
  // oracle's comments are Destiny and DynRPG calls; the listener's script
  // is the key patch's.
  const lcf::Bytes engine_ini = [] {
    const std::string text = "[Patch]\r\nManiac=1\r\nDestiny=1\r\nDynRPG=1\r\nKeyPatch=1\r\n";
    return lcf::Bytes(text.begin(), text.end());
  }();
  const std::pair<std::string, lcf::Bytes> pictures[] = {
      {"Title/title.png", title_png()},     {"System/system.png", system_png()}, {"ChipSet/chipset.png", chipset_png()},
      {"CharSet/hero.png", hero_png()},     {"FaceSet/faces.png", faces_png()},  {"Picture/sign.png", sign_png()},
      {"CharSet/people.png", people_png()}, {"Monster/Slime.png", slime_png()}, {"Monster/Bat.png", bat_png()},
      {"Backdrop/field.png", field_png()},  {"Battle/hit.png", hit_png()},
  };

  const std::pair<std::string, lcf::Bytes> battle_2003_pictures[] = {
      {"System2/system2.png", system2_png()},
      {"BattleCharSet/alex.png", battler_png(rgba(255, 0, 255))},
      {"BattleCharSet/brina.png", battler_png(rgba(160, 0, 255))},
  };

  // The title music loops its last 4 s; the village's is MIDI, looping
  // after its intro; the garden's is an XM module, looping from its second
  // pattern.
  const lcf::Bytes dawn = encode_vorbis(dawn_tune(), {"LOOPSTART=88200", "LOOPLENGTH=176400"});
  // The system's sounds: a rising chime in IMA ADPCM and a short PCM tick.
  const std::pair<std::string, lcf::Bytes> sounds[] = {
      {"Sound/Decide.wav", *sndfile_encode(chime(22050, 0.25, 880.0, 1320.0), SndfileCodec::ImaAdpcm)},
      {"Sound/Cursor.wav", wav_file(chime(22050, 0.06, 1200.0, 1200.0), 16)},
  };

  std::vector<TestGameFile> files;
  for (const std::string folder : {"demo-lcf", "demo"}) {
    files.push_back({folder + "/RPG_RT.ini", ini});
    files.push_back({folder + "/Corvalen.ini", engine_ini});
    for (const auto& [path, png] : pictures) files.push_back({folder + "/" + path, png});
    if (rpg2003) {
      for (const auto& [path, png] : battle_2003_pictures) files.push_back({folder + "/" + path, png});
    }
    files.push_back({folder + "/Music/Dawn.ogg", dawn});
    files.push_back({folder + "/Music/Village.mid", village_song()});
    files.push_back({folder + "/Music/Garden.xm", garden_xm()});
    for (const auto& [path, sound] : sounds) files.push_back({folder + "/" + path, sound});
    files.push_back({folder + "/Sound/keys.script", keys_script()});
  }
  files.push_back({"demo-lcf/RPG_RT.ldb", LcfBuilder().header("LcfDataBase").raw(lcf_chunks(db)).ber(0).bytes()});
  files.push_back({"demo-lcf/RPG_RT.lmt", map_tree_lcf(tree)});
  files.push_back({"demo/LOAM_RT.ndb", xml_file("LDB", "Database", db)});
  files.push_back({"demo/LOAM_RT.nmt", xml_file("LMT", "TreeMap", tree)});
  for (std::size_t i = 0; i < std::size(maps); ++i) {
    const std::string name = "Map000" + std::to_string(i + 1);
    files.push_back({"demo-lcf/" + name + ".lmu",
                     LcfBuilder().header("LcfMapUnit").raw(lcf_chunks(maps[i])).ber(0).bytes()});
    files.push_back({"demo/" + name + ".nmu", xml_file("LMU", "Map", maps[i])});
  }
  return files;
}

}  // namespace corvalen::test
