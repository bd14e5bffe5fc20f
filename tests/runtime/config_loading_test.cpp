/*
 * Checks which values a user or game configuration holds after INI text has been loaded into it. A
 * short text is parsed, the document goes through load_ini, and single fields are compared
 * afterwards. Many expectations lean on the constructed defaults: a refused or absent value shows
 * as the default still being there. Besides single values, the cases cover results that depend on
 * several keys: window geometry, the button mapping, the flag for patch settings and the engine
 * flags.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "runtime/config.hpp"

namespace corvalen::runtime {
namespace {

UserConfig loaded_user(std::string_view text) {
  UserConfig config;
  config.load_ini(lcf::IniDocument::parse(text));
  return config;
}

// The raw keys that the mapping gives `button`, in order.
std::vector<RawKey> keys_of(const ButtonMapping& mapping, InputButton button) {
  // The result follows the order of the mapping, not that of the INI line: "w , Up ,KP8" comes
  // back as UP, W, KP8.
  std::vector<RawKey> keys;
  for (const auto& pair : mapping) {
    if (pair.button == button) keys.push_back(pair.key);
  }
  return keys;
}

TEST(UserConfigLoading, ValuesByKind) {
  struct Case {
    std::string_view ini;
    // A plain function pointer is enough because the readers below capture nothing; a lambda with
    // a capture would not convert to it.
    std::string (*read)(const UserConfig&);
    std::string_view expected;
  };
  const auto vsync = [](const UserConfig& c) { return std::string(c.video.vsync.value ? "on" : "off"); };
  const auto fps_limit = [](const UserConfig& c) { return std::to_string(c.video.fps_limit.value); };
  const auto font1_size = [](const UserConfig& c) { return std::to_string(c.player.font1_size.value); };
  const auto music = [](const UserConfig& c) { return std::to_string(c.audio.music_volume.value); };
  const auto zoom = [](const UserConfig& c) { return std::to_string(c.video.window_zoom.value); };
  // Prints the index of the choice, not its text, so "integer" is expected as 1.
  const auto scaling = [](const UserConfig& c) { return std::to_string(c.video.scaling_mode.value); };
  const auto logos = [](const UserConfig& c) { return std::to_string(c.player.startup_logos.value); };
  const auto soundfont = [](const UserConfig& c) { return c.audio.soundfont.value; };
  const auto speed = [](const UserConfig& c) { return std::to_string(c.input.speed_modifier_b.value); };
  // Text without leading digits reads as 0, and the bounds decide what follows: FpsLimit accepts
  // 0, so "abc" stores it, while Font1Size starts at 6 and stays at 12. Likewise 100000 lies above
  // the 99999 of FpsLimit and leaves 60, and 1 lies below the 2 of SpeedModifierB and leaves 10.
  const Case cases[] = {
      {"[Video]\nVsync=\n", vsync, "off"},
      {"[Video]\nVsync=sure\n", vsync, "off"},
      {"[Video]\nVsync=YES\n", vsync, "on"},
      {"[video]\nVSYNC=0\n", vsync, "off"},
      {"[Player]\nVsync=0\n", vsync, "on"},
      {"[Video]\nFpsLimit=abc\n", fps_limit, "0"},
      {"[Video]\nFpsLimit=100000\n", fps_limit, "60"},
      {"[Player]\nFont1Size=abc\n", font1_size, "12"},
      {"[Player]\nFont1Size=16\n", font1_size, "16"},
      {"[Audio]\nMusicVolume=150\n", music, "100"},
      {"[Audio]\nMusicVolume=-5\n", music, "100"},
      {"[Audio]\nMusicVolume=0\n", music, "0"},
      {"[Video]\nWindowZoom=3x\n", zoom, "3"},
      {"[Video]\nWindowZoom=+3\n", zoom, "0"},
      {"[Video]\nScalingMode=integer\n", scaling, "1"},
      {"[Video]\nScalingMode=Integer\n", scaling, "0"},
      {"[Player]\nStartupLogos=all\n", logos, "2"},
      {"[Audio]\nSoundfont=/sf/a b.sf2\n", soundfont, "/sf/a b.sf2"},
      {"[Input]\nSpeedModifierB=50\n", speed, "50"},
      {"[Input]\nSpeedModifierB=1\n", speed, "10"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.read(loaded_user(c.ini)), c.expected) << c.ini;
  }
}

// The four window keys count only together. With WindowHeight absent, the three that are given are
// ignored as well and all four fields stay at -1.
TEST(UserConfigLoading, WindowGeometryOnlyAsAWhole) {
  const auto partial = loaded_user("[Video]\nWindowX=10\nWindowY=20\nWindowWidth=640\n");
  EXPECT_EQ(partial.video.window_x.value, -1);
  EXPECT_EQ(partial.video.window_y.value, -1);
  EXPECT_EQ(partial.video.window_width.value, -1);
  EXPECT_EQ(partial.video.window_height.value, -1);

  const auto whole = loaded_user("[Video]\nWindowX=10\nWindowY=20\nWindowWidth=640\nWindowHeight=480\n");
  EXPECT_EQ(whole.video.window_x.value, 10);
  EXPECT_EQ(whole.video.window_y.value, 20);
  EXPECT_EQ(whole.video.window_width.value, 640);
  EXPECT_EQ(whole.video.window_height.value, 480);
}

// Fullscreen is the control: it stands in the same document without a guard and does change, so
// Vsync and MusicVolume keep their defaults because of their flags.
TEST(UserConfigLoading, GuardedParametersKeepTheirValues) {
  UserConfig config;
  config.video.vsync.enabled = false;
  config.audio.music_volume.locked = true;
  config.load_ini(lcf::IniDocument::parse("[Video]\nVsync=0\nFullscreen=0\n[Audio]\nMusicVolume=40\n"));
  EXPECT_TRUE(config.video.vsync.value);
  EXPECT_FALSE(config.video.fullscreen.value);
  EXPECT_EQ(config.audio.music_volume.value, 100);
}

TEST(UserConfigLoading, ButtonMapping) {
  using B = InputButton;
  using K = RawKey;
  // Key names are trimmed, matched in any case, and skipped when empty or unknown. When no usable
  // name is left, DECISION and SETTINGS_MENU fall back to their defaults, but TOGGLE_FPS ends up
  // with no key. F2 given twice is stored once.
  const auto config = loaded_user(
      "[input]\n"
      "UP = w , Up ,KP8\n"
      "DECISION = nothing\n"
      "SETTINGS_MENU = ,\n"
      "TOGGLE_FPS = nothing\n"
      "TAKE_SCREENSHOT = F2,F2\n"
      "show_log = , snapshot,,\n");
  const auto& mapping = config.input.button_mapping;
  EXPECT_EQ(keys_of(mapping, B::UP), (std::vector{K::UP, K::W, K::KP8}));
  EXPECT_EQ(keys_of(mapping, B::DECISION), keys_of(default_key_mapping(), B::DECISION));
  EXPECT_EQ(keys_of(mapping, B::SETTINGS_MENU), keys_of(default_key_mapping(), B::SETTINGS_MENU));
  EXPECT_EQ(keys_of(mapping, B::TOGGLE_FPS), std::vector<K>{});
  EXPECT_EQ(keys_of(mapping, B::TAKE_SCREENSHOT), std::vector{K::F2});
  EXPECT_EQ(keys_of(mapping, B::SHOW_LOG), std::vector{K::SNAPSHOT});
  EXPECT_EQ(keys_of(mapping, B::DOWN), keys_of(default_key_mapping(), B::DOWN));
  // Equal pairs stand next to each other in a sorted mapping, so the adjacent search that follows
  // rules out duplicates in the whole mapping.
  EXPECT_TRUE(std::ranges::is_sorted(mapping));
  EXPECT_EQ(std::ranges::adjacent_find(mapping), mapping.end());
}

// Loading starts the mapping over from the defaults, so edits made before
// (or by an earlier file) do not survive a file without button keys.
TEST(UserConfigLoading, ButtonMappingStartsFromTheDefaults) {
  UserConfig config;
  // Emptied first, so that loading has to put the defaults back itself.
  config.input.button_mapping.clear();
  config.load_ini(lcf::IniDocument::parse("[Video]\nVsync=1\n"));
  EXPECT_EQ(config.input.button_mapping, default_key_mapping());
}

// Settings and button names share one section without getting in each other's way: 7 lies within
// 2..100 and is stored, and W becomes the only key of UP.
TEST(UserConfigLoading, InputSectionHoldsSettingsAndButtons) {
  const auto config = loaded_user("[Input]\nSpeedModifierA=7\nUP=W\n");
  EXPECT_EQ(config.input.speed_modifier_a.value, 7);
  EXPECT_EQ(keys_of(config.input.button_mapping, InputButton::UP), std::vector{RawKey::W});
}

// The flag follows from a known key being present under [Patch], whatever its value: the empty
// MonSca.Plus counts too. Keys of [Game] and unknown names under [Patch] leave it false.
TEST(GameConfigLoading, PatchSettingsGiven) {
  struct Case {
    std::string_view ini;
    bool given;
  };
  const Case cases[] = {
      {"[Patch]\nManiac=2\n", true},
      {"[Patch]\nMonSca.Plus=\n", true},
      {"[patch]\nguardrevamp.strongdefense=3\n", true},
      {"[Game]\nNewGame=1\nEngine=2003\n", false},
      {"[Patch]\nUnknown=1\n", false},
      {"", false},
  };
  for (const auto& c : cases) {
    GameConfig config;
    config.load_ini(lcf::IniDocument::parse(c.ini));
    EXPECT_EQ(config.patch_settings_given, c.given) << c.ini;
  }

  GameConfig config;
  config.load_ini(lcf::IniDocument::parse("[Patch]\nManiac=2\n"));
  EXPECT_EQ(config.maniac.value, 2);
  config.load_ini(lcf::IniDocument::parse("[Game]\nNewGame=1\n"));
  EXPECT_TRUE(config.patch_settings_given);  // a later file never clears it
}

// Presence and storing are separate: the lock keeps destiny off, yet the key was in the document
// and still sets the flag.
TEST(GameConfigLoading, GuardedPatchKeyStillCountsAsGiven) {
  GameConfig config;
  config.destiny.locked = true;
  config.load_ini(lcf::IniDocument::parse("[Patch]\nDestiny=1\n"));
  EXPECT_FALSE(config.destiny.value);
  EXPECT_TRUE(config.patch_settings_given);
}

// Loamkin is a second key for the same parameter. In the rows that give both, Loamkin comes last
// and decides: Extended=1 followed by Loamkin=0 ends off.
TEST(GameConfigLoading, LoamkinKeySetsExtended) {
  struct Case {
    std::string_view ini;
    bool extended;
  };
  const Case cases[] = {
      {"[Patch]\nLoamkin=1\n", true},
      {"[Patch]\nExtended=1\n", true},
      {"[Patch]\nExtended=1\nLoamkin=0\n", false},
      {"[Patch]\nExtended=0\nLoamkin=1\n", true},
  };
  for (const auto& c : cases) {
    GameConfig config;
    config.load_ini(lcf::IniDocument::parse(c.ini));
    EXPECT_EQ(config.extended.value, c.extended) << c.ini;
    EXPECT_TRUE(config.patch_settings_given);
  }
}

TEST(GameConfigLoading, GameSectionValues) {
  GameConfig config;
  config.load_ini(lcf::IniDocument::parse(
      "[Game]\nNewGame=on\nEnginePath=Bin/RPG_RT.exe\nFakeResolution=1\n[Patch]\nPowerMode2003=1\nMonSca.Money=12\n"));
  EXPECT_TRUE(config.new_game.value);
  EXPECT_EQ(config.engine_path.value, "Bin/RPG_RT.exe");
  EXPECT_TRUE(config.fake_resolution.value);
  EXPECT_EQ(config.power_mode_2003.value, 1);
  EXPECT_EQ(config.mon_sca_money.value, 12);
  EXPECT_EQ(config.mon_sca_item_id.value, 0);
}

// Texts must match exactly, in lower case and without a space, otherwise the result is 0. The
// flags add up: 2000 gives 1 and 2003 gives 2, the v endings add 4 (2003v105 is 2 + 4 = 6), and
// the e ending adds 12 (2000e is 1 + 12 = 13).
TEST(GameConfigLoading, EngineTexts) {
  struct Case {
    std::string_view text;
    std::int32_t flags;
  };
  const Case cases[] = {
      {"2000", 1},     {"rpg2k", 1},      {"2003", 2},   {"rpg2k3", 2},  {"2000v150", 5}, {"rpg2kv150", 5},
      {"2003v105", 6}, {"rpg2k3v105", 6}, {"2000e", 13}, {"rpg2ke", 13}, {"2003e", 14},   {"rpg2k3e", 14},
      {"2003E", 0},    {"RPG2K3V105", 0}, {"", 0},       {"2003 e", 0},
  };
  for (const auto& c : cases) {
    GameConfig config;
    // No text in the table yields 99, so an unknown engine text is seen to write 0 and not merely
    // to leave the field alone.
    config.engine_flags = 99;
    EXPECT_EQ(config.load_ini(lcf::IniDocument::parse("[Game]\nEngine=" + std::string(c.text) + "\n")), c.flags)
        << c.text;
    EXPECT_EQ(config.engine_flags, c.flags) << c.text;
  }
}

}  // namespace
}  // namespace corvalen::runtime
