// The game state over the whole map world: new games on the test games,
// the page refresh of a map frame, saves that go through the file format,
// and determinism of recorded runs.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "lcf/save/lsd.hpp"
#include "runtime/input/input_replay.hpp"
#include "runtime/state/game_state.hpp"
#include "support/audio/recording_audio.hpp"
#include "support/base/fake_clock.hpp"
#include "support/game/state_digest.hpp"
#include "support/game/state_game.hpp"
#include "support/game/test_game_boot.hpp"
#include "support/map/map_builder.hpp"

namespace corvalen::runtime {
namespace {

using test::clocked_state;
using test::ClockedState;

// The demo game (XML form) booted as a game of `flags`, started anew from
// seed 5489.
std::unique_ptr<GameState> started_demo(std::int32_t flags, test::FakeClock** clock = nullptr) {
  ClockedState made = clocked_state();
  // The caller keeps using the clock after made is gone, so the pointer is good only while the
  // returned state lives.
  if (clock != nullptr) *clock = made.clock;
  test::boot_test_game(*made.state, "demo");
  // Set before the reset and the new game, so that both run under these flags.
  made.state->engine_flags = flags;
  EXPECT_TRUE(made.state->reset_game_data().has_value());
  // Seeded after the reset and before the new game, so that every random number from the start of
  // the game on is the same in each run, whatever was drawn earlier.
  made.state->rng = GameRng(5489);
  EXPECT_TRUE(made.state->new_game().has_value());
  // The move is written out because made.state is a member, which a return statement does not move
  // by itself, and a unique_ptr cannot be copied.
  return std::move(made.state);
}

// Returns a pointer into the tree so that the caller can edit the node in place, or null if no map
// has the id. Adding or removing maps may invalidate it.
lcf::MapInfo* tree_node(lcf::TreeMap& tree, std::int32_t id) {
  for (lcf::MapInfo& info : tree.maps) {
    if (info.id == id) return &info;
  }
  return nullptr;
}

TEST(MapWorldStateTest, NewGameStartsOnTheTreeStartWithItsMusic) {
  for (const char* game : {"demo", "shift-jis", "windows-1252"}) {
    SCOPED_TRACE(game);
    GameState state(std::make_unique<test::FakeClock>());
    test::boot_test_game(state, game);
    auto audio = std::make_unique<test::RecordingAudio>();
    // Taken before the ownership moves into the state. The object itself stays where it is, so the
    // reference is good while state.audio holds it.
    test::RecordingAudio& calls = *audio;
    state.audio = std::move(audio);
    const lcf::Start start = state.map_tree.start;
    lcf::MapInfo* node = tree_node(state.map_tree, start.party_map_id);
    ASSERT_NE(node, nullptr);
    // The node gets its own music so that the check does not depend on what each game has set.
    // With type 2 the name given here is the one expected to play.
    node->music_type = 2;
    node->music.name = "Town";
    state.game_config.power_mode_2003.set(1);
    state.variables.set(1, 5);

    ASSERT_TRUE(state.new_game().has_value());
    EXPECT_EQ(state.map.player.map_id, start.party_map_id);
    EXPECT_EQ(state.map.player.position_x, start.party_x);
    EXPECT_EQ(state.map.player.position_y, start.party_y);
    EXPECT_FALSE(state.map.events.empty());
    EXPECT_EQ(state.system.current_music.name, "Town");
    // Searches for the name only, so it does not matter whether the game has a file for it or the
    // music is played as data.
    EXPECT_TRUE(std::ranges::any_of(calls.calls, [](const std::string& call) {
      return call.find("Town") != std::string::npos;
    })) << testing::PrintToString(calls.calls);
    // The 5 set above is gone and the result is 0 for windows-1252 too, although a bare
    // reset_game_data in this mode leaves 1 there.
    EXPECT_EQ(state.variables.get(1), 0);
  }
}

TEST(MapWorldStateTest, PagesRefreshOnlyWhileTheAntiLagSwitchIsOff) {
  auto state = std::make_unique<GameState>(std::make_unique<test::FakeClock>());
  ASSERT_TRUE(test::install_state_game(*state).has_value());
  lcf::EventPage on_switch = test::event_page();
  on_switch.condition.flags.switch_a = true;
  on_switch.condition.switch_a_id = 1;
  lcf::Map map = test::state_game_map(1, 0);
  // The first page has no condition and the second needs switch 1. Once the switch is on both fit,
  // and the later page is the one chosen.
  map.events.push_back(test::map_event(1, 1, 1, {test::event_page(), on_switch}));
  ASSERT_TRUE(state->new_game(map).has_value());
  ASSERT_EQ(state->map.events.size(), 1u);
  ASSERT_EQ(state->map.events[0].active_page, 0u);

  state->game_config.anti_lag_switch.set(5);
  state->switches.set(5, true);
  state->switches.set(1, true);
  // Raised by hand, so the test does not depend on whether setting a switch does it.
  state->map.need_refresh = true;
  state->update_map(false);
  EXPECT_EQ(state->map.events[0].active_page, 0u);
  EXPECT_TRUE(state->map.need_refresh);

  state->switches.set(5, false);
  // Nothing raises the flag again here: the one left from the held frame is enough to bring up the
  // second page.
  state->update_map(false);
  EXPECT_EQ(state->map.events[0].active_page, 1u);
  EXPECT_FALSE(state->map.need_refresh);
}

// Every saved part a game of `flags` keeps, made non-default.
void change_every_saved_part(GameState& state) {
  state.switches.set(7, true);
  state.variables.set(9, 1234);
  state.strings.set(2, "words");
  state.system.graphics_name = "System2";
  state.system.message_position = 0;
  state.system.save_count = 3;
  state.system.face_name = "Faces";
  state.screen.flash(31, 0, 0, 20, 30, false);
  state.screen.shake(3, 4, 50);
  state.screen.tone_target = {50, 60, 70, 80};
  state.screen.tone_frames = 30;
  state.screen.set_weather(1, 1, state.rng);
  state.pictures.show(3, {.name = "Sun", .x = 40, .y = 50}, state.log);
  state.pictures.move(3, {.x = 90, .y = 20, .duration = -40}, state.engine_flags, state.log);
  state.windows.list.push_back(GameWindow{.id = 1, .system_name = "Skin", .texts = {{.text = "Hi"}}, .width = 64});
  state.targets.set_teleport_target(1, 3, 4, true, 2);
  state.targets.set_escape_target(1, 5, 6, false, 0);
  // Needs a cast, so the state must already have been reset or started.
  state.actors[0].saved.name = "Hero";
  state.actors[0].saved.level = 5;
  state.party.gold = 300;
  state.party.timer1_frames = 600;
  state.party.timer1_active = true;
  state.party.steps = 77;
  state.map.map_info.encounter_steps = 40;
  // Five frames take the timed parts away from their starting values; the party timer, for
  // example, goes from 600 to 595. The save then has to carry effects that are under way.
  for (int frame = 0; frame < 5; ++frame) state.update_map(false);
}

// A save through the file format into a fresh state of the same game:
// every saved part comes back, and saving again writes the same bytes.
TEST(MapWorldStateTest, SavesComeBackThroughTheFileFormat) {
  for (const std::int32_t flags : {engine_flags::kRpg2003, engine_flags::kRpg2000}) {
    SCOPED_TRACE(flags);
    const bool rpg2003 = flags == engine_flags::kRpg2003;
    auto state = started_demo(flags);
    // Lets the events and the map move on first, so that the save differs from what a new game
    // would hold.
    for (int frame = 0; frame < 600; ++frame) state->update_map(false);
    change_every_saved_part(*state);

    const auto bytes = lcf::write_lsd(state->make_save(2, 45000.5), rpg2003, state->encoding);
    ASSERT_TRUE(bytes.has_value());
    auto read = lcf::read_lsd(*bytes, state->encoding);
    ASSERT_TRUE(read.has_value());
    // Started like the first game but without the frames and changes, so any part that load_save
    // fails to bring back still shows its starting value.
    auto fresh = started_demo(flags);
    ASSERT_TRUE(fresh->load_save(std::move(*read)).has_value());

    EXPECT_EQ(fresh->switches.to_save(), state->switches.to_save());
    EXPECT_EQ(fresh->variables.to_save(), state->variables.to_save());
    EXPECT_EQ(fresh->strings.texts(), state->strings.texts());
    lcf::SaveSystem expected_system = state->system;
    // The slot given to make_save comes back in the loaded record, so the expected copy gets it
    // too.
    expected_system.save_slot = 2;
    EXPECT_EQ(fresh->system, expected_system);
    EXPECT_EQ(fresh->screen.to_save(), state->screen.to_save());
    // Compared in saved form, which leaves out whatever a live object holds beyond its save data.
    // The events below are compared in the same way.
    EXPECT_EQ(fresh->pictures.to_save(flags, false), state->pictures.to_save(flags, false));
    EXPECT_EQ(fresh->windows.list, state->windows.list);
    EXPECT_EQ(fresh->targets.to_save(), state->targets.to_save());
    EXPECT_EQ(actors_to_save(fresh->actors, flags), actors_to_save(state->actors, flags));
    EXPECT_EQ(fresh->party, state->party);
    // The cast to the base limits the comparison to the saved part of the player.
    EXPECT_EQ(static_cast<const lcf::SavePartyLocation&>(fresh->map.player),
              static_cast<const lcf::SavePartyLocation&>(state->map.player));
    ASSERT_EQ(fresh->map.events.size(), state->map.events.size());
    for (std::size_t i = 0; i < state->map.events.size(); ++i) {
      EXPECT_EQ(fresh->map.events[i].to_save(), state->map.events[i].to_save());
    }
    EXPECT_EQ(fresh->map.map_info, state->map.map_info);

    // Uses the same slot and time as the first save, since other values would change the bytes.
    // Equal bytes also cover saved fields that the checks above do not name.
    const auto again = lcf::write_lsd(fresh->make_save(2, 45000.5), rpg2003, fresh->encoding);
    ASSERT_TRUE(again.has_value());
    EXPECT_EQ(*again, *bytes);
  }
}

// The buttons held on a frame of the scripted run: walks in every
// direction with decisions in between.
void press_scripted_buttons(InputState& input, int frame) {
  // Each 45 frames form a phase that uses the next direction of this list, and every third phase
  // is a rest: frames 0 to 44 hold UP, 45 to 89 LEFT, and 90 to 134 hold nothing. Twelve phases
  // hold each direction twice.
  const InputButton walks[] = {InputButton::UP, InputButton::LEFT, InputButton::DOWN, InputButton::RIGHT};
  const int phase = frame / 45;
  // A button stays down until it is released, so all four are let go before the current one is
  // set.
  for (const InputButton button : walks) input.set_button_key(button, false);
  input.set_button_key(walks[phase % 4], phase % 3 != 2);
  // Down for a single frame out of 50, on frames 0, 50, 100 and so on, so each is a new press.
  input.set_button_key(InputButton::DECISION, frame % 50 == 0);
}

TEST(MapWorldStateTest, RecordedRunReplaysToTheSameStateEveryFrame) {
  constexpr int kFrames = 600;
  test::FakeClock* clock = nullptr;
  auto recorded = started_demo(engine_flags::kRpg2003, &clock);
  // No interpreter runs here to serve the demo's autoruns, the sign and the
  // oracle, which would hold the party: the switches that end them are on
  // from the start.
  constexpr std::int32_t kAutorunEndSwitches[] = {2, 31};
  for (const std::int32_t id : kAutorunEndSwitches) recorded->switches.set(id, true);
  // Only input is recorded. The switches set above are not part of it, so the replay has to set
  // them itself.
  recorded->input.start_recording("test", "2026-01-01");
  std::vector<std::uint64_t> digests;
  const std::int32_t start_x = recorded->map.player.position_x;
  const std::int32_t start_y = recorded->map.player.position_y;
  bool walked = false;
  for (int frame = 0; frame < kFrames; ++frame) {
    press_scripted_buttons(recorded->input, frame);
    clock->advance(std::chrono::milliseconds(16));
    recorded->input.update(frame + 1, *clock);
    // Counted after the input update, which is given the clock, so that the check covers
    // update_map alone.
    const auto reads = clock->monotonic_reads + clock->wall_reads;
    recorded->update_map(false);
    ASSERT_EQ(clock->monotonic_reads + clock->wall_reads, reads) << "frame " << frame;
    digests.push_back(test::state_digest(*recorded));
    // Kept across frames, because the walk goes in all directions and may end where it began.
    walked = walked || recorded->map.player.position_x != start_x || recorded->map.player.position_y != start_y;
  }
  // The recorded input moved the party.
  EXPECT_TRUE(walked);

  // From here clock points to the new state's clock. The first state must stay alive, as its
  // recording is read below.
  auto replayed = started_demo(engine_flags::kRpg2003, &clock);
  for (const std::int32_t id : kAutorunEndSwitches) replayed->switches.set(id, true);
  // Goes through the text form, so the run also checks that writing and parsing a recording keeps
  // the input intact.
  replayed->input.replay = InputReplay::parse(recorded->input.recording_text());
  for (int frame = 0; frame < kFrames; ++frame) {
    clock->advance(std::chrono::milliseconds(16));
    // No buttons are pressed by hand here; they come from the replay. The clock steps and frame
    // numbers repeat those of the recorded run.
    replayed->input.update(frame + 1, *clock);
    replayed->update_map(false);
    // Stops at the first frame that differs, which is where to look for the cause, since later
    // frames build on it.
    ASSERT_EQ(test::state_digest(*replayed), digests[static_cast<std::size_t>(frame)]) << "frame " << frame;
  }
}

}  // namespace
}  // namespace corvalen::runtime
