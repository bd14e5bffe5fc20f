// The set-option slot: each key's parser and the runtime setting it
// reaches, refused values and keys changing nothing.
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "ios/session/session_fixture.hpp"

namespace corvalen::ios::test {
namespace {

// Every setting the options reach, in one line.
std::string describe(PluginSession& session) {
  HostRuntime& r = runtime_of(*session.runtime);
  // Most values are followed by a space, which lets a case look for "music 1 " without matching
  // "music 100 ". Unset sizes print as 0 and an unset font path as a dash.
  return fmt::format(
      "music {} sound {} fps {} speed {} test {} size {}x{} mute {}/{} tracking {} scale {} custom {} policy {}",
      r.settings().music_volume, r.settings().sound_volume, r.display().fps_display(), r.display().fast_forward_speed(),
      r.settings().test_play, r.extras().resolution_width.value_or(0), r.extras().resolution_height.value_or(0),
      session.output_mute.load(), r.audio().muted(), r.text().text_layout_tracking(), r.fonts().text_scale,
      r.fonts().custom_path.value_or("-"), r.fonts().custom_policy);
}

// The length of the session's text-layout document; 0 without content.
std::int32_t layout_length(PluginSession& session) {
  // No buffer and a size of 0 ask for the length alone.
  return runtime_of(*session.runtime).text().text_layout().write_json(nullptr, nullptr, 0);
}

struct OptionCase {
  const char* key;
  const char* value;
  // 0 when the option is accepted, -1 when it is refused. Accepted does not imply a change:
  // master_volume answers 0 and leaves the description as it was.
  std::int32_t result;
  // Part of the description afterwards; empty: nothing changed.
  std::string changed;
};

class SessionOptionTest : public SessionTest {
 protected:
  // Each case gets its own session, so a setting left by one cannot hide a failure in the next.
  // The description is taken before and after the call, which also exposes a refused value that
  // was partly applied.
  void expect_option(const OptionCase& c) {
    SessionPtr session = demo_session();
    ASSERT_NE(session, nullptr);
    const std::string before = describe(*session);
    // Null keys and values are legal cases, so they are replaced before formatting.
    const std::string label = fmt::format("{}={}", c.key ? c.key : "(null)", c.value ? c.value : "(null)");
    EXPECT_EQ(set_session_option(session.get(), c.key, c.value), c.result) << label;
    const std::string after = describe(*session);
    if (c.changed.empty()) {
      EXPECT_EQ(after, before) << label;
    } else {
      EXPECT_NE(after.find(c.changed), std::string::npos) << label << ": " << after;
    }
  }
};

TEST_F(SessionOptionTest, KeysReachTheirSettings) {
  // A volume with a decimal point is a fraction, so "1.0" means 100 while "1" means 1. Volumes and
  // speeds outside their range are clamped: 150 becomes 100, a speed of +12 becomes 10 and -1
  // becomes 2. Spaces around a value and its letter case do not matter. mute_audio must reach both
  // the session's flag and the runtime's audio.
  const std::vector<OptionCase> cases = {
      {"music_volume", "1", 0, "music 1 "},
      {"music_volume", "1.0", 0, "music 100 "},
      {"music_volume", "0.5", 0, "music 50 "},
      {"music_volume", "150", 0, "music 100 "},
      {"music_volume", "-3", 0, "music 0 "},
      {"corvalen.music_volume", " 0.5 ", 0, "music 50 "},
      {"sound_volume", "40", 0, "sound 40 "},
      {"corvalen.sound_volume", "0", 0, "sound 0 "},
      {"show_fps", "overlay", 0, "fps 2 "},
      {"corvalen.show_fps", " On ", 0, "fps 1 "},
      {"show_fps", "false", 0, "fps 0 "},
      {"fast_forward_speed", "4x", 0, "speed 4 "},
      {"corvalen.ff_speed", "+12", 0, "speed 10 "},
      {"fast_forward_speed", "-1", 0, "speed 2 "},
      {"test_play", "yes", 0, "test true "},
      {"corvalen.test_play", "TRUE", 0, "test true "},
      {"resolution", " 400 X 300 ", 0, "size 400x300 "},
      {"corvalen.resolution", "ULTRAWIDE", 0, "size 560x240 "},
      {"resolution", "1", 0, "size 416x240 "},
      {"mute_audio", "on", 0, "mute true/true "},
      {"text_layout_tracking", "1", 0, "tracking true "},
      {"text_scale", " 1.5 ", 0, "scale 1.5 "},
      {"custom_font_path", "", 0, "custom -"},
      {"custom_font_path", nullptr, 0, "custom -"},
      {"custom_font_policy", " force ", 0, "policy force_all"},
      {"master_volume", "0", 0, ""},
      {"master_volume", nullptr, 0, ""},
      {"font_path", "/nonexistent/font.ttf", 0, ""},
      {"translation_font_path", "", 0, ""},
  };
  for (const OptionCase& c : cases) expect_option(c);
}

TEST_F(SessionOptionTest, RefusedValuesAndKeysChangeNothing) {
  // Keys, unlike values, are case-sensitive, and the corvalen. prefix works for some keys but not
  // for master_volume or mute_audio. Resolutions out of range are refused rather than clamped, as
  // 15 and 4097 show. A missing custom font file is refused, whereas font_path in the table above
  // accepts one without effect.
  const std::vector<OptionCase> cases = {
      {"music_volume", "loud", -1, ""},
      {"music_volume", nullptr, -1, ""},
      {"Music_Volume", "50", -1, ""},
      {"corvalen.master_volume", "50", -1, ""},
      {"corvalen.mute_audio", "1", -1, ""},
      {"show_fps", "yes", -1, ""},
      {"show_fps", "3", -1, ""},
      {"test_play", "maybe", -1, ""},
      {"fast_forward_speed", "x", -1, ""},
      {"fast_forward_speed", "99999999999", -1, ""},
      {"resolution", "15x240", -1, ""},
      {"resolution", "4097x240", -1, ""},
      {"resolution", "320", -1, ""},
      {"resolution", "-320x240", -1, ""},
      {"mute_audio", "", -1, ""},
      {"text_layout_tracking", "sometimes", -1, ""},
      {"text_scale", "big", -1, ""},
      {"text_scale", "nan", -1, ""},
      {"text_scale", "0", -1, ""},
      {"custom_font_path", "/nonexistent/font.ttf", -1, ""},
      {"custom_font_policy", "bogus", -1, ""},
      {"no_such_key", "1", -1, ""},
      {"", "1", -1, ""},
      {nullptr, "1", -1, ""},
  };
  for (const OptionCase& c : cases) expect_option(c);
  EXPECT_EQ(set_session_option(nullptr, "mute_audio", "1"), -1);
}

TEST_F(SessionOptionTest, FontFilesGoToTheirSlots) {
  const std::string font = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
  // The check needs a real font file, so it is skipped on machines without this one.
  if (!std::filesystem::exists(font)) GTEST_SKIP() << "fonts-dejavu-core is not installed";
  SessionPtr session = demo_session();
  ASSERT_NE(session, nullptr);
  HostFonts& fonts = runtime_of(*session->runtime).fonts();
  EXPECT_EQ(set_session_option(session.get(), "font_path", font.c_str()), 0);
  EXPECT_EQ(fonts.slot_paths[0], font);
  // The spaces are trimmed before the path is used, so the stored path equals the bare one.
  EXPECT_EQ(set_session_option(session.get(), "custom_font_path", (" " + font + " ").c_str()), 0);
  EXPECT_EQ(fonts.custom_path, font);
  // A blank value is a request to remove the custom font, not a bad path.
  EXPECT_EQ(set_session_option(session.get(), "custom_font_path", " "), 0);
  EXPECT_EQ(fonts.custom_path, std::nullopt);
}

TEST_F(SessionOptionTest, TrackingAtCreationAndOffAgain) {
  // Either key turns tracking on, but text_layout_tracking wins when both are given, as the third
  // case shows. A value that cannot be read leaves tracking off and does not stop the session from
  // being created.
  const struct {
    const char* options;
    bool tracking;
  } cases[] = {
      {R"({"startup_logos":0,"text_layout_tracking":"on"})", true},
      {R"({"startup_logos":0,"in_game_text_selection":1})", true},
      {R"({"startup_logos":0,"text_layout_tracking":false,"in_game_text_selection":true})", false},
      {R"({"startup_logos":0,"text_layout_tracking":"sometimes"})", false},
  };
  for (const auto& c : cases) {
    SessionPtr session = demo_session(c.options);
    ASSERT_NE(session, nullptr) << c.options;
    EXPECT_EQ(runtime_of(*session->runtime).text().text_layout_tracking(), c.tracking) << c.options;
  }

  SessionPtr session = demo_session(R"({"startup_logos":0,"text_layout_tracking":true})");
  ASSERT_EQ(start_session(session.get()), 0);
  // Half a second of play gives the game time to lay out some text; without it the length would
  // prove nothing when it drops to 0 below.
  for (int i = 0; i < 30; ++i) tick_session(session.get(), 1.0 / 60.0);
  EXPECT_GT(layout_length(*session), 0);
  EXPECT_EQ(set_session_option(session.get(), "text_layout_tracking", "off"), 0);
  HostRuntime& runtime = runtime_of(*session->runtime);
  EXPECT_FALSE(runtime.text().text_layout_tracking());
  // Turning tracking off also discards the document already collected, so a host cannot go on
  // reading old text.
  EXPECT_EQ(layout_length(*session), 0);
}

}  // namespace
}  // namespace corvalen::ios::test
