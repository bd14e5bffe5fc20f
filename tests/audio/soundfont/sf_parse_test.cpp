// The parser: presets sorted, zones combined into regions, generator
// limits and conversions, and the mended faults of hostile files.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "soundfont_engine/parse/generators.hpp"
#include "support/audio/sf2_builder.hpp"
#include "support/audio/sf2_files.hpp"

namespace corvalen::test {
namespace {

namespace se = soundfont_engine;

// Generator amounts are stored as raw 16-bit words, so negative values go in as two's complement:
// -100 becomes 65436.
std::uint16_t amount(std::int16_t value) { return static_cast<std::uint16_t>(value); }

// 4000 frames with a loop from 100 to 200; the expected offsets and loop points in the tests below
// derive from these numbers.
Sf2Sample tone() { return {"tone", sine_frames(440, 44100, 4000, 0.5), 100, 200, 44100, 60}; }

// Checks that the font opened with exactly one preset and one region, then returns a reference
// into the font's model. The font must outlive that reference, so pass a named object, not a
// temporary.
const se::SfeRegion& only_region(const MemoryFont& font) {
  EXPECT_EQ(font.error(), se::kSfeOk);
  EXPECT_EQ(font.model().presets.size(), 1u);
  EXPECT_EQ(font.model().presets[0].regions.size(), 1u);
  return font.model().presets[0].regions[0];
}

TEST(SoundFontParse, PresetsSortStablyByBankAndNumber) {
  Sf2Font font = single_sample_font(tone());
  const Sf2Zone zone{{{kOpInstrument, 0}}};
  // The numbers after the name are preset, then bank. Bank 0 comes first although its presets
  // stand second and fourth in the file; within bank 1, preset 0 precedes 5. "first" and "second"
  // share bank 0 and preset 3, so only a stable sort keeps them in file order.
  font.presets = {{"b", 5, 1, {zone}}, {"first", 3, 0, {zone}}, {"c", 0, 1, {zone}}, {"second", 3, 0, {zone}}};
  MemoryFont opened(build_sf2(font));
  ASSERT_EQ(opened.error(), se::kSfeOk);
  std::vector<std::string> names;
  for (const se::SfePreset& p : opened.model().presets) names.emplace_back(p.name.data());
  EXPECT_EQ(names, (std::vector<std::string>{"first", "second", "c", "b"}));
}

// Each case puts generators on the instrument zone, the preset zone or both, and checks the single
// region they combine into. Key ranges intersect, while the other values given on both levels add
// up before limits and unit conversions apply.
TEST(SoundFontParse, GeneratorsCombineAndConvert) {
  struct Case {
    const char* name;
    std::vector<Sf2Gen> instrument, preset;
    std::function<void(const se::SfeRegion&)> check;
  };
  // Some expected values worked out: a volume sustain of 200 cB is 10^(-200/200) = 0.1; a
  // modulation sustain of 250 per mille leaves 0.75; attenuations of 1000 + 1000 are capped at
  // 1440 and scaled by 0.01 to 14.4. Sample mode 3 becomes loop mode 2.
  const std::vector<Case> cases = {
      {"key ranges intersect", {{kOpKeyRange, range(0, 64)}}, {{kOpKeyRange, range(60, 72)}},
       [](const se::SfeRegion& r) {
         EXPECT_EQ(r.key_low, 60);
         EXPECT_EQ(r.key_high, 64);
       }},
      {"cut-off clamped", {}, {{kOpFilterCutoff, 20000}}, [](const se::SfeRegion& r) { EXPECT_EQ(r.filter_cutoff, 13500); }},
      {"sustain 1000 cB is silence", {{kOpVolEnvSustain, 1000}}, {},
       [](const se::SfeRegion& r) { EXPECT_EQ(r.amp_env.sustain, 0.0f); }},
      {"sustain 200 cB is a tenth", {{kOpVolEnvSustain, 200}}, {},
       [](const se::SfeRegion& r) { EXPECT_NEAR(r.amp_env.sustain, 0.1f, 1e-6); }},
      {"modulation sustain per mille", {{kOpModEnvSustain, 250}}, {},
       [](const se::SfeRegion& r) { EXPECT_NEAR(r.mod_env.sustain, 0.75f, 1e-6); }},
      {"attenuation in centibels x 0.01, capped", {{kOpAttenuation, 1000}}, {{kOpAttenuation, 1000}},
       [](const se::SfeRegion& r) { EXPECT_NEAR(r.attenuation, 14.4f, 1e-5); }},
      {"times in seconds, the floor is zero", {{kOpVolEnvAttack, 1200}, {kOpVolEnvRelease, amount(-12000)}}, {},
       [](const se::SfeRegion& r) {
         // 1200 timecents are one octave of time: 2^(1200/1200) = 2 seconds.
         EXPECT_NEAR(r.amp_env.attack, 2.0f, 1e-6);
         // 2^(-12000/1200) would be about a millisecond; the lowest value is taken as exactly zero
         // instead.
         EXPECT_EQ(r.amp_env.release, 0.0f);
       }},
      {"key-scaled hold stays in timecents", {{kOpVolEnvHold, amount(-1200)}, {kOpKeyToVolEnvHold, 100}}, {},
       [](const se::SfeRegion& r) { EXPECT_EQ(r.amp_env.hold, -1200.0f); }},
      {"tunes add without limits, with the pitch correction", {{kOpCoarseTune, 3}, {kOpFineTune, 40}},
       {{kOpCoarseTune, 2}, {kOpFineTune, 5}},
       [](const se::SfeRegion& r) {
         EXPECT_EQ(r.transpose, 5);
         // Fine tunes 40 + 5 give 45, and the sample's own correction of -7, set in the loop
         // below, brings it to 38.
         EXPECT_EQ(r.tune, 45 - 7);
       }},
      {"root key override", {{kOpRootKey, 72}}, {}, [](const se::SfeRegion& r) { EXPECT_EQ(r.pitch_key_centre, 72); }},
      {"address offsets, fine and coarse", {{kOpStartOffset, 10}, {kOpEndOffset, amount(-100)}}, {},
       [](const se::SfeRegion& r) {
         EXPECT_EQ(r.offset, 10u);
         // 4000 frames, less the 100 of the end offset, plus 1: 3901.
         EXPECT_EQ(r.end, 4000u - 100 + 1);
         EXPECT_EQ(r.loop_start, 100u);
         // The header's loop end of 200 is stored one lower, as 199, while the loop start is taken
         // over unchanged.
         EXPECT_EQ(r.loop_end, 199u);
       }},
      {"loop until release", {{kOpSampleModes, 3}}, {}, [](const se::SfeRegion& r) { EXPECT_EQ(r.loop_mode, 2); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Sf2Sample sample = tone();
    sample.correction = -7;
    MemoryFont font(build_sf2(single_sample_font(sample, c.instrument, c.preset)));
    c.check(only_region(font));
  }
}

TEST(SoundFontParse, GlobalZonesApplyToLaterZones) {
  Sf2Font font = single_sample_font(tone());
  // A first zone without a link to an instrument, or to a sample one level down, is global: it
  // makes no region of its own but supplies defaults to the zones after it. Inserting at the front
  // matters for that reason. The pan of 200 is in thousandths and becomes 0.2.
  font.presets[0].zones.insert(font.presets[0].zones.begin(), Sf2Zone{{{kOpPan, 200}}});
  font.instruments[0].zones.insert(font.instruments[0].zones.begin(), Sf2Zone{{{kOpFilterQ, 100}}});
  MemoryFont opened(build_sf2(font));
  const se::SfeRegion& r = only_region(opened);
  EXPECT_NEAR(r.pan, 0.2f, 1e-6);
  EXPECT_EQ(r.filter_q, 100);
}

TEST(SoundFontParse, NonOverlappingRangesGiveNoRegion) {
  // Keys 0 to 40 and 60 to 72 share no key, so the pair yields no region. The font still opens and
  // keeps its preset, merely silent.
  MemoryFont font(build_sf2(single_sample_font(tone(), {{kOpKeyRange, range(0, 40)}}, {{kOpKeyRange, range(60, 72)}})));
  ASSERT_EQ(font.error(), se::kSfeOk);
  EXPECT_TRUE(font.model().presets[0].regions.empty());
}

TEST(SoundFontParse, HeaderLoopEndZeroLeavesTheOffset) {
  Sf2Sample sample = tone();
  // Since a loop end is normally stored one lower, a header value of 0 would wrap around to a huge
  // unsigned number. Zero is left alone, so the offset of 50 is the whole result.
  sample.loop_start = 0;
  sample.loop_end = 0;
  MemoryFont font(build_sf2(single_sample_font(sample, {{3, 50}})));  // loop end offset
  EXPECT_EQ(only_region(font).loop_end, 50u);
}

// A voice reads the frame after the one it plays: a region whose end or
// loop end reached the data's last frame read one frame past the data (a
// damaged SF3 sample that decodes to nothing ends at 0, which means the
// whole data).
TEST(SoundFontParse, RegionsEndBeforeTheDataLastFrame) {
  constexpr std::uint32_t kFrames = 1000;
  struct Case {
    const char* name;
    std::uint32_t end, loop_end;
  };
  // With 1000 frames the last index is 999. An end of 0, 5000 or 999 must come out as 999 each
  // time, and the loop end may not pass it either.
  for (const Case& c : {Case{"end 0, the whole data", 0, 0}, Case{"end past the data", 5000, 5000},
                        Case{"end at the last frame", kFrames - 1, kFrames}}) {
    SCOPED_TRACE(c.name);
    se::SfeSampleHeader header;
    header.end = c.end;
    header.loop_start = 10;
    header.loop_end = c.loop_end;
    // Calls the combining step directly with default generators, so the header can carry values
    // without building a file around them.
    const se::SfeRegion r = se::combine_region(se::instrument_defaults(), se::preset_defaults(), header, kFrames);
    EXPECT_EQ(r.end, kFrames - 1);
    EXPECT_LE(r.loop_end, kFrames - 1);
  }
}

TEST(SoundFontParse, BrokenFilesFailOrAreCut) {
  struct Case {
    const char* name;
    std::function<void(Sf2Font&)> breakage;
    std::int32_t error;
    std::size_t regions;  // when it opens
  };
  // Damage to the file's structure refuses the whole font, whereas a link pointing nowhere only
  // loses its region. The links are reached through the last generator of a zone, which is where
  // the instrument or sample ID stands.
  const std::vector<Case> cases = {
      {"no terminal preset", [](Sf2Font& f) { f.preset_terminal = false; }, se::kSfeUnusable, 0},
      {"an empty instrument list", [](Sf2Font& f) {
         // The terminal record goes as well; otherwise the list would still hold one entry.
         f.instruments.clear();
         f.instrument_terminal = false;
       }, se::kSfeUnusable, 0},
      {"no modulator chunks", [](Sf2Font& f) { f.modulators = false; }, se::kSfeUnusable, 0},
      {"a one-byte sample chunk", [](Sf2Font& f) { f.smpl_size_override = 1; }, se::kSfeUnusable, 0},
      {"sample ID past the headers",
       [](Sf2Font& f) { f.instruments[0].zones[0].generators.back().amount = 9; }, se::kSfeOk, 0},
      {"instrument past the list", [](Sf2Font& f) { f.presets[0].zones[0].generators.back().amount = 5; },
       se::kSfeOk, 0},
      {"a preset without zones", [](Sf2Font& f) {
         // The copy's zones are cleared, not the original's, so preset 0 must still have its one
         // region beside the empty preset.
         f.presets.push_back(f.presets[0]);
         f.presets[1].zones.clear();
       }, se::kSfeOk, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Sf2Font font = single_sample_font(tone());
    c.breakage(font);
    MemoryFont opened(build_sf2(font));
    EXPECT_EQ(opened.error(), c.error);
    // A refused font has no model to look at, so the region count is checked only for those that
    // opened.
    if (opened.font() != nullptr) {
      EXPECT_EQ(opened.model().presets[0].regions.size(), c.regions);
    }
  }
}

TEST(SoundFontParse, BagIndicesPastTheArraysAreCut) {
  std::vector<std::uint8_t> bytes = build_sf2(single_sample_font(tone()));
  // The terminal preset's bag index (the last phdr record's bytes 24..25)
  // made huge, and running backwards for the one before.
  const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  // The name opens the terminal record, so offsets from it are offsets into that record. The text
  // only views the bytes, which are then patched in place.
  const std::size_t eop = text.find("EOP");
  ASSERT_NE(eop, std::string_view::npos);
  // The terminal's bag index marks where the last real preset's zones end. At 65535 it points far
  // past the bag array, so the parser has to cut it to what exists; the preset's one real zone
  // survives.
  bytes[eop + 24] = 0xFF;
  bytes[eop + 25] = 0xFF;
  MemoryFont opened(bytes);
  ASSERT_EQ(opened.error(), se::kSfeOk);
  EXPECT_EQ(opened.model().presets[0].regions.size(), 1u);
}

TEST(SoundFontParse, RegionsPastTheLimitRefuseTheFont) {
  // 64 preset zones over an instrument of 4096 zones ask for 262,144.
  Sf2Font font = single_sample_font(tone());
  // No zone sets a key range, so every preset zone pairs with every instrument zone. A modest file
  // can thus ask for a huge number of regions, and the limit has to hold while they are combined.
  font.instruments[0].zones.assign(4096, Sf2Zone{{{kOpSampleId, 0}}});
  font.presets[0].zones.assign(64, Sf2Zone{{{kOpInstrument, 0}}});
  MemoryFont opened(build_sf2(font));
  EXPECT_EQ(opened.error(), se::kSfeUnusable);
}

}  // namespace
}  // namespace corvalen::test
