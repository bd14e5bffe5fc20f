// The engine pass: the engine choice and the emulated patches' settings.
// Every patch option marks patch_settings_given, so that the game boot
// takes the settings as given instead of detecting patches.

#include <array>
#include <span>

#include "player/cli/command_line.hpp"
#include "lcf/text/unicode.hpp"
#include "vfs/fs/path_utils.hpp"

namespace corvalen::player {
namespace {

using runtime::BoolParam;
using runtime::GameConfig;
using runtime::IntParam;

// One row of a patch's sub-option table. The setting is a pointer to member, so the constant
// tables serve whichever GameConfig is passed in; the default applies when the patch is switched
// on without a number for that row.
struct SubOption {
  std::string_view name;
  IntParam GameConfig::* setting;
  std::int32_t default_value;
};

constexpr std::array<SubOption, 2> kEncounterAlert = {{
    {"-sw", &GameConfig::encounter_alert_switch, 1018},
    {"-var", &GameConfig::encounter_alert_var, 3355},
}};

// With "--patch-monsca -atk 20" the attack setting becomes 20 and the other rows get the numbers
// listed here.
constexpr std::array<SubOption, 12> kMonSca = {{
    {"-maxhp", &GameConfig::mon_sca_max_hp, 1001},
    {"-maxsp", &GameConfig::mon_sca_max_sp, 1002},
    {"-atk", &GameConfig::mon_sca_attack, 1003},
    {"-def", &GameConfig::mon_sca_defense, 1004},
    {"-spi", &GameConfig::mon_sca_spirit, 1005},
    {"-agi", &GameConfig::mon_sca_agility, 1006},
    {"-exp", &GameConfig::mon_sca_experience, 1007},
    {"-gold", &GameConfig::mon_sca_money, 1008},
    {"-item", &GameConfig::mon_sca_item_id, 1009},
    {"-droprate", &GameConfig::mon_sca_item_drop_rate, 1010},
    {"-lvlscale", &GameConfig::mon_sca_level_scaling, 1001},
    {"-plus", &GameConfig::mon_sca_plus, 0},
}};

// The two "-var" rows are filled in turn.
constexpr std::array<SubOption, 2> kExPlus = {{
    {"-var", &GameConfig::explus_var_exp_boost, 3333},
    {"-var", &GameConfig::explus_var_actor_in_party, 3332},
}};

constexpr std::array<SubOption, 2> kGuardRevamp = {{
    {"-normal", &GameConfig::guard_revamp_normal_defense, 50},
    {"-strong", &GameConfig::guard_revamp_strong_defense, 25},
}};

// The patches that switching patch support off turns off; "Extended" is
// the engine's own and stays.
constexpr std::array<BoolParam GameConfig::*, 6> kPatchFlags = {
    &GameConfig::dyn_rpg,    &GameConfig::destiny,   &GameConfig::common_this_event,
    &GameConfig::pic_unlock, &GameConfig::key_patch, &GameConfig::rpg2k3_commands,
};

// The integer settings that disable_all_patches puts to 0. A new patch setting has to be added
// here, to kPatchFlags or to a sub-option table walked by disable_patch_variables, or switching
// all patches off would miss it.
constexpr std::array<IntParam GameConfig::*, 4> kPatchLevels = {
    &GameConfig::maniac,
    &GameConfig::anti_lag_switch,
    &GameConfig::direct_menu,
    &GameConfig::power_mode_2003,
};

// Off: every row 0. On: every row its default, then the rows' sub-options
// in any order until a full turn over the rows matches none.
void apply_sub_options(CmdlineParser& parser, GameConfig& game, bool on, std::span<const SubOption> rows) {
  for (const auto& row : rows) (game.*row.setting).set(on ? row.default_value : 0);
  if (!on) return;
  // The loop ends because each match moves the parser forward, and the first argument that is no
  // sub-option stays at the position for the caller. With the two "-var" rows, "-var 5 -var 6"
  // puts 5 in the first and 6 in the second within one turn.
  bool matched = true;
  while (matched) {
    matched = false;
    for (const auto& row : rows) {
      const auto match = parser.parse_option(1, {row.name});
      if (!match) continue;
      matched = true;
      // A value that is no number is still used up, and the row keeps what it had.
      if (const auto number = option_value_i32(*match, 0)) (game.*row.setting).set(*number);
    }
  }
}

void disable_patch_variables(GameConfig& game) {
  for (const auto rows : {std::span<const SubOption>(kEncounterAlert), std::span<const SubOption>(kMonSca),
                          std::span<const SubOption>(kExPlus), std::span<const SubOption>(kGuardRevamp)}) {
    for (const auto& row : rows) {
      auto& param = game.*row.setting;
      // Written to the field directly and not through set; a parameter that is not enabled keeps
      // its value but is locked all the same.
      if (param.enabled) param.value = 0;
      param.locked = true;
    }
  }
}

// Every patch off and locked, so that later options and the game's INI
// file cannot switch one back on.
void disable_all_patches(GameConfig& game) {
  // The support switch itself is not locked here, so a later "--patch-support" can turn it on
  // again while the patches stay locked.
  game.patch_support.set(false);
  for (const auto flag : kPatchFlags) {
    auto& param = game.*flag;
    if (param.enabled) param.value = false;
    param.locked = true;
  }
  for (const auto level : kPatchLevels) {
    auto& param = game.*level;
    if (param.enabled) param.value = 0;
    param.locked = true;
  }
  disable_patch_variables(game);
  game.patch_settings_given = true;
}

// Returns true when an option was taken, with the parser moved past it and the sub-options read;
// false leaves the parser where it was, so that the caller's chain can try its next branch.
bool parse_patch_sub_options(CmdlineParser& parser, GameConfig& game) {
  if (const auto m = parser.parse_option(1, {"--patch-encounter-alert", "--no-patch-encounter-alert"})) {
    if (is_negated_option(*m)) {
      game.encounter_alert_switch.set(0);
      game.encounter_alert_var.set(0);
      return true;
    }
    const auto var = option_value_i32(*m, 0);
    apply_sub_options(parser, game, true, kEncounterAlert);
    // Has to follow the table pass, which writes the default 3355 first: "--patch-encounter-alert
    // 40 -sw 12" ends with variable 40 and switch 12. The number given directly also wins over a
    // "-var".
    if (var) game.encounter_alert_var.set(*var);
    return true;
  }
  struct Group {
    std::initializer_list<std::string_view> names;
    std::span<const SubOption> rows;
  };
  for (const auto& group : {Group{{"--patch-monsca", "--no-patch-monsca"}, kMonSca},
                            Group{{"--patch-explus", "--no-patch-explus"}, kExPlus},
                            Group{{"--patch-guardrevamp", "--no-patch-guardrevamp"}, kGuardRevamp}}) {
    if (const auto m = parser.parse_option(1, group.names)) {
      apply_sub_options(parser, game, !is_negated_option(*m), group.rows);
      return true;
    }
  }
  return false;
}

struct NamedPatch {
  std::string_view name;
  BoolParam GameConfig::* flag;
};

// The names must be lower case, because the typed name is lowered before the comparison and a row
// with capitals would never match. Two names may share one flag.
constexpr std::array<NamedPatch, 8> kNamedFlags = {{
    {"cext", &GameConfig::extended},
    {"dynrpg", &GameConfig::dyn_rpg},
    {"destiny", &GameConfig::destiny},
    {"key-patch", &GameConfig::key_patch},
    {"pic-unlock", &GameConfig::pic_unlock},
    {"rpg2k3-cmds", &GameConfig::rpg2k3_commands},
    {"rpg2k3-commands", &GameConfig::rpg2k3_commands},
    {"common-this", &GameConfig::common_this_event},
}};

// "--patch NAME...": each known name switches its patch on.
void switch_on_named_patches(OptionMatch match, GameConfig& game) {
  for (std::size_t i = 1; i < match.size(); ++i) {
    const auto name = lcf::ascii_lower(match[i]);
    // These two are integer levels and not flags, so they cannot be rows of kNamedFlags.
    if (name == "maniac") game.maniac.set(1);
    if (name == "powermode") game.power_mode_2003.set(1);
    for (const auto& patch : kNamedFlags) {
      if (name == patch.name) (game.*patch.flag).set(true);
    }
  }
}

// A patch level whose plain form sets the number it is given, if any.
bool set_level(OptionMatch match, IntParam& level) {
  // The result tells the caller whether a level was given: "--patch-direct-menu" alone changes
  // nothing and returns false, while "--patch-direct-menu 3" sets 3 and "--no-patch-direct-menu"
  // sets 0, both returning true.
  if (is_negated_option(match)) {
    level.set(0);
    return true;
  }
  const auto number = option_value_i32(match, 0);
  if (number) level.set(*number);
  return number.has_value();
}

// The engine flags the "Engine" text names, ASCII case ignored; the Steam
// release is the English RPG Maker 2003.
void parse_engine_option(GameConfig& game) {
  const auto text = lcf::ascii_lower(game.engine.value);
  // The two comparisons group before the "?", so either Steam name gives 14. Player::settle_engine
  // keeps nonzero flags and turns to the executable, then to a guess, only on 0.
  game.engine_flags =
      text == "2003steam" || text == "rpg2k3steam" ? 14 : runtime::engine_flags_for_text(text);
}

}  // namespace

void parse_engine_options(CmdlineParser& parser, GameConfig& game) {
  parser.rewind();
  while (!parser.at_end()) {
    std::optional<OptionMatch> m;
    // Assumed true, so a branch for anything but a patch option must clear it; otherwise an
    // unrelated argument would keep the boot from detecting patches.
    bool patch_given = true;
    if ((m = parser.parse_option(0, {"--new-game", "--no-new-game"}))) {
      game.new_game.set(!is_negated_option(*m));
      patch_given = false;
    } else if ((m = parser.parse_option(1, {"--engine"}))) {
      if (auto value = option_value(*m, 0)) game.engine.set(std::move(*value));
      patch_given = false;
    } else if ((m = parser.parse_option(1, {"--engine-path"}))) {
      if (const auto value = option_value(*m, 0)) {
        if (auto path = vfs::normalize_path(*value); !path.empty()) game.engine_path.set(std::move(path));
      }
      patch_given = false;
    } else if ((m = parser.parse_option(0, {"--patch-support", "--no-patch-support"}))) {
      // Just the negated form counts as giving patch settings, and it also switches the patches
      // off and locks them. The plain form sets the support flag and leaves patch detection
      // possible.
      patch_given = is_negated_option(*m);
      game.patch_support.set(!patch_given);
      if (patch_given) disable_all_patches(game);
    } else if (parser.parse_option(0, {"--no-patch"})) {
      disable_all_patches(game);
    } else if ((m = parser.parse_option(0, {"--patch-cext", "--no-patch-cext"}))) {
      game.extended.set(!is_negated_option(*m));
    } else if ((m = parser.parse_option(0, {"--patch-destiny", "--no-patch-destiny"}))) {
      game.destiny.set(!is_negated_option(*m));
    } else if ((m = parser.parse_option(0, {"--patch-dynrpg", "--no-patch-dynrpg"}))) {
      game.dyn_rpg.set(!is_negated_option(*m));
    } else if ((m = parser.parse_option(1, {"--patch-maniac", "--no-patch-maniac"}))) {
      // The plain form means level 1 and a number then replaces it: "--patch-maniac" gives 1,
      // "--patch-maniac 2" gives 2. The result of set_level is not needed, as this option counts
      // as given either way.
      if (!is_negated_option(*m)) game.maniac.set(1);
      set_level(*m, game.maniac);
    } else if ((m = parser.parse_option(0, {"--patch-common-this", "--no-patch-common-this"}))) {
      game.common_this_event.set(!is_negated_option(*m));
    } else if ((m = parser.parse_option(0, {"--patch-pic-unlock", "--no-patch-pic-unlock"}))) {
      game.pic_unlock.set(!is_negated_option(*m));
    } else if ((m = parser.parse_option(0, {"--patch-key-patch", "--no-patch-key-patch"}))) {
      game.key_patch.set(!is_negated_option(*m));
    } else if ((m = parser.parse_option(0, {"--patch-rpg2k3-cmds", "--patch-rpg2k3-commands", "--no-patch-rpg2k3-cmds",
                                            "--no-patch-rpg2k3-commands"}))) {
      game.rpg2k3_commands.set(!is_negated_option(*m));
    } else if ((m = parser.parse_option(1, {"--patch-antilag-switch", "--no-patch-antilag-switch", "--patch-anti-lag",
                                            "--no-patch-anti-lag"}))) {
      patch_given = set_level(*m, game.anti_lag_switch);
    } else if ((m = parser.parse_option(1, {"--patch-direct-menu", "--no-patch-direct-menu"}))) {
      patch_given = set_level(*m, game.direct_menu);
    } else if ((m = parser.parse_option(0, {"--patch-powermode", "--no-patch-powermode"}))) {
      game.power_mode_2003.set(is_negated_option(*m) ? 0 : 1);
    } else if (parse_patch_sub_options(parser, game)) {
      // Handled with its sub-options.
    } else if ((m = parser.parse_option(6, {"--patch"}))) {
      switch_on_named_patches(*m, game);
    } else {
      parser.skip_next();
      patch_given = false;
    }
    // Set but not cleared in this pass, so a single patch option is enough for the whole line, and
    // a mark made earlier stays.
    if (patch_given) game.patch_settings_given = true;
  }
  // Comes after the loop so that the last "--engine" counts; without one, the flags are worked out
  // from the engine text that `game` already holds.
  parse_engine_option(game);
}

}  // namespace corvalen::player
