/*
 * Exercises the calls a host program makes on a running player and reads the effect in the game
 * state behind it. Simple settings land in the configuration, the frame limit also changes the
 * UI's pacing, and replaced audio sends its messages to both the game log and the host's callback.
 * Host input lands in raw key slots first; a game step turns those into pressed buttons, so the
 * input test has to step the harness before it asks about a button.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "player/player.hpp"
#include "player/recording_scene.hpp"
#include "runtime/state/game_state.hpp"
#include "support/player/player_harness.hpp"

namespace corvalen::player {
namespace {

using runtime::GameState;
using runtime::InputButton;
using runtime::InputState;
using runtime::RawKey;
using test::PlayerHarness;

TEST(HostControls, EachSettingReachesTheGame) {
  const struct {
    const char* name;
    std::function<void(Player&)> apply;
    // Returns an integer for every row, so the boolean setting is read as 1 or 0.
    std::function<std::int32_t(GameState&)> read;
    std::int32_t expected;
  } cases[] = {
      {"startup logos none", [](Player& p) { p.set_startup_logos(0); },
       [](GameState& g) { return g.user_config.player.startup_logos.value; }, 0},
      {"startup logos all", [](Player& p) { p.set_startup_logos(2); },
       [](GameState& g) { return g.user_config.player.startup_logos.value; }, 2},
      {"fake resolution", [](Player& p) { p.enable_fake_resolution(); },
       [](GameState& g) { return g.game_config.fake_resolution.value ? 1 : 0; }, 1},
      {"fast-forward speed", [](Player& p) { p.set_fast_forward_speed(7); },
       [](GameState& g) { return g.user_config.input.speed_modifier_a.value; }, 7},
      {"scaling mode", [](Player& p) { p.set_scaling_mode(2); },
       [](GameState& g) { return g.user_config.video.scaling_mode.value; }, 2},
      {"frame limit", [](Player& p) { p.set_frame_limit(30); },
       [](GameState& g) { return g.user_config.video.fps_limit.value; }, 30},
      {"music volume", [](Player& p) { p.set_music_volume(40); },
       [](GameState& g) { return g.user_config.audio.music_volume.value; }, 40},
      {"sound volume", [](Player& p) { p.set_sound_volume(55); },
       [](GameState& g) { return g.user_config.audio.sound_volume.value; }, 55},
  };
  for (const auto& c : cases) {
    // A new harness per row keeps a value set by one row from satisfying another.
    PlayerHarness h({});
    c.apply(h.player());
    EXPECT_EQ(c.read(h.game()), c.expected) << c.name;
  }
}

TEST(HostControls, HostAudioWarnsIntoTheGameLog) {
  PlayerHarness h({});
  std::vector<std::string> forwarded;
  h.player().use_host_services(std::make_unique<audio::SimulatedAudio>(),
                               [&](lcf::LogLevel, std::string_view text) { forwarded.emplace_back(text); });
  // Logging through the new audio object's own sink shows that the sink is wired up: the one
  // message must arrive in the game log with its level and also in the host callback.
  lcf::log(h.game().audio->log_sink(), lcf::LogLevel::Warning, "Opus stream plays as silence");
  // Calling back() on an empty vector is undefined, so the test stops here if nothing was logged.
  ASSERT_FALSE(h.game().log.records().empty());
  EXPECT_EQ(h.game().log.records().back().level, lcf::LogLevel::Warning);
  EXPECT_EQ(h.game().log.records().back().text, "Opus stream plays as silence");
  EXPECT_EQ(forwarded, std::vector<std::string>{"Opus stream plays as silence"});
}

TEST(HostControls, FrameLimitAlsoPacesTheUi) {
  PlayerHarness h({});
  h.player().set_frame_limit(50);
  // One second / 50 frames = 20 ms per frame.
  EXPECT_EQ(h.player().ui().frame_limit(), std::chrono::milliseconds(20));
  h.player().set_frame_limit(0);
  EXPECT_EQ(h.player().ui().frame_limit(), std::chrono::nanoseconds(0));
}

TEST(HostControls, SetFontReplacesOneSlotAndItsSetting) {
  const gfx::SharedFont font = gfx::Font::builtin(0, false, 16);
  const struct {
    // changed is the expected return value; font1 and font2 say which slot should then hold the
    // new font. Slot 2 lies past the two slots, so the call returns false and alters neither the
    // fonts nor the settings.
    std::size_t slot;
    bool changed;
    bool font1;
    bool font2;
    const char* setting1;
    const char* setting2;
  } cases[] = {
      {0, true, true, false, "custom.ttf", ""},
      {1, true, false, true, "", "custom.ttf"},
      {2, false, false, false, "", ""},
  };
  for (const auto& c : cases) {
    PlayerHarness h({});
    GameState& game = h.game();
    // Both fonts are remembered before the call, so the slot that was not addressed can be checked
    // against what it held.
    const gfx::SharedFont before1 = game.graphics.font1;
    const gfx::SharedFont before2 = game.graphics.font2;
    EXPECT_EQ(h.player().set_font(c.slot, font, "custom.ttf"), c.changed) << c.slot;
    EXPECT_EQ(game.graphics.font1, c.font1 ? font : before1) << c.slot;
    EXPECT_EQ(game.graphics.font2, c.font2 ? font : before2) << c.slot;
    EXPECT_EQ(game.user_config.player.font1.value, c.setting1) << c.slot;
    EXPECT_EQ(game.user_config.player.font2.value, c.setting2) << c.slot;
    // The same font again is no change.
    EXPECT_FALSE(h.player().set_font(c.slot, font, "custom.ttf")) << c.slot;
  }
}

TEST(HostControls, HostInputReachesTheGameInput) {
  const auto raw = [](const InputState& input, RawKey key) { return input.host_raw[InputState::index(key)]; };
  test::CallLog log;
  PlayerHarness h({}, std::make_unique<test::RecordingScene>(test::RecordingSetup{.name = "map"}, log));
  Player& player = h.player();
  // A reference, so the checks below read the live input after each call.
  const InputState& input = h.game().input;

  player.set_key(RawKey::A, true);
  player.set_key(RawKey::MOUSE_LEFT, true);
  EXPECT_EQ(raw(input, RawKey::A), 1);
  EXPECT_EQ(raw(input, RawKey::MOUSE_LEFT), 1);
  player.set_key(RawKey::A, false);
  EXPECT_EQ(raw(input, RawKey::A), 0);

  // A copy, unlike input above, to compare the whole table before and after the call.
  const runtime::RawKeyFlags before = input.host_raw;
  // The count itself is one past the last valid key; the call has to leave the table alone instead
  // of writing beyond its end.
  player.set_key(static_cast<RawKey>(runtime::kRawKeyCount), true);
  EXPECT_EQ(input.host_raw, before);

  // A button presses its lowest mapped key.
  player.set_button(InputButton::DECISION, true);
  EXPECT_EQ(raw(input, RawKey::RETURN), 1);
  // The pointer may lie outside the picture: the negative y is kept, not clamped.
  player.set_pointer(12, -3);
  EXPECT_EQ(input.host_pointer_x, 12);
  EXPECT_EQ(input.host_pointer_y, -3);

  // set_button only marked a raw key. The step lets the game read it, which makes DECISION
  // pressed; without that, the release checks below would prove nothing.
  ASSERT_TRUE(h.step());
  ASSERT_TRUE(input.is_pressed(InputButton::DECISION));
  player.release_input();
  // Releasing clears the raw keys, the pressed state and the hold count at once, with no further
  // step.
  EXPECT_EQ(input.host_raw, runtime::RawKeyFlags{});
  EXPECT_FALSE(input.is_pressed(InputButton::DECISION));
  EXPECT_EQ(input.held[InputState::index(InputButton::DECISION)], 0);
  EXPECT_EQ(input.host_pointer_x, 12);  // the pointer stays where it was
}

}  // namespace
}  // namespace corvalen::player
