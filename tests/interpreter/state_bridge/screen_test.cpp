// The screen family of the game-state bridge: the message mailbox, system
// settings, screen effects, pictures and their pixels, scene requests and
// save files, on the small game built in code.
#include <gtest/gtest.h>

#include <variant>

#include "gfx/bitmap/pixel.hpp"
#include "gfx/image/image_cache.hpp"
#include "interpreter/state_bridge/game_state_bridge.hpp"
#include "runtime/state/game_state.hpp"
#include "support/audio/recording_audio.hpp"
#include "support/base/temp_dir.hpp"
#include "support/game/state_game.hpp"
#include "support/image/png.hpp"

namespace corvalen::interpreter {
namespace {

using gfx::rgba;

// Each test starts from a freshly installed game whose game folder and save folder are two
// directories under one temporary root, so a test can tell which of them a file reached. Pictures
// travel the whole way: a PNG on disk, shown through the bridge, then read back from the image
// cache, the variables or the state.
class ScreenBridgeTest : public ::testing::Test {
 protected:
  // gtest skips the test body when a fatal assertion fails here, so no test runs on a game that
  // did not install.
  void SetUp() override {
    ASSERT_TRUE(test::install_state_game(state));
    dir.make_dir("game/Picture");
    dir.make_dir("save");
    // Both folders exist before the views open on them, because the result is dereferenced at
    // once.
    state.file_system.game_view = *state.file_system.root_view.open_archive_view("file://" + (dir / "game"));
    state.file_system.configured_save_view =
        *state.file_system.root_view.open_archive_view("file://" + (dir / "save"));
  }

  // The pixels are row by row, `width * height` of them. A failed write marks the test as failed
  // but returns from this helper alone, as ASSERT does in a void function; the caller carries on.
  void write_picture(std::string_view name, std::uint32_t width, std::uint32_t height,
                     const std::vector<std::uint32_t>& pixels) {
    ASSERT_TRUE(test::write_png_rgba(dir / ("game/Picture/" + std::string(name) + ".png"), {width, height, pixels}));
  }
  // Every 32-bit value, so that variables can hold any pixel.
  void widen_variables() { state.variables.reset({INT32_MIN, INT32_MAX}); }
  // Picture `id` showing `name` at (x, y) with its alpha channel.
  void show(std::int32_t id, std::string name, std::int32_t x = 0, std::int32_t y = 0, std::int32_t origin = 0) {
    runtime::ShowPictureParams params;
    params.name = std::move(name);
    params.x = x;
    params.y = y;
    params.origin = origin;
    params.use_transparent_color = true;
    // The expected false does not mean that the image was found: the tests get it for a missing
    // image too.
    EXPECT_FALSE(bridge.show_picture(id, params));
  }
  // Reads through the image cache, so an edit made by the bridge shows up here while the PNG on
  // disk still holds the old pixels. `x` and `y` must lie inside the image. An image that does not
  // load gives 0, a value that no caller expects, so it cannot pass for a hit.
  gfx::Pixel cached_pixel(std::string_view name, std::uint32_t x, std::uint32_t y) {
    const auto image = state.graphics.image_cache.load(state.file_system, gfx::ImageFolder::Picture, name, true);
    return image ? (*image)->pixels()[y * (*image)->width() + x] : 0;
  }

  // The order matters: `bridge` is built from `state`, so it comes after it. Destruction runs
  // backwards, so the folder goes last, after the state whose views are open on it.
  test::TempDir dir;
  runtime::GameState state;
  GameStateBridge bridge{state};
};

// The third display byte carries who sends the message, 1 for the main interpreter and 0 for a
// parallel event. The mailbox test depends on that byte alone; the other four are the same for
// both senders.
MessageRequest message(std::vector<std::string> lines, bool by_main) {
  MessageRequest request;
  request.lines = std::move(lines);
  request.display = {0, 1, static_cast<std::uint8_t>(by_main ? 1 : 0), 1, 0};
  return request;
}

// --- Messages --------------------------------------------------------------

TEST_F(ScreenBridgeTest, TheMailboxTellsMainFromParallelMessages) {
  EXPECT_TRUE(bridge.can_start_message(false));
  EXPECT_FALSE(bridge.is_message_active());

  bridge.start_message(message({"parallel"}, false));
  EXPECT_TRUE(bridge.is_message_active());
  EXPECT_TRUE(bridge.has_pending_message());
  EXPECT_FALSE(bridge.can_start_message(false));
  // The main interpreter may take over a parallel event's message.
  EXPECT_TRUE(bridge.can_start_message(true));
  bridge.close_message();
  EXPECT_FALSE(bridge.is_message_active());

  // The sender stored with the message decides as well as the caller's argument: now both values
  // of the argument are refused, where the parallel message above still let the main interpreter
  // in.
  bridge.start_message(message({"main"}, true));
  EXPECT_FALSE(bridge.can_start_message(true));
  EXPECT_FALSE(bridge.can_start_message(false));
  bridge.close_message();
  EXPECT_TRUE(bridge.has_pending_message()) << "close leaves the main interpreter's message";
  bridge.clear_message();
  EXPECT_FALSE(bridge.is_message_active());
}

TEST_F(ScreenBridgeTest, AResultIsTakenOnceAndClosingDropsIt) {
  bridge.start_message(message({"?"}, false));
  EXPECT_EQ(bridge.take_message_result(), std::nullopt);
  // The test plays the part of the message window by writing the result itself. Taking it empties
  // the slot, so the 2 comes out once and the next call finds nothing.
  state.message.result = 2;
  EXPECT_EQ(bridge.take_message_result(), 2);
  EXPECT_EQ(bridge.take_message_result(), std::nullopt);
  // A result nobody took goes with its message, so the next message cannot receive an answer given
  // to this one.
  state.message.result = 4;
  bridge.close_message();
  EXPECT_EQ(bridge.take_message_result(), std::nullopt);
}

TEST_F(ScreenBridgeTest, ChoicesAreTheLastLinesWithTheirEnabledFlags) {
  // The text is processed on its way in: the control character \x07 is dropped from the second
  // line, and \V[1] becomes 42, the value of variable 1.
  MessageRequest request = message({"one", "two\x07", "three \\V[1]"}, true);
  request.choices = {{"yes", false}, {"no", true}};
  request.cancel_kind = 2;
  request.number_variable_id = 9;
  state.variables.set(1, 42);
  bridge.start_message(request);

  // A reference into the mailbox, so after the next `start_message` it shows the new request
  // without being fetched again.
  const runtime::MessageContent& content = state.message.content;
  ASSERT_TRUE(content.lines);
  EXPECT_EQ(*content.lines, (std::vector<std::string>{"one", "two", "three 42", "yes", "no"}));
  // Three text lines come first, at indexes 0 to 2, so the choices begin at index 3. The enabled
  // flags count from the first choice instead, not from the first line.
  EXPECT_EQ(content.choice_start, 3);
  EXPECT_FALSE(content.choice_enabled[0]);
  EXPECT_TRUE(content.choice_enabled[1]);
  EXPECT_EQ(content.cancel_choice, 2);
  EXPECT_EQ(content.number_variable_id, 0) << "no number input asked";
  EXPECT_TRUE(state.message.keep_open);

  request.lines.clear();
  request.choices = {{"a", true}, {"b", true}, {"c", true}, {"d", false}, {"past four", false}};
  bridge.start_message(request);
  EXPECT_EQ(*content.lines, (std::vector<std::string>{"a", "b", "c", "d"}));
  EXPECT_EQ(content.choice_start, 0);
  EXPECT_FALSE(content.choice_enabled[3]);

  // The variable id and digit count are taken over here because `number_input` is set. The first
  // request also named variable 9 but left the flag off, and got 0.
  request = message({}, false);
  request.number_input = true;
  request.number_variable_id = 9;
  request.digit_count = 3;
  bridge.start_message(request);
  EXPECT_EQ(state.message.content.lines->size(), 0u);
  EXPECT_EQ(state.message.content.choice_start, -1);
  EXPECT_EQ(state.message.content.number_variable_id, 9);
  EXPECT_EQ(state.message.content.number_digits, 3);
  EXPECT_FALSE(state.message.keep_open);
}

TEST_F(ScreenBridgeTest, MessageOptionsAndFace) {
  // The third argument is stored inverted: false gives `message_prevent_overlap` 1, and true gives
  // 0 in the second call.
  bridge.set_message_options(true, 2, false, true);
  EXPECT_EQ(state.system.message_transparent, 1);
  EXPECT_EQ(state.system.message_position, 2);
  EXPECT_EQ(state.system.message_prevent_overlap, 1);
  EXPECT_EQ(state.system.message_continue_events, 1);
  bridge.set_message_options(false, 0, true, false);
  EXPECT_EQ(state.system.message_prevent_overlap, 0);

  bridge.set_face_graphic("Faces", 3, true, true);
  EXPECT_EQ(bridge.face_graphic(), (GraphicRef{"Faces", 3}));
  // Clearing resets the name and the index. The side and the flip set by the call before survive
  // it.
  bridge.clear_face_graphic();
  EXPECT_EQ(bridge.face_graphic(), (GraphicRef{"", 0}));
  EXPECT_TRUE(state.system.face_right);
  EXPECT_TRUE(state.system.face_flip);
}

// --- System settings -------------------------------------------------------

TEST_F(ScreenBridgeTest, TransitionsFollowTheDatabaseDefault) {
  // Setting the value the database already has stores 255 rather than 4. That is why changing the
  // database to 2 afterwards changes the answer.
  state.database.system.transition_out = 4;
  bridge.set_screen_transition(0, 4);
  EXPECT_EQ(state.system.transition_out, 255);
  state.database.system.transition_out = 2;
  EXPECT_EQ(bridge.screen_transition(0), 3) << "a stored default follows the database";

  // 5 differs from the database's 2, so it is stored as it is.
  bridge.set_screen_transition(0, 5);
  EXPECT_EQ(state.system.transition_out, 5);
  // Valid kinds run from 0 to 5. Kind 6 stores nothing and reads as 0.
  bridge.set_screen_transition(6, 1);
  EXPECT_EQ(bridge.screen_transition(6), 0);

  // The stored byte of a kind (255: the database's) through the graphics
  // layer's tables.
  struct Case {
    // Index into the `stored` array below: an even kind is a fade-out or transition out, an odd
    // one its counterpart in.
    std::uint32_t kind;
    std::uint8_t stored;
    // Counts when the stored byte is 255. With kind 1 and 255, a database value of 16 gives 30.
    std::int32_t database;
    std::int32_t expected;
  };
  // The same stored value can give different results by direction: 0 gives 0 for kind 1 but 1 for
  // kind 0, and 13 gives 24 for kind 4 but 23 for kind 5. Value 25 gives 37 both ways. A database
  // value of -3 ends up at 1, as 0 does for that kind.
  const Case cases[] = {
      {1, 0, 0, 0},      {0, 0, 5, 1},    {1, 6, 0, 9},      {4, 13, 0, 24}, {5, 13, 0, 23},
      {2, 25, 25, 37},   {3, 255, 25, 37}, {1, 255, 16, 30}, {0, 255, -3, 1}, {0, 200, 7, 12},
  };
  for (const Case& c : cases) {
    lcf::System& defaults = state.database.system;
    // The six defaults share one value, so a case has to say no more than which stored byte it
    // sets.
    defaults.transition_out = defaults.transition_in = defaults.battle_start_fadeout = defaults.battle_start_fadein =
        defaults.battle_end_fadeout = defaults.battle_end_fadein = c.database;
    // The pointers stand in kind order, so `c.kind` can index them directly; a new case must keep
    // its kind below 6. The other five bytes keep what earlier cases left, which does no harm
    // because a case reads back the one it has just set.
    std::uint8_t* stored[] = {&state.system.transition_out,       &state.system.transition_in,
                              &state.system.battle_start_fadeout, &state.system.battle_start_fadein,
                              &state.system.battle_end_fadeout,   &state.system.battle_end_fadein};
    *stored[c.kind] = c.stored;
    EXPECT_EQ(bridge.screen_transition(c.kind), c.expected) << c.kind << " " << int{c.stored};
  }
}

TEST_F(ScreenBridgeTest, SystemSettingsAndCounters) {
  // The stretch of 1 is stored as given, but the last argument, 2, is not kept and becomes 0.
  bridge.set_system_graphic("Skin", 1, 2);
  EXPECT_EQ(state.system.graphics_name, "Skin");
  EXPECT_EQ(state.system.message_stretch, 1);
  EXPECT_EQ(state.system.font_id, 0);

  // An override equal to the database's entry is stored as an empty one. "Rest" differs from "Inn"
  // and is kept; passing the database's own music then empties the name again.
  state.database.system.inn_music = {.name = "Inn", .volume = 80};
  bridge.set_system_bgm(2, {.name = "Rest"});
  EXPECT_EQ(state.system.inn_music.name, "Rest");
  bridge.set_system_bgm(2, state.database.system.inn_music);
  EXPECT_EQ(state.system.inn_music.name, "") << "the database's music clears the override";
  // Comparing the whole structure shows that the indexes 7 and 12 are dropped without touching a
  // neighbouring field.
  const lcf::SaveSystem before = state.system;
  bridge.set_system_bgm(7, {.name = "Dropped"});
  bridge.set_system_se(12, {.name = "Dropped"});
  EXPECT_EQ(state.system, before);

  // Memorizing copies the current music. Fading out sets the stopping flag but leaves the current
  // name, so "Town" can still be asked for during the fade.
  state.system.current_music = {.name = "Town"};
  bridge.memorize_bgm();
  bridge.fade_out_bgm(1000);
  EXPECT_EQ(bridge.current_bgm().name, "Town");
  EXPECT_TRUE(state.system.music_stopping);
  EXPECT_EQ(state.system.stored_music.name, "Town");

  // An odd stored mode of 7 reads as 0, yet toggling treats it as on: the first toggle gives 0,
  // and the second gives 1.
  state.system.atb_mode = 7;
  EXPECT_EQ(bridge.atb_mode(), 0);
  EXPECT_EQ(bridge.toggle_atb_mode(), 0);
  EXPECT_EQ(bridge.toggle_atb_mode(), 1);
  EXPECT_EQ(bridge.atb_mode(), 1);

  state.system.frame_count = 50;
  EXPECT_FALSE(bridge.was_just_loaded()) << "no load yet";
  // True for exactly the frame after the load: loaded at 49, it holds at 50 and no longer at 51.
  state.loaded_frame_count = 49;
  EXPECT_TRUE(bridge.was_just_loaded());
  state.system.frame_count = 51;
  EXPECT_FALSE(bridge.was_just_loaded());

  bridge.set_game_option_1_flag(true);
  bridge.set_game_option_7_values(3, -4);
  EXPECT_EQ(state.maniac_game_options, (runtime::ManiacGameOptions{.option1 = true, .option7_first = 3,
                                                                   .option7_second = -4}));
}

TEST_F(ScreenBridgeTest, WavMusicNeverReportsThatItPlayedThrough) {
  // The explicit length 16 keeps the NUL bytes within the header; built from the plain literal,
  // the string would end at the first of them.
  dir.write("game/Music/Loop.wav", std::string("RIFF\x24\0\0\0WAVEfmt ", 16) + std::string(64, '\0'));
  dir.write("game/Music/Song.ogg", std::string("OggS") + std::string(64, '\0'));
  state.audio = std::make_unique<audio::SimulatedAudio>();
  for (const auto& [name, once] : {std::pair{"Loop", false}, std::pair{"Song", true}}) {
    bridge.play_bgm({.name = name});
    // The loop runs to `kPlayedOnceFrames` inclusive, enough for the audio itself to report that
    // either file played through. What differs is the bridge's answer, false for the wav file.
    for (std::int32_t frame = 0; frame <= audio::SimulatedAudio::kPlayedOnceFrames; ++frame) state.audio->update();
    EXPECT_TRUE(state.audio->bgm_played_once()) << name;
    EXPECT_EQ(bridge.bgm_played_once(), once) << name;
  }
}

TEST_F(ScreenBridgeTest, SystemSoundsFallBackToTheDatabase) {
  dir.write("game/Sound/Boom.wav", "data");
  dir.write("game/Sound/Run.wav", "data");
  auto recording = std::make_unique<test::RecordingAudio>();
  // The state takes over the recorder below. The reference stays valid as long as `state.audio` is
  // not replaced.
  test::RecordingAudio& audio = *recording;
  state.audio = std::move(recording);
  // The defeat sound has no override in the saved system data, so the database's "Boom" plays. The
  // escape sound has both, and the saved "Run" wins.
  state.database.system.enemy_death_se = {.name = "Boom"};
  state.database.system.escape_se = {.name = "Boom"};
  state.system.escape_se = {.name = "Run"};
  bridge.play_enemy_defeated_se();
  bridge.play_escape_se();
  ASSERT_EQ(audio.calls.size(), 2u);
  EXPECT_TRUE(audio.calls[0].starts_with("play_se_file Boom.wav")) << audio.calls[0];
  EXPECT_TRUE(audio.calls[1].starts_with("play_se_file Run.wav")) << audio.calls[1];
}

TEST_F(ScreenBridgeTest, TeleportTargetsStaySortedOnePerMap) {
  // Map 5 is entered twice with map 2 between. The second entry replaces the first, so two targets
  // remain, ordered 2 then 5, and the latter has x 9 instead of 1.
  bridge.upsert_keyed_entry(5, 1, 1, false, 0);
  bridge.upsert_keyed_entry(2, 3, 4, true, 7);
  bridge.upsert_keyed_entry(5, 9, 9, true, 1);
  const auto& targets = state.targets.teleport_targets();
  ASSERT_EQ(targets.size(), 2u);
  EXPECT_EQ(targets[0].map_id, 2);
  EXPECT_EQ(targets[1].map_x, 9);
  bridge.remove_keyed_entry(2);
  EXPECT_EQ(state.targets.teleport_targets().size(), 1u);
  // These five values become the escape target: the first is its map, and the nonzero fourth turns
  // its switch on.
  bridge.set_five_values(3, 4, 5, 1, 6);
  EXPECT_EQ(state.targets.escape_target().map_id, 3);
  EXPECT_TRUE(state.targets.escape_target().switch_on);
}

// --- Screen effects --------------------------------------------------------

TEST_F(ScreenBridgeTest, ScreenEffects) {
  // With 0 frames the tone is reached at once. With 30, below, the tone stays at 50 and the frame
  // count is set.
  bridge.tint_screen(50, 60, 70, 80, 0);
  EXPECT_EQ(state.screen.tone, (std::array<double, 4>{50, 60, 70, 80}));
  bridge.tint_screen(100, 100, 100, 100, 30);
  EXPECT_EQ(state.screen.tone[0], 50) << "a tint over frames starts where the tone is";
  EXPECT_EQ(state.screen.tone_frames, 30);

  bridge.shake_screen(5, 5, 10);
  // Nothing advances the screen in this test, so the offset is written by hand. Stopping clears x
  // and leaves y, hence (0, 2).
  state.screen.shake_x = 3;
  state.screen.shake_y = 2;
  EXPECT_EQ(bridge.shake_offset(), (Point{3, 2}));
  bridge.stop_shake();
  EXPECT_EQ(bridge.shake_offset(), (Point{0, 2}));

  bridge.set_weather(1, 2);
  EXPECT_EQ(state.screen.particles.size(), 100u);
  bridge.set_weather(3, 2);
  EXPECT_EQ(state.screen.particles.size(), 100u) << "the particles only grow";
  EXPECT_EQ(state.screen.weather, 3);

  state.database.animations.resize(2);
  // Passing 0 picks this entry, and its 7 frames give 14, two per animation frame. Passing 9 finds
  // no entry and gives a length of 0, yet the animation is still marked active under the number 9.
  state.database.animations[0].frames.resize(7);
  EXPECT_EQ(bridge.show_battle_animation(0, 1, false), 14);
  EXPECT_EQ(bridge.show_battle_animation(9, 1, true), 0);
  EXPECT_TRUE(state.screen.battle_animation_active);
  EXPECT_EQ(state.screen.battle_animation[0], 9);
}

// --- Pictures --------------------------------------------------------------

TEST_F(ScreenBridgeTest, AnOriginMovesThePictureToTheFrameCentre) {
  write_picture("sheet", 80, 30, std::vector<std::uint32_t>(80 * 30, rgba(1, 2, 3, 255)));
  // The expected position is the centre of one frame, not of the sheet, so the shift is half of 40
  // x 30. Origin 4 gives 100 - 20 = 80 and 100 - 15 = 85; origin 1 adds both halves, 120 and 115;
  // origin 7 moves x alone. Origin 9 is out of range and moves nothing, like 0.
  struct Case {
    std::int32_t origin;
    double x;
    double y;
  };
  // A 2 x 1 sheet of 40 x 30 frames placed at (100, 100).
  for (const Case c : {Case{0, 100, 100}, Case{4, 80, 85}, Case{1, 120, 115}, Case{7, 120, 100}, Case{9, 100, 100}}) {
    runtime::ShowPictureParams params;
    params.name = "sheet";
    params.x = params.y = 100;
    params.origin = c.origin;
    params.spritesheet_cols = 2;
    EXPECT_FALSE(bridge.show_picture(1, params));
    const PictureInfo info = bridge.picture_info(1);
    EXPECT_EQ(info.x, c.x) << c.origin;
    EXPECT_EQ(info.y, c.y) << c.origin;
    EXPECT_EQ(info.target_x, c.x) << c.origin;
    EXPECT_EQ(info.frame_width, 40);
    EXPECT_EQ(info.frame_height, 30);
    EXPECT_TRUE(info.shown);
    // The origin is folded into the position and then reset, so it cannot be applied a second
    // time.
    EXPECT_EQ(state.pictures.list[0].origin, 0);
  }
  // Picture 2 was never shown and 0 is not a picture id; both give the default info.
  EXPECT_EQ(bridge.picture_info(2), PictureInfo{});
  EXPECT_EQ(bridge.picture_info(0), PictureInfo{});

  // An image that is not found leaves no frame size and the anchor waiting.
  show(1, "missing", 100, 100, 4);
  EXPECT_EQ(bridge.picture_info(1).frame_width, 0);
  EXPECT_EQ(bridge.picture_info(1).x, 100);
  EXPECT_EQ(state.pictures.list[0].origin, 4);
}

TEST_F(ScreenBridgeTest, ASheetIsKeptOnlyWhereItIsDrawn) {
  write_picture("sheet", 80, 30, std::vector<std::uint32_t>(80 * 30, rgba(1, 2, 3, 255)));
  runtime::ShowPictureParams params;
  params.name = "sheet";
  params.spritesheet_cols = 2;
  params.spritesheet_frame = 1;
  // A 2000 game draws pictures whole, unless Maniac brings it sheets.
  state.engine_flags = runtime::engine_flags::kRpg2000;
  bridge.show_picture(1, params);
  EXPECT_EQ(bridge.picture_info(1).frame_width, 80);
  // The stored picture itself loses the sheet settings, so later readers see one column and frame
  // 0.
  EXPECT_EQ(state.pictures.list[0].spritesheet_cols, 1);
  EXPECT_EQ(state.pictures.list[0].spritesheet_frame, 0);
  // The setting is looked up on each show, so the same parameters now keep their sheet and frame
  // 1.
  state.game_config.maniac.value = 1;
  bridge.show_picture(1, params);
  EXPECT_EQ(bridge.picture_info(1).frame_width, 40);
  EXPECT_EQ(state.pictures.list[0].spritesheet_frame, 1);
}

TEST_F(ScreenBridgeTest, StorePictureInfoWritesPixelsAndZeroOutside) {
  write_picture("px", 2, 2, {rgba(1, 2, 3, 200), rgba(4, 5, 6, 255), rgba(7, 8, 9, 10), rgba(10, 11, 12, 0)});
  show(1, "px");
  state.variables.set(5, 1);
  // A 2 x 1 rectangle whose right half lies outside the image.
  ASSERT_TRUE(bridge.store_picture_info(1, {1, 1, 2, 1}, 5, false, false));
  // Alpha sits in the top byte, then red, green and blue: rgba(10, 11, 12, 0) gives 0x000a0b0c.
  // Column 2 is past the right edge, and its variable receives 0 instead of being left alone.
  EXPECT_EQ(state.variables.get(5), 0x000a0b0c);
  EXPECT_EQ(state.variables.get(6), 0);

  state.variables.set(6, 77);
  ASSERT_TRUE(bridge.store_picture_info(1, {0, 0, 2, 1}, 6, false, true));
  EXPECT_EQ(state.variables.get(6), 0x010203) << "alpha left out";
  ASSERT_TRUE(bridge.store_picture_info(1, {0, 0, 1, 1}, 6, false, false));
  EXPECT_EQ(state.variables.get(6), state.variables.min()) << "alpha 200 makes it negative, then clamped";
  widen_variables();
  ASSERT_TRUE(bridge.store_picture_info(1, {0, 0, 1, 1}, 6, false, false));
  EXPECT_EQ(state.variables.get(6), static_cast<std::int32_t>(0xc8010203u));

  struct Refused {
    std::int32_t id;
    CellRect rect;
  };
  // In order: a picture never shown, id 0, an empty rectangle, one starting just past the right
  // edge at x 2, and one ending just before the left edge, since -3 + 3 = 0.
  for (const Refused r : {Refused{2, {0, 0, 1, 1}}, Refused{0, {0, 0, 1, 1}}, Refused{1, {0, 0, 0, 1}},
                          Refused{1, {2, 0, 3, 3}}, Refused{1, {-3, 0, 3, 3}}}) {
    EXPECT_FALSE(bridge.store_picture_info(r.id, r.rect, 1, false, false)) << r.id << " " << r.rect.x;
  }
  // A huge rectangle walks only the variables within the cap.
  EXPECT_TRUE(bridge.store_picture_info(1, {0, 0, 0x7fffffff, 0x7fffffff}, limits::kMaxVariableId - 1, false, true));
  // The rectangle asks for about 2^62 cells, but it starts one id below the cap, so at most two
  // variables can be written.
  EXPECT_EQ(state.variables.get(limits::kMaxVariableId - 1), 0x010203);
}

TEST_F(ScreenBridgeTest, EditPictureBlendsCopiesOrMakesOpaque) {
  const gfx::Pixel old = rgba(100, 100, 100, 255);
  struct Case {
    std::uint32_t value;
    // Takes the variable's four channels as they are, alpha included, in place of blending.
    bool plain_copy;
    bool opaque;
    gfx::Pixel expected;
  };
  // The green of the half case works out as (128 x 0 + 127 x 100 + 127) / 255 = 12827 / 255, which
  // is 50 in whole numbers.
  const Case cases[] = {
      {0x00ff0000, false, false, old},                        // alpha 0 blends to nothing
      {0x00ff0000, true, false, rgba(255, 0, 0, 0)},          // a plain copy makes it clear
      {0x00ff0000, false, true, rgba(255, 0, 0, 255)},        // opaque
      {0xffff0000, false, false, rgba(255, 0, 0, 255)},       // alpha 255 copies
      {0x80ff0000, false, false, rgba(178, 50, 50, 255)},     // half: (128 x 255 + 127 x 100 + 127) / 255
  };
  write_picture("edit", 1, 1, {old});
  widen_variables();
  for (const Case& c : cases) {
    // Drops the pixel edited by the previous case, so that showing the picture decodes the file
    // again and the blend starts from 100.
    state.graphics.image_cache.clear();
    show(1, "edit");
    state.variables.set(3, static_cast<std::int32_t>(c.value));
    ASSERT_TRUE(bridge.edit_picture(1, {0, 0, 1, 1}, 3, c.plain_copy, c.opaque));
    EXPECT_EQ(cached_pixel("edit", 0, 0), c.expected) << std::hex << c.value;
  }
}

TEST_F(ScreenBridgeTest, EditPictureSkipsPositionsOutsideButCountsTheirVariables) {
  write_picture("edit", 2, 1, {rgba(0, 0, 0, 255), rgba(0, 0, 0, 255)});
  show(1, "edit");
  widen_variables();
  // Variable 1 is opaque blue and belongs to x -1, outside the image. Variable 2 is opaque green
  // and lands on x 0. If skipped positions did not use up their variable, x 0 would turn blue.
  state.variables.set(1, static_cast<std::int32_t>(0xff0000ffu));
  state.variables.set(2, static_cast<std::int32_t>(0xff00ff00u));
  // The rectangle starts one pixel left of the image.
  ASSERT_TRUE(bridge.edit_picture(1, {-1, 0, 2, 1}, 1, true, false));
  EXPECT_EQ(cached_pixel("edit", 0, 0), rgba(0, 255, 0, 255));
  EXPECT_EQ(cached_pixel("edit", 1, 0), rgba(0, 0, 0, 255));
  EXPECT_FALSE(bridge.edit_picture(1, {2, 0, 1, 1}, 1, true, false)) << "nothing inside";
  EXPECT_FALSE(bridge.edit_picture(3, {0, 0, 1, 1}, 1, true, false));
  // The first variable id is the largest 32-bit value, so from the second pixel on the id lies
  // past that range. The call still returns true, because the rectangle covers the image.
  EXPECT_TRUE(bridge.edit_picture(1, {0, 0, 0x7fffffff, 0x7fffffff}, 0x7fffffff, true, false));
}

TEST_F(ScreenBridgeTest, AnEditOnAnOverBudgetCacheIsStillCached) {
  // A 4 x 4 image does not fit a budget of 4. If the edit were not kept in the cache, the read at
  // the end would decode the file and find black instead of blue.
  state.graphics.image_cache = gfx::ImageCache(4);
  write_picture("big", 4, 4, std::vector<std::uint32_t>(16, rgba(0, 0, 0, 255)));
  show(1, "big");
  widen_variables();
  state.variables.set(1, static_cast<std::int32_t>(0xff0000ffu));
  ASSERT_TRUE(bridge.edit_picture(1, {0, 0, 1, 1}, 1, true, false));
  EXPECT_EQ(cached_pixel("big", 0, 0), rgba(0, 0, 255, 255));
}

TEST_F(ScreenBridgeTest, APictureWrittenAsPngReadsBackPixelEqual) {
  // Colours with alpha 4 and 128 would come back changed if the writer scaled them by their alpha.
  const std::vector<std::uint32_t> pixels = {rgba(1, 2, 3, 4), rgba(250, 0, 7, 255), rgba(0, 0, 0, 0),
                                             rgba(9, 9, 9, 128)};
  write_picture("shot", 2, 2, pixels);
  show(1, "shot");
  // The path is relative to the save folder, and the missing `out` folder is made on the way.
  ASSERT_TRUE(bridge.write_picture_to_file(1, "out/shot.png", false, false));
  const auto read = test::read_png_rgba(dir / "save/out/shot.png");
  ASSERT_TRUE(read);
  EXPECT_EQ(read->pixels, pixels);

  ASSERT_TRUE(bridge.write_picture_to_file(1, "rgb.png", false, true));
  const auto rgb = test::read_png_rgba(dir / "save/rgb.png");
  ASSERT_TRUE(rgb);
  EXPECT_EQ(rgb->pixels[0], rgba(1, 2, 3, 255)) << "alpha dropped";
}

TEST_F(ScreenBridgeTest, PicturesNeverOverwriteSavesOrLeaveTheSaveFolder) {
  write_picture("shot", 1, 1, {rgba(1, 2, 3, 255)});
  show(1, "shot");
  dir.write("save/Save01.lsd", "old save");
  // Two names lead out of the save folder, and three are save names, refused in any letter case
  // and inside a sub-folder as well.
  for (const char* name : {"../x.png", "/etc/x.png", "Save01.lsd", "SAVE.LGS", "sub/Save03.lsd"}) {
    EXPECT_FALSE(bridge.write_picture_to_file(1, name, false, false)) << name;
  }
  EXPECT_EQ(dir.read("save/Save01.lsd"), "old save");
  EXPECT_FALSE(dir.exists("x.png"));
  EXPECT_FALSE(dir.exists("save/sub/Save03.lsd"));
  EXPECT_FALSE(bridge.write_picture_to_file(2, "x.png", false, false)) << "no such picture";
}

TEST_F(ScreenBridgeTest, AStringPictureCarriesItsWindow) {
  StringPictureRequest request;
  request.text = "Hello";
  request.width = 64;
  // The position is taken from the picture request, while the name and the sheet columns are
  // replaced, as checked below.
  request.picture.x = 10;
  request.picture.name = "ignored";
  request.picture.spritesheet_cols = 4;
  EXPECT_FALSE(bridge.show_string_picture(0, request));
  ASSERT_TRUE(bridge.show_string_picture(3, request));
  // Id n lives at index n - 1, so showing picture 3 grows the list to three windows, and the ones
  // skipped over get their ids too.
  ASSERT_EQ(state.windows.list.size(), 3u);
  EXPECT_EQ(state.windows.list[1].id, 2);
  EXPECT_EQ(state.windows.list[2].texts.at(0).text, "Hello");
  EXPECT_EQ(state.windows.list[2].width, 64);
  const runtime::GamePicture& picture = state.pictures.list.at(2);
  EXPECT_EQ(picture.name, "");
  EXPECT_EQ(picture.spritesheet_cols, 1);
  EXPECT_TRUE(bridge.picture_info(3).shown);
  EXPECT_EQ(bridge.picture_info(3).x, 10);

  bridge.erase_picture(3);
  EXPECT_FALSE(bridge.picture_info(3).shown);
  // One past the largest id is refused, just as 0 is above.
  EXPECT_FALSE(bridge.show_string_picture(limits::kMaxPictureId + 1, request));
}

// --- Scene requests and saves ----------------------------------------------

TEST_F(ScreenBridgeTest, ASceneRequestNeverCancelsLeavingTheGame) {
  bridge.request_scene(runtime::scene_requests::Menu{});
  // Between ordinary scenes the later request wins, so the menu gives way to the shop.
  bridge.request_scene(runtime::scene_requests::Shop{});
  EXPECT_TRUE(bridge.has_scene_request());
  EXPECT_EQ(bridge.pending_scene_type(), runtime::SceneType::Shop);

  const runtime::SceneAction leaving[] = {
      runtime::scene_actions::Push{runtime::scene_requests::GameOver{}},
      runtime::scene_actions::ReturnToTitle{},
      runtime::scene_actions::Quit{},
  };
  for (const runtime::SceneAction& action : leaving) {
    state.pending_scene_action = action;
    bridge.request_scene(runtime::scene_requests::Shop{});
    EXPECT_EQ(state.pending_scene_action.index(), action.index());
    // A pushed game over and a pushed shop have the same variant index, so the scene type is what
    // tells them apart.
    EXPECT_NE(bridge.pending_scene_type(), runtime::SceneType::Shop);
  }
}

TEST_F(ScreenBridgeTest, SavesAreLookedForInSlotsOneToFifteen) {
  EXPECT_EQ(bridge.save_file_name(3), "Save03.lsd");
  EXPECT_EQ(bridge.save_file_name(7), "Save07.lsd");
  EXPECT_EQ(bridge.save_file_name(12), "Save12.lsd");
  EXPECT_EQ(bridge.save_file_name(15), "Save15.lsd");

  // Slots 16 and 0 lie just outside the range on either side and do not count as saves.
  dir.write("save/Save16.lsd", "x");
  dir.write("save/Save00.lsd", "x");
  EXPECT_FALSE(bridge.any_save_exists());
  // The name is matched without regard to letter case, and 15 is the last slot looked at.
  dir.write("save/save15.LSD", "x");
  // A fresh view: the old one keeps the listing it read.
  state.file_system.configured_save_view = *state.file_system.root_view.open_archive_view("file://" + (dir / "save"));
  EXPECT_TRUE(bridge.any_save_exists());
}

}  // namespace
}  // namespace corvalen::interpreter
