/*
 * Runs the save and load screens against a temporary save folder, from building the scene to
 * writing or reading a slot file. Starting the scene reads the folder into fifteen slot windows,
 * three of them visible, and puts the cursor on the newest readable save. Each update then takes
 * the pressed buttons, moves the cursor or acts on the slot, and answers with a scene action: None
 * to stay, Pop to close, Replace to enter the map. Files must therefore be in the folder before
 * the scene is started. Slot numbers in files are 1-based, while the scene's index is 0-based.
 */
#include "scenes/save_file/save_file_scene.hpp"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <variant>

#include "gfx/context/graphics_context.hpp"
#include "lcf/save/lsd.hpp"
#include "runtime/state/game_state.hpp"
#include "scenes/save_slots/save_slots.hpp"
#include "scenes/scene_factory.hpp"
#include "scenes/screen_game.hpp"
#include "support/vfs/failing_rename.hpp"
#include "vfs/discovery/save_reader.hpp"
#include "vfs/fs/native_fs.hpp"

namespace corvalen::scenes {
namespace {

namespace actions = runtime::scene_actions;
namespace requests = runtime::scene_requests;
using runtime::InputButton;
using test::ScreenGame;

// A save of the small game's format whose title shows `hero` saved at
// `timestamp`.
std::string save_file(const std::string& hero, double timestamp) {
  lcf::Save save;
  save.title.hero_name = hero;
  save.title.hero_level = 7;
  save.title.hero_hp = 123;
  save.title.timestamp = timestamp;
  const auto bytes = lcf::write_lsd(save, true, "1252");
  EXPECT_TRUE(bytes.has_value());
  // If encoding fails, the check above records the failure and an empty string is returned, so the
  // calling test goes on to its own checks without dereferencing a missing result.
  return bytes ? std::string(bytes->begin(), bytes->end()) : std::string();
}

// Returns a scene whose windows are already built. The game passed in must be the one later handed
// to update() or move_cursor(), since the slots shown come from its save folder.
SaveFileScene started(ScreenGame& screen, SaveFileMode mode) {
  SaveFileScene scene(mode);
  scene.start(screen.game());
  return scene;
}

// The slots shown, 1-based.
std::vector<std::int32_t> visible_slots(const SaveFileScene& scene) {
  std::vector<std::int32_t> slots;
  for (const SaveFileWindow& window : scene.slot_windows())
    if (window.visible) slots.push_back(window.slot_index + 1);
  return slots;
}

// Collects the texts drawn in a window in the order they were drawn, so comparisons check the
// order of the labels as well as their wording.
std::vector<std::string> run_texts(const Window& window) {
  std::vector<std::string> texts;
  for (const GlyphRun& run : window.glyph_runs) texts.push_back(run.text);
  return texts;
}

TEST(SaveFileScene, FactoryMakesBothModesWithTheirHelpTexts) {
  struct Case {
    runtime::SceneRequest request;
    SceneType type;
    const char* help;
  };
  const Case cases[] = {{requests::Save{}, SceneType::Save, "Select a slot to save."},
                        {requests::Load{}, SceneType::Load, "Select a file to load."}};
  for (const auto& c : cases) {
    auto scene = create_scene(c.request);
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(scene->scene_type(), c.type);
    EXPECT_TRUE(scene->is_menu_scene());
    const auto& save_file = dynamic_cast<const SaveFileScene&>(*scene);
    EXPECT_EQ(save_file.help_text(), c.help);
    // Constructing the scene only settles its mode and default help text. The slot windows come
    // with start(), which needs a game.
    EXPECT_TRUE(save_file.slot_windows().empty());
  }
}

TEST(SaveFileScene, AGameTermReplacesTheHelpTextUnlessEmpty) {
  for (const char* term : {"", "Where to?"}) {
    ScreenGame screen;
    screen.game().database.terms.save_game_message = term;
    const SaveFileScene scene = started(screen, SaveFileMode::Save);
    // An empty term counts as not set, so the built-in text is used. The help window must draw the
    // same string that help_text() returns.
    const std::string expected = *term ? term : "Select a slot to save.";
    EXPECT_EQ(scene.help_text(), expected);
    ASSERT_TRUE(scene.help_window().has_value());
    EXPECT_EQ(run_texts(*scene.help_window()), std::vector<std::string>{expected});
  }
}

TEST(SaveFileScene, WithoutSavesTheCursorIsOnSlotOne) {
  ScreenGame screen;
  screen.game().database.terms.file = "File";
  const SaveFileScene scene = started(screen, SaveFileMode::Load);
  // The list always has a window for each of the fifteen slots, with or without a file; scrolling
  // only changes which three are visible.
  ASSERT_EQ(scene.slot_windows().size(), 15u);
  EXPECT_EQ(scene.index(), 0);
  EXPECT_EQ(scene.top(), 0);
  EXPECT_EQ(visible_slots(scene), (std::vector<std::int32_t>{1, 2, 3}));
  EXPECT_EQ(run_texts(scene.slot_windows()[0]), std::vector<std::string>{"File 01"});
  EXPECT_EQ(run_texts(scene.slot_windows()[14]), std::vector<std::string>{"File 15"});
  for (const SaveFileWindow& window : scene.slot_windows()) EXPECT_FALSE(window.has_save);
  // Every label in colour 3.
  for (const SaveFileWindow& window : scene.slot_windows()) {
    // Colour cannot be read from the text runs, so a reference window of the same size draws the
    // expected label in colour 3, and the pixels of both are compared.
    Window grey = Window::with_system_graphic(screen.game(), 0, 0, 320, 64);
    grey.draw_text(screen.game(), 4, 2, 3, fmt::format("File {:02}", window.slot_index + 1));
    ASSERT_TRUE(window.contents && grey.contents);
    EXPECT_TRUE(std::ranges::equal(window.contents->pixels(), grey.contents->pixels())) << window.slot_index;
  }
  EXPECT_EQ(scene.slot_windows()[0].cursor_rect, (gfx::PixelRect{0, 0, 56, 16}));
  EXPECT_TRUE(scene.slot_windows()[0].active);
  // Only the window under the cursor has a cursor rectangle and is active; the others keep an
  // empty one.
  EXPECT_EQ(scene.slot_windows()[1].cursor_rect, (gfx::PixelRect{}));
  EXPECT_FALSE(scene.slot_windows()[1].active);
}

TEST(SaveFileScene, TheFrameIsClearedWithTheBackgroundColourOfTheGamesSystemGraphic) {
  // A System graphic all blue, the background cell at (0, 32) too.
  constexpr gfx::Pixel kSkinBackground = 0xFF804020;
  ScreenGame screen({{"System/skin.png", test::flat_png(160, 80, kSkinBackground)}});
  screen.game().database.system.system_name = "skin";
  // Before any window is built the game still clears with opaque black, so the change checked
  // below must come from starting the scene.
  ASSERT_EQ(screen.game().graphics.background_colour, 0xFF000000u);
  const SaveFileScene shown = started(screen, SaveFileMode::Save);
  EXPECT_EQ(screen.game().graphics.background_colour, kSkinBackground);
  EXPECT_EQ(screen.game().graphics.current_system_graphic, "skin");

  // The colour stays with the game: a screen that clears before it has
  // built a window of its own clears with it too.
  SaveFileScene unstarted(SaveFileMode::Load);
  const auto frame = gfx::Bitmap::create(640, 480, false);
  unstarted.draw(screen.game(), *frame);
  EXPECT_TRUE(std::ranges::all_of(frame->pixels(), [&](gfx::Pixel p) { return p == kSkinBackground; }));
}

TEST(SaveFileScene, TheCursorStartsOnTheNewestSaveShownLowest) {
  struct Case {
    const char* what;
    std::vector<std::pair<const char*, double>> saves;
    std::int32_t index;
    std::vector<std::int32_t> visible;
  };
  // The index is 0-based and the visible slots are 1-based: slot 9 gives index 8, in the bottom
  // row below slots 7 and 8. Slot 2 cannot be in the bottom row, as nothing comes before slot 1,
  // so the list stays at the top.
  const Case cases[] = {
      {"newest in slot 9", {{"Save02.lsd", 100.0}, {"Save09.lsd", 300.0}, {"Save12.lsd", 200.0}}, 8, {7, 8, 9}},
      {"equal times: the lower slot", {{"Save05.lsd", 100.0}, {"Save11.lsd", 100.0}}, 4, {3, 4, 5}},
      {"newest in slot 2", {{"Save02.lsd", 100.0}}, 1, {1, 2, 3}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ScreenGame::Files saves;
    // The times are written into the save title, and it is these that decide the newest save, not
    // the order of the files in the list.
    for (const auto& [name, time] : c.saves) saves.emplace_back(name, save_file("Alex", time));
    ScreenGame screen({}, saves);
    const SaveFileScene scene = started(screen, SaveFileMode::Load);
    EXPECT_EQ(scene.index(), c.index);
    EXPECT_EQ(visible_slots(scene), c.visible);
  }
}

TEST(SaveFileScene, ASlotShowsItsSaveOrThatItIsCorrupted) {
  // Slot 2 holds bytes that are no save at all, next to a proper save in slot 1, to show that one
  // unreadable file does not keep the other from being listed.
  ScreenGame screen({}, {{"Save01.lsd", save_file("Alex", 100.0)}, {"Save02.lsd", "damaged"}});
  screen.game().database.terms.file = "File";
  screen.game().database.terms.lvl_short = "Lv";
  screen.game().database.terms.hp_short = "HP";
  const SaveFileScene scene = started(screen, SaveFileMode::Load);
  const SaveFileWindow& saved = scene.slot_windows()[0];
  EXPECT_TRUE(saved.has_save);
  EXPECT_FALSE(saved.corrupted);
  EXPECT_EQ(run_texts(saved), (std::vector<std::string>{"File 01", "Alex", "Lv", "7", "HP", "123"}));
  const SaveFileWindow& damaged = scene.slot_windows()[1];
  // A file that exists but cannot be read still counts as a save. The two flags together tell it
  // apart from an empty slot, which has neither.
  EXPECT_TRUE(damaged.has_save);
  EXPECT_TRUE(damaged.corrupted);
  EXPECT_EQ(run_texts(damaged), (std::vector<std::string>{"File 02", "Savegame corrupted"}));
}

TEST(SaveFileScene, TheCursorWrapsPagesAndScrollsTheRows) {
  struct Case {
    const char* what;
    std::int32_t from;
    InputButton key;
    bool held;
    std::int32_t to;
    std::vector<std::int32_t> visible;
    bool sound;
  };
  // Positions are 0-based. Single steps wrap at both ends, held or not, but paging moves by three
  // and stops at the ends: PAGE_UP goes from 4 to 1, and from 1 to 0 rather than -2. PAGE_DOWN on
  // the last slot moves nothing and so makes no sound.
  const Case cases[] = {
      {"UP on slot 1 wraps", 0, InputButton::UP, false, 14, {13, 14, 15}, true},
      {"DOWN on slot 15 wraps", 14, InputButton::DOWN, false, 0, {1, 2, 3}, true},
      {"held DOWN wraps too", 14, InputButton::DOWN, true, 0, {1, 2, 3}, true},
      {"held DOWN moves", 2, InputButton::DOWN, true, 3, {2, 3, 4}, true},
      {"PAGE_DOWN from 14", 13, InputButton::PAGE_DOWN, false, 14, {13, 14, 15}, true},
      {"PAGE_DOWN from 15 stays", 14, InputButton::PAGE_DOWN, false, 14, {13, 14, 15}, false},
      {"PAGE_UP from 5", 4, InputButton::PAGE_UP, false, 1, {2, 3, 4}, true},
      {"PAGE_UP from 2", 1, InputButton::PAGE_UP, false, 0, {1, 2, 3}, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ScreenGame screen;
    SaveFileScene scene = started(screen, SaveFileMode::Save);
    // Walk to the start by single steps.
    const InputButton towards = c.from > 7 ? InputButton::UP : InputButton::DOWN;
    // The shorter way is taken. UP from index 0 wraps to 14, so reaching 13 takes 15 - 13 = 2
    // steps, while index 4 takes four steps DOWN. The way also settles how far the list is
    // scrolled before the tested key: four steps DOWN leave slots 3 to 5 showing.
    const int steps = c.from > 7 ? 15 - c.from : c.from;
    for (int i = 0; i < steps; ++i) {
      screen.press({towards});
      // Moves only the cursor, without the rest of update(), so the walk cannot decide or cancel
      // anything.
      scene.move_cursor(screen.game());
    }
    ASSERT_EQ(scene.index(), c.from);
    // Drops the sounds of the walk, so the list compared below belongs to the tested key alone.
    screen.take_sounds();
    if (c.held) {
      screen.hold(c.key);
    } else {
      screen.press({c.key});
    }
    EXPECT_TRUE(std::holds_alternative<actions::None>(scene.update(screen.game())));
    EXPECT_EQ(scene.index(), c.to);
    EXPECT_EQ(visible_slots(scene), c.visible);
    EXPECT_EQ(screen.take_sounds(), c.sound ? std::vector<std::string>{"cursor"} : std::vector<std::string>{});
    const SaveFileWindow& current = scene.slot_windows()[static_cast<std::size_t>(c.to)];
    // Rows are 64 pixels high and start at y = 40. The first visible slot is 1-based, hence the +
    // 1: index 14 with slot 13 on top is row 14 - 13 + 1 = 2, at y = 168.
    EXPECT_EQ(current.y, 40 + 64 * (c.to - visible_slots(scene).front() + 1));
    EXPECT_TRUE(current.active);
  }
}

TEST(SaveFileScene, CancelClosesWithTheCancelSound) {
  for (const SaveFileMode mode : {SaveFileMode::Save, SaveFileMode::Load}) {
    ScreenGame screen;
    SaveFileScene scene = started(screen, mode);
    screen.press({InputButton::CANCEL});
    EXPECT_TRUE(std::holds_alternative<actions::Pop>(scene.update(screen.game())));
    EXPECT_EQ(screen.take_sounds(), std::vector<std::string>{"cancel"});
  }
}

TEST(SaveFileScene, LoadingAnEmptyOrCorruptedSlotSoundsTheBuzzerOnly) {
  ScreenGame screen({}, {{"Save02.lsd", "damaged"}});
  SaveFileScene scene = started(screen, SaveFileMode::Load);
  // Gold serves as the sign that no game was loaded: it must be the same after each refused slot.
  const std::int32_t gold = screen.game().party.gold;
  // Slot 1 is empty and slot 2 is damaged. The DOWN press at the end of the first round moves the
  // cursor on to the damaged one, and the check of the index makes sure of it.
  for (const std::int32_t slot : {0, 1}) {
    SCOPED_TRACE(slot + 1);
    ASSERT_EQ(scene.index(), slot);
    screen.take_sounds();
    screen.press({InputButton::DECISION});
    EXPECT_TRUE(std::holds_alternative<actions::None>(scene.update(screen.game())));
    EXPECT_EQ(screen.take_sounds(), std::vector<std::string>{"buzzer"});
    EXPECT_EQ(screen.game().party.gold, gold);
    screen.press({InputButton::DOWN});
    scene.update(screen.game());
  }
}

TEST(SaveFileScene, LoadingASaveReplacesTheGameAndTheScreenByTheMap) {
  ScreenGame screen;
  // A save of this game with other gold.
  screen.game().party.gold = 4321;
  ASSERT_TRUE(write_save_slot(screen.game().record(), 4));
  // The running game is changed after saving, so finding 4321 again later can only come from the
  // file.
  screen.game().party.gold = 5;
  SaveFileScene scene = started(screen, SaveFileMode::Load);
  // The save just written to slot 4 is the only one, so the cursor is already on index 3 and
  // DECISION loads it without any move.
  ASSERT_EQ(scene.index(), 3);
  screen.take_sounds();
  screen.press({InputButton::DECISION});
  const SceneAction action = scene.update(screen.game());
  ASSERT_TRUE(std::holds_alternative<actions::Replace>(action));
  // The action carries a request for the next scene. It must be a map request with restore set,
  // which tells a loaded game apart from a plain entry into the map.
  const auto* map = std::get_if<requests::Map>(&std::get<actions::Replace>(action).request);
  ASSERT_NE(map, nullptr);
  EXPECT_TRUE(map->restore);
  EXPECT_EQ(screen.game().party.gold, 4321);
  EXPECT_EQ(screen.take_sounds(), std::vector<std::string>{"decision"});
}

TEST(SaveFileScene, ASavedSlotIsWrittenAndTheScreenCloses) {
  ScreenGame screen({}, {{"Save02.lsd", "old"}});
  SaveFileScene scene = started(screen, SaveFileMode::Save);
  // The damaged slot 2 holds no time: the cursor starts on slot 1.
  ASSERT_EQ(scene.index(), 0);
  screen.press({InputButton::DOWN});
  scene.update(screen.game());
  screen.take_sounds();
  screen.press({InputButton::DECISION});
  EXPECT_TRUE(std::holds_alternative<actions::Pop>(scene.update(screen.game())));
  EXPECT_EQ(screen.take_sounds(), std::vector<std::string>{"decision"});
  // Reads the slot back from the folder. The file held "old" before, which is no save, so a
  // successful read proves that it was replaced.
  const auto read = vfs::read_save_slot(screen.game().file_system, screen.game().encoding, 2);
  ASSERT_TRUE(read.has_value());
  EXPECT_EQ(screen.game().system.save_slot, 2);
}

TEST(SaveFileScene, AFailedSaveSoundsTheBuzzerAndStaysOpenWithTheOldFile) {
  ScreenGame screen;
  const corvalen::test::FailingRename calls;
  screen.save_dir.write("Save03.lsd", "old");
  // The save view is replaced by one over the same folder whose renames fail, so the commit step
  // of a save breaks. This has to happen before the scene starts and after the old file is
  // written, so that the view can list it.
  screen.game().record().file_system.configured_save_view = vfs::FileSystemView::from_filesystem(
      std::make_shared<vfs::NativeFs>(screen.save_dir.path(), std::nullopt, calls));
  SaveFileScene scene = started(screen, SaveFileMode::Save);
  // The damaged slot 3 shows as corrupted; the cursor is on slot 2.
  screen.press({InputButton::DOWN});
  scene.update(screen.game());
  ASSERT_EQ(scene.index(), 1);
  screen.take_sounds();
  screen.press({InputButton::DECISION});
  EXPECT_TRUE(std::holds_alternative<actions::None>(scene.update(screen.game())));
  EXPECT_EQ(screen.take_sounds(), std::vector<std::string>{"buzzer"});
  EXPECT_EQ(scene.index(), 1);
  EXPECT_EQ(visible_slots(scene), (std::vector<std::int32_t>{1, 2, 3}));
  // Slot 2 must still look empty after the failed save: the window may not claim a save that never
  // reached the folder.
  EXPECT_FALSE(scene.slot_windows()[1].has_save);
  EXPECT_TRUE(scene.slot_windows()[2].corrupted);
  // No half-written or temporary file may remain beside the untouched old one.
  EXPECT_EQ(screen.save_dir.names(), std::vector<std::string>{"Save03.lsd"});
  EXPECT_EQ(screen.save_dir.read("Save03.lsd"), "old");
}

}  // namespace
}  // namespace corvalen::scenes
