// The host's fonts: the custom font over the fill-in font slots, its
// policy, the text scale, their failures, and the demo's title drawn with
// them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <functional>
#include <limits>
#include <string>
#include <variant>
#include <vector>

#include "gfx/context/graphics_context.hpp"
#include "ios/c_api/runtime_fixture.hpp"
#include "lcf/limits.hpp"
#include "runtime/state/game_parts.hpp"
#include "support/base/golden.hpp"
#include "support/base/test_paths.hpp"

namespace corvalen::ios::test {
namespace {

// The tests that use these two files need the DejaVu fonts installed at these paths.
const std::string kSans = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
const std::string kSerif = "/usr/share/fonts/truetype/dejavu/DejaVuSerif.ttf";

// Reads the error text kept for the C functions, not the one a runtime keeps for itself; some
// failures are reported only here. The result is a copy, so later calls do not change it.
std::string last_error() { return qmcorvalen_last_error(nullptr); }

// Gives null both for a missing font and for one of another kind. The pointer leads into the font,
// so it is good only while something still holds that font.
const gfx::Font::TrueType* truetype(const gfx::SharedFont& font) {
  return font ? std::get_if<gfx::Font::TrueType>(&font->kind()) : nullptr;
}

bool is_builtin(const gfx::SharedFont& font) {
  return font && std::holds_alternative<gfx::Font::Builtin>(font->kind());
}

class FontsTest : public RuntimeTest {
 protected:
  // The file exists but cannot be parsed, so it passes the check for existence and fails only when
  // a font is built from it.
  void SetUp() override { folder.write("notes.ttf", "not a font at all"); }

  // A runtime whose player runs a scene of the test's own.
  HandlePtr running() {
    HandlePtr handle = create(make_config("g", "s"));
    attach_player(*handle);
    return handle;
  }
  // GameParts is a temporary here, so the reference returned must lead to state that the game
  // itself owns. The tests call this again after each change to see the current fonts.
  static gfx::GraphicsContext& graphics(RuntimeHandle& handle) {
    return runtime::GameParts(runtime_of(handle).player()->game()).graphics;
  }
  static runtime::PlayerConfig& player_settings(RuntimeHandle& handle) {
    return runtime::GameParts(runtime_of(handle).player()->game()).user_config.player;
  }

  std::string not_a_font = folder / "notes.ttf";
};

TEST_F(FontsTest, EveryFunctionNamesItselfOnANullOrPoisonedRuntime) {
  struct Case {
    const char* name;
    std::function<std::int32_t(RuntimeHandle*)> call;
  };
  // The other arguments are valid, so the handle is the only reason for a call to fail.
  const std::vector<Case> cases = {
      {"qmcorvalen_add_font", [&](RuntimeHandle* h) { return qmcorvalen_add_font(h, kSans.c_str(), 0); }},
      {"qmcorvalen_set_custom_font", [&](RuntimeHandle* h) { return qmcorvalen_set_custom_font(h, kSans.c_str()); }},
      {"qmcorvalen_set_custom_font_policy", [](RuntimeHandle* h) { return qmcorvalen_set_custom_font_policy(h, "force"); }},
      {"qmcorvalen_set_text_scale", [](RuntimeHandle* h) { return qmcorvalen_set_text_scale(h, 1.5f); }},
  };
  HandlePtr poisoned = running();
  // The hook throws inside a tick, while the runtime's mutex is held. The tick returns -1 and the
  // mutex stays poisoned for the calls below.
  runtime_of(*poisoned).set_step_hook([] { throw std::runtime_error("step failed"); });
  ASSERT_EQ(qmcorvalen_tick(poisoned.get(), 1.0 / 60), -1);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.call(nullptr), -1);
    EXPECT_EQ(last_error(), std::string(c.name) + ": runtime is NULL");
    EXPECT_EQ(c.call(poisoned.get()), -1);
    EXPECT_EQ(last_error(), std::string(c.name) + ": runtime mutex poisoned");
  }
}

TEST_F(FontsTest, TextScaleSetsTheFontsPixelSize) {
  struct Case {
    float scale;
    std::int32_t result;
    std::uint32_t size;
    const char* error;
  };
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float infinity = std::numeric_limits<float>::infinity();
  // The size is 12 times the scale, with the scale kept between 0.5 and 2: 1.25 gives 15, 0.1 is
  // raised to 0.5 and gives 6, 3 is lowered to 2 and gives 24. Zero, negative and non-finite
  // scales are refused, not clamped.
  const Case cases[] = {
      {0.5f, 0, 6, ""},
      {1.25f, 0, 15, ""},
      {0.625f, 0, 8, ""},  // 7.5 rounds away from zero
      {0.1f, 0, 6, ""},
      {3.0f, 0, 24, ""},
      {0.0f, -1, 12, "Invalid text scale: 0"},
      {-1.0f, -1, 12, "Invalid text scale: -1"},
      {nan, -1, 12, "Invalid text scale: nan"},
      {infinity, -1, 12, "Invalid text scale: inf"},
  };
  HandlePtr handle = running();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.scale);
    // Going back to 1 before each case means a refused scale must show size 12, not what the case
    // before it left.
    ASSERT_EQ(qmcorvalen_set_text_scale(handle.get(), 1.0f), 0);
    EXPECT_EQ(qmcorvalen_set_text_scale(handle.get(), c.scale), c.result);
    EXPECT_EQ(last_error(), c.error);
    EXPECT_EQ(graphics(*handle).font1->size(), c.size);
    EXPECT_EQ(graphics(*handle).font2->size(), c.size);
  }
  // The last case was refused, so the scale of 1 set before it is still stored.
  EXPECT_EQ(runtime_of(*handle).fonts().text_scale, 1.0f);
  ASSERT_EQ(qmcorvalen_set_text_scale(handle.get(), 3.0f), 0);
  // The stored scale is the clamped one, not the 3 that was asked for.
  EXPECT_EQ(runtime_of(*handle).fonts().text_scale, 2.0f);
}

TEST_F(FontsTest, ScalingBackGivesTheGameItsOwnFonts) {
  HandlePtr handle = running();
  // Holding the fonts themselves lets the end of the test compare pointers: it must get the same
  // objects back, not equal copies.
  const gfx::SharedFont own1 = graphics(*handle).font1;
  const gfx::SharedFont own2 = graphics(*handle).font2;
  ASSERT_EQ(qmcorvalen_set_text_scale(handle.get(), 1.5f), 0);
  EXPECT_EQ(graphics(*handle).font1->name(), own1->name());

  // The same scale again, or one that differs by less than 0.0001, builds
  // nothing.
  const gfx::SharedFont scaled = graphics(*handle).font1;
  EXPECT_EQ(qmcorvalen_set_text_scale(handle.get(), 1.5f), 0);
  // The difference is 0.00005, so the call succeeds but neither the font nor the stored 1.5
  // changes.
  EXPECT_EQ(qmcorvalen_set_text_scale(handle.get(), 1.50005f), 0);
  EXPECT_EQ(graphics(*handle).font1, scaled);
  EXPECT_EQ(runtime_of(*handle).fonts().text_scale, 1.5f);

  ASSERT_EQ(qmcorvalen_set_text_scale(handle.get(), 1.0f), 0);
  EXPECT_EQ(graphics(*handle).font1, own1);
  EXPECT_EQ(graphics(*handle).font2, own2);
}

TEST_F(FontsTest, AddFontFillsSlotOneOrElseSlotZero) {
  struct Case {
    std::int32_t slot;
    std::size_t filled;
  };
  // Only the number 1 means slot one; 7 and -1 are not errors and land in slot zero.
  for (const Case c : {Case{1, 1}, Case{0, 0}, Case{7, 0}, Case{-1, 0}}) {
    SCOPED_TRACE(c.slot);
    // A new runtime for each case keeps the other slot empty, so the last check can tell where the
    // path went.
    HandlePtr handle = create(make_config("g", "s"));
    EXPECT_EQ(qmcorvalen_add_font(handle.get(), kSerif.c_str(), c.slot), 0);
    EXPECT_EQ(runtime_of(*handle).fonts().slot_paths[c.filled], kSerif);
    EXPECT_FALSE(runtime_of(*handle).fonts().slot_paths[1 - c.filled]);
  }
}

TEST_F(FontsTest, FontFilesMustExist) {
  HandlePtr handle = create(make_config("g", "s"));
  // The cast gives both list entries one type; a bare nullptr beside a string literal would not
  // let the loop's list type be deduced.
  for (const char* empty : {static_cast<const char*>(nullptr), ""}) {
    EXPECT_EQ(qmcorvalen_add_font(handle.get(), empty, 0), -1);
    EXPECT_EQ(last_error(), "qmcorvalen_add_font: path is NULL or empty");
  }
  // Missing files and folders are reported as runtime errors too.
  const std::string missing = folder / "missing.ttf";
  struct Case {
    std::function<std::int32_t()> call;
    std::string error;
  };
  // The second case names a folder that does exist: the path has to be a file, not just be
  // present.
  const Case cases[] = {
      {[&] { return qmcorvalen_add_font(handle.get(), missing.c_str(), 1); }, "Font file not found: " + missing},
      {[&] { return qmcorvalen_add_font(handle.get(), folder.path().c_str(), 0); },
       "Font file not found: " + folder.path()},
      {[&] { return qmcorvalen_set_custom_font(handle.get(), missing.c_str()); },
       "Custom font file not found: " + missing},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.error);
    EXPECT_EQ(c.call(), -1);
    EXPECT_EQ(last_error(), c.error);
    EXPECT_EQ(runtime_of(*handle).last_error(), c.error);
  }
  // A path that fails this check is not stored at all, unlike a file that exists but cannot be
  // parsed, which stays chosen.
  EXPECT_FALSE(runtime_of(*handle).fonts().slot_paths[0]);
  EXPECT_FALSE(runtime_of(*handle).fonts().slot_paths[1]);
  EXPECT_FALSE(runtime_of(*handle).fonts().custom_path);
}

TEST_F(FontsTest, ABlankCustomFontClearsIt) {
  HandlePtr handle = create(make_config("g", "s"));
  // The last entry ends in an ideographic space, so blank covers more than ASCII white space.
  for (const char* blank : {static_cast<const char*>(nullptr), "", " \t\u3000"}) {
    // Set again in each round, so that every blank value has a font to clear.
    ASSERT_EQ(qmcorvalen_set_custom_font(handle.get(), kSans.c_str()), 0);
    ASSERT_EQ(runtime_of(*handle).fonts().custom_path, kSans);
    EXPECT_EQ(qmcorvalen_set_custom_font(handle.get(), blank), 0);
    EXPECT_FALSE(runtime_of(*handle).fonts().custom_path);
    EXPECT_EQ(last_error(), "");
  }
}

TEST_F(FontsTest, PolicyNames) {
  struct Case {
    const char* text;
    std::int32_t result;
    const char* policy;  // stored afterwards
    const char* error;
  };
  // Names are trimmed and lower-cased before they are compared, which is why " Bold " is reported
  // as "bold". Null and empty text choose preserve_special. The rows run in order on one runtime,
  // so each starts from the policy the row before it left.
  const Case cases[] = {
      {" Force_All\t", 0, "force_all", ""},
      {nullptr, 0, "preserve_special", ""},
      {"FORCE", 0, "force_all", ""},
      {"", 0, "preserve_special", ""},
      {"forceall", 0, "force_all", ""},
      {"PreserveSpecialFonts", 0, "preserve_special", ""},
      {"preserve-special", -1, "preserve_special", "Unsupported custom font policy: preserve-special"},
      {"force", 0, "force_all", ""},
      {"preserve", 0, "preserve_special", ""},
      {" Bold ", -1, "preserve_special", "Unsupported custom font policy: bold"},
      {"preservespecial", 0, "preserve_special", ""},
  };
  HandlePtr handle = running();
  const gfx::SharedFont own = graphics(*handle).font1;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text == nullptr ? "NULL" : c.text);
    EXPECT_EQ(qmcorvalen_set_custom_font_policy(handle.get(), c.text), c.result);
    EXPECT_EQ(runtime_of(*handle).fonts().custom_policy, c.policy);
    EXPECT_EQ(last_error(), c.error);
  }
  // The policy changes no font.
  EXPECT_EQ(graphics(*handle).font1, own);
}

TEST_F(FontsTest, TheCustomFontReplacesBothFontsOverTheirFillIns) {
  HandlePtr handle = running();
  const gfx::SharedFont own1 = graphics(*handle).font1;
  ASSERT_EQ(qmcorvalen_add_font(handle.get(), kSans.c_str(), 0), 0);
  ASSERT_EQ(qmcorvalen_add_font(handle.get(), kSerif.c_str(), 1), 0);
  // Fill-in fonts alone change nothing.
  EXPECT_EQ(graphics(*handle).font1, own1);

  // From here on the fonts are built as chains: the custom font, then the slot's fill-in, then the
  // game's own font. Slot 0 serves font1 and slot 1 serves font2.
  ASSERT_EQ(qmcorvalen_set_custom_font(handle.get(), kSans.c_str()), 0);
  ASSERT_EQ(qmcorvalen_set_text_scale(handle.get(), 1.5f), 0);
  const gfx::SharedFont font1 = graphics(*handle).font1;
  const gfx::SharedFont font2 = graphics(*handle).font2;
  ASSERT_TRUE(truetype(font1) && truetype(font2));
  EXPECT_EQ(font1->name(), "DejaVuSans.ttf");
  // 12 times 1.5 is 18, and each font along the chain gets that size.
  EXPECT_EQ(font1->size(), 18u);
  // Slot 0 names the custom font itself: the game's font fills in, at the
  // scaled size, without the file loaded a second time.
  EXPECT_TRUE(is_builtin(truetype(font1)->fallback));
  EXPECT_EQ(truetype(font1)->fallback->size(), 18u);
  // This refers into font2, which the test holds by value, so the filler stays alive through the
  // checks below.
  const gfx::SharedFont& filler = truetype(font2)->fallback;
  ASSERT_TRUE(truetype(filler));
  EXPECT_EQ(filler->name(), "DejaVuSerif.ttf");
  EXPECT_EQ(filler->size(), 18u);
  EXPECT_TRUE(is_builtin(truetype(filler)->fallback));
  // The player settings carry the custom path for both fonts, whatever the slots hold.
  EXPECT_EQ(player_settings(*handle).font1.value, kSans);
  EXPECT_EQ(player_settings(*handle).font2.value, kSans);

  // A fill-in font that cannot be built leaves the game's font behind.
  ASSERT_EQ(qmcorvalen_add_font(handle.get(), not_a_font.c_str(), 1), 0);
  // Adding the font returned 0, since only the file's existence counts there, and font2 was
  // rebuilt at once without the unusable filler.
  EXPECT_TRUE(is_builtin(truetype(graphics(*handle).font2)->fallback));

  // The slots still have their paths, but without a custom font they have no effect, so scale 1
  // brings back the very font object from the start.
  ASSERT_EQ(qmcorvalen_set_custom_font(handle.get(), nullptr), 0);
  ASSERT_EQ(qmcorvalen_set_text_scale(handle.get(), 1.0f), 0);
  EXPECT_EQ(graphics(*handle).font1, own1);
  EXPECT_EQ(player_settings(*handle).font1.value, "");
  EXPECT_EQ(player_settings(*handle).font2.value, "");
}

TEST_F(FontsTest, ACustomFontThatFailsLeavesTheFontsAndStaysChosen) {
  HandlePtr handle = running();
  const gfx::SharedFont own = graphics(*handle).font1;
  // With a player attached the font is built during this call, so the parse error comes back at
  // once. The path was stored all the same, as the check on custom_path shows.
  EXPECT_EQ(qmcorvalen_set_custom_font(handle.get(), not_a_font.c_str()), -1);
  const std::string error = last_error();
  EXPECT_TRUE(error.starts_with("Failed to parse font: TTF/OTF parse failed: ")) << error;
  EXPECT_EQ(runtime_of(*handle).last_error(), error);
  EXPECT_EQ(graphics(*handle).font1, own);
  EXPECT_EQ(runtime_of(*handle).fonts().custom_path, not_a_font);

  // Every later rebuild meets it again; these report only to the caller.
  const std::uint64_t errors_before = runtime_of(*handle).status().errors;
  // The scale is valid; the call fails because rebuilding the fonts tries the chosen file again.
  EXPECT_EQ(qmcorvalen_set_text_scale(handle.get(), 1.5f), -1);
  EXPECT_EQ(last_error(), error);
  EXPECT_EQ(qmcorvalen_set_custom_font_policy(handle.get(), "force"), -1);
  EXPECT_EQ(last_error(), error);
  EXPECT_EQ(runtime_of(*handle).status().errors, errors_before);
  EXPECT_EQ(graphics(*handle).font1, own);
}

TEST_F(FontsTest, AFontFileOverTheCapIsNotRead) {
  const std::string huge = folder / "huge.ttf";
  folder.write("huge.ttf", "");
  // Growing an empty file to one byte over the cap avoids writing 64 MiB of data. The message
  // speaks of reading, not parsing, so the size was checked first.
  std::filesystem::resize_file(huge, limits::kFontFileBytes + 1);
  HandlePtr handle = running();
  EXPECT_EQ(qmcorvalen_set_custom_font(handle.get(), huge.c_str()), -1);
  EXPECT_EQ(last_error(), "Failed to read font " + huge + ": file larger than 67108864 bytes");
}

// The demo game's title, started with the host's font choices.
class DemoFontsTest : public FontsTest {
 protected:
  // The user pointer is the fixture's vector, and only messages of level 1 are kept, as warnings.
  // Each runtime is a local of its test body, so it is gone before the vector is.
  static void on_log(void* user, std::int32_t level, const char* message) {
    if (level == 1) static_cast<std::vector<std::string>*>(user)->emplace_back(message);
  }
  std::size_t font_warnings() const {
    // Counts any warning with a lower-case "font" in it, so an unrelated message with that word
    // would count too.
    return static_cast<std::size_t>(std::count_if(warnings.begin(), warnings.end(), [](const std::string& text) {
      return text.find("font") != std::string::npos;
    }));
  }

  HandlePtr create_demo() {
    RuntimeConfig config = make_config(demo.c_str(), save_root.c_str());
    // Without the logos the title comes first, and the fixed seed keeps runs alike, as the
    // comparison of frames needs.
    config.startup_logos = 0;
    config.seed = 1;
    return create(config, &on_log, &warnings);
  }

  // Started, and ticked until the title has faded in.
  static void start_title(RuntimeHandle& handle) {
    ASSERT_EQ(qmcorvalen_start(&handle), 0) << last_error();
    // 120 ticks of 1/60 make two seconds of game time.
    for (int i = 0; i < 120; ++i) ASSERT_EQ(qmcorvalen_tick(&handle, 1.0 / 60), 1);
  }

  static std::vector<std::uint32_t> frame(RuntimeHandle& handle) {
    const HostFrame& host = runtime_of(handle).frame();
    // One 32-bit value holds the four bytes of a pixel. This is a copy, so a frame taken earlier
    // does not change when the runtime draws again.
    std::vector<std::uint32_t> pixels(host.rgba().size() / 4);
    std::memcpy(pixels.data(), host.rgba().data(), host.rgba().size());
    return pixels;
  }

  static ::testing::AssertionResult matches(RuntimeHandle& handle, std::string_view golden) {
    // The size comes from the frame itself, so an image of the wrong size is compared as such.
    const HostFrame& host = runtime_of(handle).frame();
    return corvalen::test::matches_golden_image("ios", golden, static_cast<std::uint32_t>(host.width()),
                                                static_cast<std::uint32_t>(host.height()), frame(handle));
  }

  std::string demo = (corvalen::test::test_data_dir() / "games" / "demo").string();
  std::vector<std::string> warnings;
};

TEST_F(DemoFontsTest, TheTitleInTheCustomFontAtTwoScales) {
  HandlePtr handle = create_demo();
  ASSERT_EQ(qmcorvalen_set_custom_font(handle.get(), kSans.c_str()), 0);
  start_title(*handle);
  EXPECT_EQ(font_warnings(), 0u);
  EXPECT_TRUE(matches(*handle, "HostTitleCustomFontScale100"));
  // No tick follows before the next comparison: the change of scale has to redraw the title by
  // itself.
  ASSERT_EQ(qmcorvalen_set_text_scale(handle.get(), 1.5f), 0);
  EXPECT_TRUE(matches(*handle, "HostTitleCustomFontScale150"));
}

TEST_F(DemoFontsTest, ClearingTheCustomFontGivesBackTheBuiltInTitle) {
  // Both titles lay out their windows again at the same moment, so only
  // the fonts can differ.
  HandlePtr plain = create_demo();
  start_title(*plain);
  // Going to 1.5 and back ends with the same fonts, but makes this title lay out its windows once
  // more, as clearing the custom font does in the other runtime.
  ASSERT_EQ(qmcorvalen_set_text_scale(plain.get(), 1.5f), 0);
  ASSERT_EQ(qmcorvalen_set_text_scale(plain.get(), 1.0f), 0);

  HandlePtr custom = create_demo();
  ASSERT_EQ(qmcorvalen_set_custom_font(custom.get(), kSans.c_str()), 0);
  start_title(*custom);
  // Shows that the custom font did change the picture; otherwise the equality at the end would
  // prove nothing.
  ASSERT_NE(frame(*custom), frame(*plain));
  ASSERT_EQ(qmcorvalen_set_custom_font(custom.get(), ""), 0);
  EXPECT_EQ(frame(*custom), frame(*plain));
}

TEST_F(DemoFontsTest, TheStartWarnsOfACustomFontItCannotUse) {
  HandlePtr handle = create_demo();
  // No player exists yet, so no font is built and the call succeeds; the same file fails at once
  // on a running game.
  ASSERT_EQ(qmcorvalen_set_custom_font(handle.get(), not_a_font.c_str()), 0);
  ASSERT_EQ(qmcorvalen_start(handle.get()), 0) << last_error();
  // The start goes on despite the font and warns once, not once for each of the two fonts it would
  // have replaced.
  ASSERT_EQ(font_warnings(), 1u);
  const auto warning = std::find_if(warnings.begin(), warnings.end(), [](const std::string& text) {
    return text.starts_with("Failed to parse font: TTF/OTF parse failed: ");
  });
  EXPECT_NE(warning, warnings.end());
  EXPECT_TRUE(is_builtin(graphics(*handle).font1));
}

}  // namespace
}  // namespace corvalen::ios::test
