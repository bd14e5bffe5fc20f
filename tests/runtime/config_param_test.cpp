/*
 * Pins down how the parameter types take a value from the constructor, through set and from an INI
 * document. The routes treat a bad value differently: a range default is clamped, set refuses it
 * and returns false, and load_ini reports whether the key was present, not whether its value was
 * stored. The constructor arguments "S" and "K" are the section and key that the small documents
 * use.
 */
#include "runtime/config_param.hpp"

#include <gtest/gtest.h>

namespace corvalen::runtime {
namespace {

lcf::IniDocument ini(std::string_view text) { return lcf::IniDocument::parse(text); }

// Clamping belongs to the constructor: 1 becomes 6 and 30 becomes 16, while set and load_ini drop
// such values and keep the old one.
TEST(RangeParam, DefaultIsClampedIntoBounds) {
  struct Case {
    std::int32_t default_value, min, max, held;
  };
  const Case cases[] = {{12, 6, 16, 12}, {1, 6, 16, 6}, {30, 6, 16, 16}, {6, 6, 16, 6}, {16, 6, 16, 16}};
  for (const auto& c : cases) {
    const RangeParam param("t", "h", "S", "K", c.default_value, c.min, c.max);
    EXPECT_EQ(param.value, c.held) << c.default_value;
  }
}

TEST(RangeParam, SetRefusesValuesOutsideBounds) {
  RangeParam param("t", "h", "S", "K", 12, 6, 16);
  EXPECT_FALSE(param.set(5));
  EXPECT_FALSE(param.set(17));
  EXPECT_EQ(param.value, 12);
  EXPECT_TRUE(param.set(6));
  EXPECT_TRUE(param.set(16));
  EXPECT_EQ(param.value, 16);
}

TEST(EnumParam, SetRefusesMissingAndDisabledChoices) {
  // Three choices give the indexes 0 to 2, so 3 does not exist; index 2 exists but is refused once
  // its flag is cleared.
  EnumParam param("t", "h", "S", "K", {"A", "B", "C"}, {"a", "b", "c"}, {"", "", ""}, 1);
  EXPECT_EQ(param.value, 1);
  EXPECT_FALSE(param.set(3));
  param.choice_enabled[2] = false;
  EXPECT_FALSE(param.set(2));
  EXPECT_TRUE(param.load_ini(ini("[S]\nK=c\n")));  // present, but not taken
  EXPECT_EQ(param.value, 1);
  EXPECT_TRUE(param.set(0));
  EXPECT_EQ(param.value, 0);
}

// Whatever writes a value, a locked or disabled parameter keeps its own;
// load_ini still reports the key as present.
TEST(ConfigParam, GuardFlagsKeepTheValue) {
  // 7 is usable for the number, for the range 0..10, for the text and, as the value of choice 0,
  // for the enum. It is therefore the guard that keeps their old values.
  const auto document = ini("[S]\nK=7\n");
  for (const bool lock : {true, false}) {
    // Takes the base type, since both flags belong to every kind of parameter.
    const auto guard = [lock](ConfigParam& param) {
      if (lock) {
        param.locked = true;
      } else {
        param.enabled = false;
      }
    };
    BoolParam flag("t", "h", "S", "K", false);
    IntParam number("t", "h", "S", "K", 2);
    RangeParam range("t", "h", "S", "K", 3, 0, 10);
    StringParam text("t", "h", "S", "K", "old");
    EnumParam choice("t", "h", "S", "K", {"A", "B", "C"}, {"7", "8", "9"}, {"", "", ""}, 2);
    guard(flag);
    guard(number);
    guard(range);
    guard(text);
    guard(choice);

    EXPECT_FALSE(flag.set(true));
    EXPECT_FALSE(number.set(5));
    EXPECT_FALSE(range.set(5));
    EXPECT_FALSE(text.set("new"));
    EXPECT_FALSE(choice.set(0));
    EXPECT_TRUE(flag.load_ini(document));
    EXPECT_TRUE(number.load_ini(document));
    EXPECT_TRUE(range.load_ini(document));
    EXPECT_TRUE(text.load_ini(document));
    EXPECT_TRUE(choice.load_ini(document));

    EXPECT_FALSE(flag.value);
    EXPECT_EQ(number.value, 2);
    EXPECT_EQ(range.value, 3);
    EXPECT_EQ(text.value, "old");
    EXPECT_EQ(choice.value, 2);
  }
}

// A key of the same name in another section does not count. Blanks around the value and everything
// from the semicolon on are dropped, while the two blanks inside it stay. An empty value is still
// a value and replaces the old text.
TEST(StringParam, LoadIni) {
  StringParam param("t", "h", "Player", "Font1", "old");
  EXPECT_FALSE(param.load_ini(ini("[Player]\nFont2=x\n[Other]\nFont1=y\n")));
  EXPECT_EQ(param.value, "old");
  EXPECT_TRUE(param.load_ini(ini("[PLAYER]\nfont1= Gothic  Mono ; a comment\n")));
  EXPECT_EQ(param.value, "Gothic  Mono");
  EXPECT_TRUE(param.load_ini(ini("[Player]\nFont1=\n")));
  EXPECT_EQ(param.value, "");
  EXPECT_TRUE(param.set("new"));
  EXPECT_EQ(param.value, "new");
}

TEST(BoolParam, LoadIniReadsUnknownWordsAsFalse) {
  struct Case {
    std::string_view value;
    bool stored;
  };
  const Case cases[] = {{"YES", true}, {"on", true}, {"1", true}, {"", false}, {"maybe", false}, {"0", false}};
  for (const auto& c : cases) {
    // Starts at the opposite of the expected value, so the load has to write it.
    BoolParam param("t", "h", "Video", "Vsync", !c.stored);
    EXPECT_TRUE(param.load_ini(ini("[Video]\nVsync=" + std::string(c.value) + "\n")));
    EXPECT_EQ(param.value, c.stored) << c.value;
  }
}

// Digits are read up to the first other character, a leading plus gives 0, and large numbers wrap
// to 32 bits: 4294967303 is 2^32 + 7 and becomes 7. The range checks the number after that, so 7
// is stored, but 3 and 17 lie outside 6..16 and leave 12.
TEST(IntAndRangeParam, LoadIniNumbers) {
  struct Case {
    std::string_view value;
    std::int32_t int_stored;    // IntParam, default 2
    std::int32_t range_stored;  // RangeParam 6..16, default 12
  };
  const Case cases[] = {
      {"3abc", 3, 12}, {"+3", 0, 12},  {"letters", 0, 12},   {"8", 8, 8},           {"-5", -5, 12},
      {"16", 16, 16},  {"17", 17, 12}, {"4294967303", 7, 7}, {"-4294967289", 7, 7}, {"", 0, 12},
  };
  for (const auto& c : cases) {
    const auto document = ini("[S]\nK=" + std::string(c.value) + "\n");
    IntParam number("t", "h", "S", "K", 2);
    RangeParam range("t", "h", "S", "K", 12, 6, 16);
    EXPECT_TRUE(number.load_ini(document));
    EXPECT_TRUE(range.load_ini(document));
    EXPECT_EQ(number.value, c.int_stored) << c.value;
    EXPECT_EQ(range.value, c.range_stored) << c.value;
  }
}

// The whole text must match, including its case; the other texts end at choice 0, which is also
// the starting value here.
TEST(EnumParam, LoadIniMatchesChoiceValuesExactly) {
  struct Case {
    std::string_view value;
    std::uint8_t stored;
  };
  const Case cases[] = {{"integer", 1}, {"bilinear", 2}, {"Integer", 0}, {"", 0}, {"integer2", 0}};
  for (const auto& c : cases) {
    EnumParam param("t", "h", "Video", "ScalingMode", {"N", "I", "B"}, {"nearest", "integer", "bilinear"}, {"", "", ""},
                    0);
    EXPECT_TRUE(param.load_ini(ini("[Video]\nScalingMode=" + std::string(c.value) + "\n")));
    EXPECT_EQ(param.value, c.stored) << c.value;
  }
}

// The other key is looked up in the parameter's own section, so Loamkin under [Game] is not found.
TEST(ConfigParam, LoadIniKeyReadsAnotherKeyOfTheSection) {
  BoolParam param("t", "h", "Patch", "Extended", false);
  EXPECT_FALSE(param.load_ini_key(ini("[Game]\nLoamkin=1\n"), "Loamkin"));
  EXPECT_TRUE(param.load_ini_key(ini("[Patch]\nLoamkin=1\n"), "Loamkin"));
  EXPECT_TRUE(param.value);
}

}  // namespace
}  // namespace corvalen::runtime
