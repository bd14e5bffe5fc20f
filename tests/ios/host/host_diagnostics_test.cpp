/*
 * These tests check what the host can report about a runtime: text with folder paths replaced by
 * tags, scene names, a diagnostic snapshot, and the copy of the visible text handed out through C
 * buffers. The snapshot tests share one fixture, which makes a runtime without a player; a test
 * that needs game state attaches one, sets fields and then takes a snapshot. Other tests poison a
 * mutex first, to show which values go empty and which survive. The buffer tests fill their
 * outputs beforehand, so that a write and a missing write can be told apart.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "ios/c_api/runtime_call.hpp"
#include "ios/c_api/runtime_fixture.hpp"
#include "ios/host/diagnostics.hpp"
#include "player/scene_stack.hpp"
#include "runtime/state/game_state.hpp"

namespace corvalen::ios::test {
namespace {

// What an exception leaving a section held through the mutex does.
void poison(PoisonableMutex& mutex) {
  try {
    // The guard lives inside the try block, so unwinding destroys it while the exception is still
    // in flight. Declared outside, it would be released normally after the catch.
    auto guard = mutex.lock();
    throw std::runtime_error("failed while held");
  } catch (const std::runtime_error&) {
  }
}

// An omitted cache or RTP folder is absent, which is a different case from one passed as an empty
// string; the tests use both.
RuntimeSettings folders(std::string game, std::string save, std::optional<std::string> cache = std::nullopt,
                        std::optional<std::string> rtp = std::nullopt) {
  RuntimeSettings settings;
  settings.game_root = std::move(game);
  settings.save_root = std::move(save);
  settings.cache_root = std::move(cache);
  settings.rtp_path = std::move(rtp);
  return settings;
}

TEST(RedactPathsTest, ReplacesEachConfiguredFolder) {
  struct Case {
    RuntimeSettings settings;
    std::string text;
    std::string want;
  };
  // A tag replaces exactly the spelling that was found. The configured "/data//games/./g/" ends in
  // a slash, so that slash goes with it and "x" follows the tag directly, while the normalized
  // "/data/games/g" leaves the slash before "Map.lmu" in place.
  const std::vector<Case> cases = {
      {folders("/data/g", "/data/s"), "Failed to read /data/g/Map0001.lmu", "Failed to read <game>/Map0001.lmu"},
      // The game root goes first, so a save root inside it is never seen.
      {folders("/g", "/g/Save"), "cannot write /g/Save/Save01.lsd", "cannot write <game>/Save/Save01.lsd"},
      {folders("/g", "/s", "/c", "/r"), "/s/a /c/b /r/x /g", "<save>/a <cache>/b <rtp>/x <game>"},
      // Absent and empty folders are skipped.
      {folders("/g", "/s", std::nullopt, ""), "/g and /s", "<game> and <save>"},
      {folders("", "/s", ""), "a/b", "a/b"},
      // Doubled or trailing slashes and "." components: the spelling the
      // file system uses is found too.
      {folders("/data//games/./g/", "/s"), "open /data/games/g/Map.lmu and /data//games/./g/x",
       "open <game>/Map.lmu and <game>x"},
      // Invalid UTF-8 in a folder became U+FFFD when it was configured.
      {convert_config(make_config("/a\xFF", "/s")), "at /a\xEF\xBF\xBD/x", "at <game>/x"},
  };
  for (const Case& c : cases) EXPECT_EQ(redact_paths(c.settings, c.text), c.want) << c.text;
}

TEST(RedactPathsTest, CutsAt512BytesOnACharacterBoundary) {
  const RuntimeSettings settings = folders("/g", "/s");
  // A three-byte character in bytes 511 to 513 (counting from 1).
  const std::string text = std::string(510, 'a') + "\xE2\x82\xAC" + std::string(87, 'b');
  // 510 + 3 + 87 bytes make 600. A plain cut at 512 would keep two of the character's three bytes,
  // so the whole character is dropped and 510 bytes remain.
  ASSERT_EQ(text.size(), 600u);
  EXPECT_EQ(redact_paths(settings, text), std::string(510, 'a'));
  EXPECT_EQ(redact_paths(settings, std::string(600, 'x')).size(), 512u);
  // The cut follows the replacement.
  EXPECT_EQ(redact_paths(settings, std::string(510, 'x') + "/g/a"), std::string(510, 'x') + "<g");
}

TEST(SceneNameTest, NamesEveryType) {
  EXPECT_EQ(scene_name(0), "Null");
  EXPECT_EQ(scene_name(9), "File");
  EXPECT_EQ(scene_name(13), "Battle");
  EXPECT_EQ(scene_name(23), "LanguageMenu");
  EXPECT_EQ(scene_name(24), "Import");
  // 24 is the last number with a name here; one past it gives a fixed text instead of failing.
  EXPECT_EQ(scene_name(25), "Unknown");
}

class DiagnosticSnapshotTest : public RuntimeTest {
 protected:
  HostRuntime& runtime() { return runtime_of(*handle); }
  // Needs a player, so a test calls attach_player before using this.
  runtime::GameState& game() { return runtime().player()->game(); }

  HandlePtr handle = create(make_config(game_root.c_str(), save_root.c_str()));
};

TEST_F(DiagnosticSnapshotTest, NotStarted) {
  // Two of these three names count as saves: the number may lack its leading zero, and notes.txt
  // is passed over.
  folder.write("save/Save01.lsd", "x");
  folder.write("save/Save2.lsd", "x");
  folder.write("save/notes.txt", "x");
  // The save files are counted when the runtime is made.
  handle = create(make_config(game_root.c_str(), save_root.c_str()));
  runtime().display().set_fast_forward_mode(1);
  // Both records go straight into the ring. Each raises its own counter, and last_error takes the
  // error's text, not the warning's.
  log_to_host(runtime().log_ring(), nullptr, nullptr, lcf::LogLevel::Warning, "careful");
  log_to_host(runtime().log_ring(), nullptr, nullptr, lcf::LogLevel::Error, "from the ring");

  DiagnosticSnapshot snapshot = runtime().diagnostic_snapshot();
  EXPECT_EQ(snapshot.engine, "corvalen");
  EXPECT_EQ(snapshot.engine_kind, "unknown");
  EXPECT_EQ(snapshot.scene_name, "");
  EXPECT_EQ(snapshot.encoding, "");
  EXPECT_TRUE(snapshot.fast_forward_active);
  EXPECT_EQ(snapshot.last_error, "from the ring");
  EXPECT_EQ(snapshot.warnings, 1u);
  EXPECT_EQ(snapshot.errors, 1u);
  EXPECT_EQ(snapshot.save_files, 2u);
  // The frame has its size before any game is started.
  EXPECT_EQ(snapshot.frame_width, 320);
  EXPECT_EQ(snapshot.frame_height, 240);
  EXPECT_EQ(snapshot.fast_forward_speed, 3);
  EXPECT_FALSE(snapshot.message_active);

  // An error set on the runtime itself goes before the one found in the ring.
  runtime().set_error("the runtime's own");
  runtime().display().set_fast_forward_mode(0);
  snapshot = runtime().diagnostic_snapshot();
  EXPECT_EQ(snapshot.last_error, "the runtime's own");
  EXPECT_FALSE(snapshot.fast_forward_active);
}

TEST_F(DiagnosticSnapshotTest, StartedGame) {
  attach_player(*handle);
  game().engine_flags = 1;
  game().map.player.map_id = 7;
  game().map.player.position_x = 3;
  game().map.player.position_y = 4;
  game().party.party = {1, 2};
  game().system.save_count = 5;
  game().frame_count = 99;
  // This test sets no fast-forward mode on the display; the game clock running at speed 2 is what
  // should make the snapshot report fast forward.
  game().clock.speed = 2.0f;
  game().message.active = true;

  const DiagnosticSnapshot snapshot = runtime().diagnostic_snapshot();
  EXPECT_EQ(snapshot.engine_kind, "2000");
  EXPECT_EQ(snapshot.scene_name, "Map");
  EXPECT_EQ(snapshot.encoding, game().encoding);
  EXPECT_EQ(snapshot.map_id, 7);
  EXPECT_EQ(snapshot.player_x, 3);
  EXPECT_EQ(snapshot.player_y, 4);
  EXPECT_EQ(snapshot.party_size, 2);
  EXPECT_EQ(snapshot.save_count, 5);
  EXPECT_EQ(snapshot.game_frames, 99u);
  EXPECT_TRUE(snapshot.fast_forward_active);
  EXPECT_TRUE(snapshot.message_active);
  EXPECT_FALSE(snapshot.rtp_mounted);

  struct Kind {
    std::int32_t flags;
    const char* want;
  };
  // The flags are read as bits: 3 holds both 1 and 2, and the 2 decides, giving "2003". With
  // neither bit set the kind is "unknown", the same text as without a player.
  for (const Kind kind : {Kind{2, "2003"}, Kind{3, "2003"}, Kind{1, "2000"}, Kind{0, "unknown"}}) {
    game().engine_flags = kind.flags;
    EXPECT_EQ(runtime().diagnostic_snapshot().engine_kind, kind.want) << kind.flags;
  }

  // A player with an empty scene stack reports "Null", whereas a runtime without a player reports
  // an empty name.
  runtime().player()->scenes() = player::SceneStack{};
  EXPECT_EQ(runtime().diagnostic_snapshot().scene_name, "Null");
}

TEST_F(DiagnosticSnapshotTest, MusicNameFallsBackToTheHostAudio) {
  attach_player(*handle);
  // "(OFF)" stands for no music, so the snapshot takes the name the host audio last noted.
  game().system.current_music.name = "(OFF)";
  runtime().audio().set_last_music_name("Town");
  runtime().audio().set_current_music_type("midi");
  DiagnosticSnapshot snapshot = runtime().diagnostic_snapshot();
  EXPECT_EQ(snapshot.music_name, "Town");
  EXPECT_EQ(snapshot.music_type, "midi");

  // With no name on either side the result is empty; "(OFF)" itself is not passed on.
  runtime().audio().set_last_music_name("");
  EXPECT_EQ(runtime().diagnostic_snapshot().music_name, "");
  game().system.current_music.name = "Field";
  EXPECT_EQ(runtime().diagnostic_snapshot().music_name, "Field");
}

TEST_F(DiagnosticSnapshotTest, PoisonedLocksGiveEmptyValues) {
  attach_player(*handle);
  game().system.current_music.name = "";
  runtime().audio().set_last_music_name("Town");
  // Without this warning a count of 0 would prove nothing; with it, 0 shows that the poisoned ring
  // was not read.
  runtime().warn("careful");
  poison(runtime().log_ring().mutex);
  // The exception leaves with_mixer while the mixer is held, which poisons that lock and still
  // reaches the caller.
  EXPECT_THROW(runtime().audio().with_mixer([](audio::Mixer&) { throw std::runtime_error("mix failed"); }),
               std::runtime_error);

  const DiagnosticSnapshot snapshot = runtime().diagnostic_snapshot();
  EXPECT_EQ(snapshot.warnings, 0u);
  EXPECT_EQ(snapshot.last_error, "");
  EXPECT_EQ(snapshot.music_name, "Town") << "the music texts keep a mutex of their own";
  EXPECT_EQ(snapshot.active_sound_effects, 0u);
  EXPECT_EQ(snapshot.scene_name, "Map");
}

// A visible text as the tick leaves it.
void show(HostRuntime& runtime, std::string source, std::string text) {
  // Each call takes the next serial, also when both texts are empty.
  runtime.text().record_visible_text(std::nullopt, VisibleText{std::move(source), std::move(text)});
}

TEST_F(DiagnosticSnapshotTest, VisibleTextCopies) {
  std::uint64_t serial = 77;
  char source[8];
  char text[8];
  // The fill and the serial of 77 make it visible that a call with nothing shown still writes:
  // serial 0 and two empty strings.
  std::memset(source, 'x', sizeof source);
  std::memset(text, 'x', sizeof text);
  // Nothing shown yet: empty texts.
  EXPECT_EQ(get_visible_text(handle.get(), &serial, source, sizeof source, text, sizeof text), 0);
  EXPECT_EQ(serial, 0u);
  EXPECT_STREQ(source, "");
  EXPECT_STREQ(text, "");

  show(runtime(), "Face\xE2\x82\xAC", "\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E and more");
  // A capacity of 4 leaves three bytes before the terminator: "Fac" from the source, and exactly
  // one three-byte character from the text. A shortened copy still returns 1.
  EXPECT_EQ(get_visible_text(handle.get(), &serial, source, 4, text, 4), 1);
  EXPECT_EQ(serial, 1u);
  EXPECT_STREQ(source, "Fac");
  EXPECT_STREQ(text, "\xE6\x97\xA5");
  // Serial 2 with an empty text: nothing shown.
  show(runtime(), "", "");
  EXPECT_EQ(get_visible_text(handle.get(), &serial, source, sizeof source, text, sizeof text), 0);
  EXPECT_EQ(serial, 2u);
  EXPECT_STREQ(source, "");
  EXPECT_STREQ(text, "");
  // NUL bytes come out as spaces.
  show(runtime(), "", std::string("a\0b", 3));
  // The serial and the source may be left out with null pointers. The result is 1 because the text
  // is not empty, although the source is.
  EXPECT_EQ(get_visible_text(handle.get(), nullptr, nullptr, 0, text, sizeof text), 1);
  EXPECT_STREQ(text, "a b");
  EXPECT_EQ(get_visible_text(nullptr, &serial, source, sizeof source, text, sizeof text), -1);
}

TEST_F(DiagnosticSnapshotTest, VisibleTextCapacities) {
  const std::string shown = "Hello \xE2\x9C\x93";  // ends in a three-byte character
  show(runtime(), shown, shown);
  struct Case {
    std::size_t capacity;
    std::string want;
  };
  // The text has 9 bytes, 6 plus the three-byte character. Capacity 9 leaves only 8 before the
  // terminator, so the character is dropped whole; capacity 10 is the first that holds everything.
  const std::size_t length = shown.size();
  const std::vector<Case> cases = {
      {0, ""}, {1, ""}, {length - 1, "Hello "}, {length, "Hello "}, {length + 1, shown}};
  for (const Case& c : cases) {
    // Exact-size heap buffers: a write past the end is an ASan failure.
    auto source = std::make_unique<char[]>(c.capacity);
    auto text = std::make_unique<char[]>(c.capacity);
    EXPECT_EQ(get_visible_text(handle.get(), nullptr, source.get(), c.capacity, text.get(), c.capacity), 1);
    // With no room even for a terminator there is no string to read back.
    if (c.capacity == 0) continue;
    EXPECT_EQ(std::string(source.get()), c.want) << c.capacity;
    EXPECT_EQ(std::string(text.get()), c.want) << c.capacity;
  }
  // A null buffer is skipped even when its capacity is not 0.
  EXPECT_EQ(get_visible_text(handle.get(), nullptr, nullptr, 16, nullptr, 16), 1);
}

TEST_F(DiagnosticSnapshotTest, PoisonedRuntimeMutexWritesNothing) {
  show(runtime(), "face", "text");
  poison(handle->mutex);
  std::uint64_t serial = 77;
  char source[8] = "keep";
  char text[8] = "keep";
  // A failed call leaves all three outputs as they were, unlike the result 0, which clears both
  // texts and writes the serial.
  EXPECT_EQ(get_visible_text(handle.get(), &serial, source, sizeof source, text, sizeof text), -1);
  EXPECT_EQ(serial, 77u);
  EXPECT_STREQ(source, "keep");
  EXPECT_STREQ(text, "keep");
}

}  // namespace
}  // namespace corvalen::ios::test
