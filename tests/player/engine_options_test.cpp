/*
 * Checks how the command line's engine and patch options end up in the game configuration. The
 * tables pair arguments with a check on the resulting LaunchConfig and cover defaults, sub-options
 * and the order of options. A patch setting carries a value and a lock; once it is locked, later
 * patch options leave it alone. The last test calls the parser itself on a configuration that
 * already holds values, to show what a further pass keeps and what it replaces.
 */
#include <gtest/gtest.h>

#include "cli_cases.hpp"

namespace corvalen::player::test {
namespace {

using runtime::GameConfig;

void expect_all_patches_off_and_locked(const GameConfig& g) {
  for (const auto* flag : {&g.dyn_rpg, &g.destiny, &g.common_this_event, &g.pic_unlock, &g.key_patch,
                           &g.rpg2k3_commands}) {
    EXPECT_FALSE(flag->value);
    EXPECT_TRUE(flag->locked);
  }
  for (const auto* level : {&g.maniac, &g.anti_lag_switch, &g.direct_menu, &g.power_mode_2003, &g.mon_sca_max_hp,
                            &g.explus_var_actor_in_party, &g.guard_revamp_strong_defense, &g.encounter_alert_var}) {
    EXPECT_EQ(level->value, 0);
    EXPECT_TRUE(level->locked);
  }
  // Unlike the settings above, this one stays open, so --patch-cext after --no-patch still turns
  // it on.
  EXPECT_FALSE(g.extended.locked);
  EXPECT_TRUE(g.patch_settings_given);
}

TEST(EngineOptions, PatchOptions) {
  run_cases({
      {"no patch locks the patches", {"--no-patch", "--patch-dynrpg", "--patch", "maniac"},
       [](const LaunchConfig& c) {
         // The two later options ask for dynrpg and maniac, but --no-patch has already locked
         // both, so they stay off.
         expect_all_patches_off_and_locked(c.game);
         EXPECT_FALSE(c.game.patch_support.value);
         // Support is off but not locked, which lets the next case switch it back on.
         EXPECT_FALSE(c.game.patch_support.locked);
       }},
      {"patch support back on, patches stay off", {"--no-patch", "--patch-support", "--patch-cext"},
       [](const LaunchConfig& c) {
         expect_all_patches_off_and_locked(c.game);
         EXPECT_TRUE(c.game.patch_support.value);
         EXPECT_TRUE(c.game.extended.value);
       }},
      {"no patch support", {"--no-patch-support"},
       [](const LaunchConfig& c) {
         expect_all_patches_off_and_locked(c.game);
         EXPECT_FALSE(c.game.patch_support.value);
       }},
      {"patch support alone is no patch option", {"--patch-support", "--new-game", "--engine-path", "e"},
       [](const LaunchConfig& c) {
         EXPECT_FALSE(c.game.patch_settings_given);
         EXPECT_TRUE(c.game.new_game.value);
         EXPECT_EQ(c.game.engine_path.value, "e");
       }},
      {"maniac alone", {"--patch-maniac"},
       [](const LaunchConfig& c) {
         EXPECT_EQ(c.game.maniac.value, 1);
         EXPECT_TRUE(c.game.patch_settings_given);
       }},
      {"maniac level", {"--patch-maniac", "2"}, [](const LaunchConfig& c) { EXPECT_EQ(c.game.maniac.value, 2); }},
      {"maniac then dynrpg", {"--patch-maniac", "--patch-dynrpg"},
       [](const LaunchConfig& c) {
         // The word after --patch-maniac is an option and not a level, so maniac takes its default
         // of 1 and --patch-dynrpg is still read on its own.
         EXPECT_EQ(c.game.maniac.value, 1);
         EXPECT_TRUE(c.game.dyn_rpg.value);
       }},
      {"no maniac", {"--patch-maniac", "3", "--no-patch-maniac", "4"},
       [](const LaunchConfig& c) { EXPECT_EQ(c.game.maniac.value, 0); }},
      {"anti-lag without a number", {"--patch-antilag-switch"},
       [](const LaunchConfig& c) {
         // Unlike maniac, this option has no default level: without a number it changes nothing
         // and does not count as given.
         EXPECT_EQ(c.game.anti_lag_switch.value, 0);
         EXPECT_FALSE(c.game.patch_settings_given);
       }},
      {"anti-lag alias", {"--patch-anti-lag", "12"},
       [](const LaunchConfig& c) { EXPECT_EQ(c.game.anti_lag_switch.value, 12); }},
      {"direct menu off", {"--patch-direct-menu", "5", "--no-patch-direct-menu"},
       [](const LaunchConfig& c) {
         EXPECT_EQ(c.game.direct_menu.value, 0);
         EXPECT_TRUE(c.game.patch_settings_given);
       }},
      {"flags on and off", {"--patch-destiny", "--patch-common-this", "--patch-pic-unlock", "--PATCH-KEY-PATCH",
                            "--patch-rpg2k3-commands", "--patch-powermode", "--no-patch-destiny"},
       [](const LaunchConfig& c) {
         // The later --no-patch-destiny wins over the earlier switch, and the upper-case option
         // works like a lower-case one.
         EXPECT_FALSE(c.game.destiny.value);
         EXPECT_TRUE(c.game.common_this_event.value && c.game.pic_unlock.value && c.game.key_patch.value &&
                     c.game.rpg2k3_commands.value);
         EXPECT_EQ(c.game.power_mode_2003.value, 1);
       }},
      {"monsca defaults then sub-options", {"--patch-monsca", "-atk", "20", "-maxhp", "30"},
       [](const LaunchConfig& c) {
         // The two sub-options replace their defaults; the settings not named keep what
         // --patch-monsca alone fills in, such as 1002 for mon_sca_max_sp.
         EXPECT_EQ(c.game.mon_sca_attack.value, 20);
         EXPECT_EQ(c.game.mon_sca_max_hp.value, 30);
         EXPECT_EQ(c.game.mon_sca_max_sp.value, 1002);
         EXPECT_EQ(c.game.mon_sca_item_drop_rate.value, 1010);
         EXPECT_EQ(c.game.mon_sca_level_scaling.value, 1001);
         EXPECT_EQ(c.game.mon_sca_plus.value, 0);
       }},
      {"monsca off steps over its sub-options", {"--patch-monsca", "--no-patch-monsca", "-atk", "20"},
       [](const LaunchConfig& c) {
         // The -atk 20 after the off switch is passed over, so the attack setting ends at 0 and
         // not at 20.
         EXPECT_EQ(c.game.mon_sca_attack.value, 0);
         EXPECT_EQ(c.game.mon_sca_max_hp.value, 0);
       }},
      {"encounter alert value wins over -var", {"--patch-encounter-alert", "7", "-var", "9", "-sw", "3"},
       [](const LaunchConfig& c) {
         // The number right after the option sets the variable, so 7 stands and -var 9 is dropped,
         // while -sw 3 still counts.
         EXPECT_EQ(c.game.encounter_alert_switch.value, 3);
         EXPECT_EQ(c.game.encounter_alert_var.value, 7);
       }},
      {"encounter alert defaults", {"--patch-encounter-alert"},
       [](const LaunchConfig& c) {
         EXPECT_EQ(c.game.encounter_alert_switch.value, 1018);
         EXPECT_EQ(c.game.encounter_alert_var.value, 3355);
       }},
      {"explus fills its two rows in turn", {"--patch-explus", "-var", "1", "-var", "2", "-var", "3"},
       [](const LaunchConfig& c) {
         // The -var values go to the first row, the second and the first again: 1, then 2, then 3
         // over the 1.
         EXPECT_EQ(c.game.explus_var_exp_boost.value, 3);
         EXPECT_EQ(c.game.explus_var_actor_in_party.value, 2);
       }},
      {"guard revamp", {"--patch-guardrevamp", "-strong", "x", "-normal", "60"},
       [](const LaunchConfig& c) {
         // The x is no number, so strong keeps its default of 25, and reading goes on to -normal
         // 60.
         EXPECT_EQ(c.game.guard_revamp_normal_defense.value, 60);
         EXPECT_EQ(c.game.guard_revamp_strong_defense.value, 25);
       }},
      {"patch names", {"--patch", "DynRPG", "Maniac", "foo"},
       [](const LaunchConfig& c) {
         // Names match in any case, and the unknown foo does not undo the two before it.
         EXPECT_TRUE(c.game.dyn_rpg.value);
         EXPECT_EQ(c.game.maniac.value, 1);
         EXPECT_TRUE(c.game.patch_settings_given);
       }},
      {"patch alone", {"--patch"},
       [](const LaunchConfig& c) {
         EXPECT_TRUE(c.game.patch_settings_given);
         EXPECT_FALSE(c.game.dyn_rpg.value);
         EXPECT_EQ(c.game.maniac.value, 0);
       }},
      {"every patch name", {"--patch", "cext", "destiny", "powermode", "key-patch", "pic-unlock", "rpg2k3-cmds",
                            "--patch", "common-this"},
       [](const LaunchConfig& c) {
         // The second --patch adds to the first list instead of replacing it.
         EXPECT_TRUE(c.game.extended.value && c.game.destiny.value && c.game.key_patch.value &&
                     c.game.pic_unlock.value && c.game.rpg2k3_commands.value && c.game.common_this_event.value);
         EXPECT_EQ(c.game.power_mode_2003.value, 1);
       }},
  });
}

TEST(EngineOptions, EngineChoice) {
  run_cases({
      {"upper case", {"--engine", "RPG2K3E"}, [](const LaunchConfig& c) { EXPECT_EQ(c.game.engine_flags, 14); }},
      {"steam", {"--engine", "2003Steam"}, [](const LaunchConfig& c) { EXPECT_EQ(c.game.engine_flags, 14); }},
      {"updated 2000", {"--engine", "rpg2kv150"}, [](const LaunchConfig& c) { EXPECT_EQ(c.game.engine_flags, 5); }},
      {"unknown", {"--engine", "2k3"},
       [](const LaunchConfig& c) {
         // An unknown name gives no flags, but its text is kept as typed.
         EXPECT_EQ(c.game.engine_flags, 0);
         EXPECT_EQ(c.game.engine.value, "2k3");
       }},
      {"engine path normalising to nothing", {"--engine-path", "./"},
       [](const LaunchConfig& c) { EXPECT_EQ(c.game.engine_path.value, ""); }},
  });
}

TEST(EngineOptions, SecondRunOverTheGamesConfigurationWinsAndReadsItsEngine) {
  const std::vector<std::string> args = {"corvalen-player", "--patch-dynrpg"};
  GameConfig game;
  // The arguments hold no --engine, so the flags must come from this text: 2000E gives 13.
  game.engine.value = "2000E";
  game.maniac.value = 2;
  CmdlineParser parser(args);
  parse_engine_options(parser, game);
  EXPECT_TRUE(game.dyn_rpg.value);
  // The arguments do not mention maniac, so the value already there survives.
  EXPECT_EQ(game.maniac.value, 2);
  EXPECT_EQ(game.engine_flags, 13);
}

}  // namespace
}  // namespace corvalen::player::test
