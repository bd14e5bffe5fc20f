// The streaming store of SF3 fonts: decoding on first use, the budget,
// eviction of unpinned samples, pins, purging and broken streams.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <string_view>

#include "soundfont_engine/font.hpp"
#include "soundfont_engine/synth_handle.hpp"
#include "support/audio/sf2_builder.hpp"
#include "support/audio/sf2_files.hpp"

namespace corvalen::test {
namespace {

namespace se = soundfont_engine;

std::uint64_t page() { return static_cast<std::uint64_t>(sysconf(_SC_PAGESIZE)); }

// Two presets (programs 0 and 1), each on its own compressed sample of
// `frames` frames.
Sf2Font two_sample_font(std::uint32_t frames) {
  Sf2Font font;
  font.compressed = true;
  for (std::uint16_t i = 0; i < 2; ++i) {
    font.samples.push_back({"s", sine_frames(300 + 200 * i, 22050, frames, 0.5), 0, 0, 22050, 60});
    font.instruments.push_back({"i", {{{{kOpSampleId, i}}}}});
    font.presets.push_back({"p", i, 0, {{{{kOpInstrument, i}}}}});
  }
  return font;
}

void play(const SynthHandle& synth, std::uint8_t program) {
  synth.send(0xC0, program);
  synth.send(0x90, 60, 100);
}

// The size field of the first chunk `id` of a built file.
std::uint32_t chunk_size(const std::vector<std::uint8_t>& file, std::string_view id) {
  const auto at = std::search(file.begin(), file.end(), id.begin(), id.end()) - file.begin() + 4;
  return file[at] | file[at + 1] << 8 | file[at + 2] << 16 | static_cast<std::uint32_t>(file[at + 3]) << 24;
}

// A chord on the organ and a few drums, rendered.
std::vector<std::int16_t> play_fixture_song(se::SfeFont* font) {
  SynthHandle synth(font);
  for (std::uint8_t key : {48, 60, 67, 76}) synth.send(0x90, key, 100);
  for (std::uint8_t key : {36, 38, 42}) synth.send(0x99, key, 120);
  return synth.render(8192);
}

TEST(SoundFontStore, OpensInStreamingModeWithTheDefaultBudget) {
  MemoryFont font(build_sf2(two_sample_font(1000)));
  ASSERT_EQ(font.error(), se::kSfeOk);
  const se::SfeFontStats stats = font.stats();
  EXPECT_EQ(stats.mode, se::kSfeModeStreaming);
  EXPECT_EQ(stats.budget, 33554432u);
  EXPECT_EQ(stats.sample_count, 2u);
  EXPECT_EQ(stats.decoded_total, 4000u);
  EXPECT_EQ(stats.sample_memory, 0u);
  EXPECT_EQ(stats.preset_count, 2);
}

TEST(SoundFontStore, NotesLoadPinAndPurgeFreesUnpinned) {
  MemoryFont font(build_sf2(two_sample_font(1000)));
  SynthHandle synth(font.font());
  play(synth, 0);
  const std::vector<std::int16_t> out = synth.render(256);
  EXPECT_TRUE(std::any_of(out.begin(), out.end(), [](std::int16_t s) { return s != 0; }));
  EXPECT_EQ(font.stats().loads, 1u);
  EXPECT_EQ(font.stats().sample_memory, page());
  se::sfe_purge_font(font.font());
  EXPECT_EQ(font.stats().evictions, 0u) << "a pinned sample stays";
  se::sfe_unpin_samples(synth.get());
  se::sfe_purge_font(font.font());
  const se::SfeFontStats after = font.stats();
  EXPECT_EQ(after.sample_memory, 0u);
  EXPECT_EQ(after.evictions, 1u);
  EXPECT_EQ(after.resident_count, 0u);
  EXPECT_EQ(after.peak, page());
}

TEST(SoundFontStore, TheBudgetEvictsTheLeastRecentlyUsedUnpinned) {
  MemoryFont font(build_sf2(two_sample_font(static_cast<std::uint32_t>(page() / 2 - 100))), page());
  ASSERT_EQ(font.error(), se::kSfeOk);
  SynthHandle synth(font.font());
  play(synth, 0);
  se::sfe_unpin_samples(synth.get());
  play(synth, 1);
  se::SfeFontStats stats = font.stats();
  EXPECT_EQ(stats.loads, 2u);
  EXPECT_EQ(stats.evictions, 1u);
  EXPECT_EQ(stats.sample_memory, page());
  // The second is pinned: the first cannot come back.
  SynthHandle other(font.font());
  play(other, 0);
  stats = font.stats();
  EXPECT_EQ(stats.refusals, 1u);
  EXPECT_EQ(stats.loads, 2u);
}

TEST(SoundFontStore, ASampleOverTheBudgetIsRefusedEveryTime) {
  MemoryFont font(build_sf2(two_sample_font(static_cast<std::uint32_t>(page()))), page());
  SynthHandle synth(font.font());
  play(synth, 0);
  play(synth, 0);
  const se::SfeFontStats stats = font.stats();
  EXPECT_EQ(stats.refusals, 2u);
  EXPECT_EQ(stats.sample_memory, 0u);
  const std::vector<std::int16_t> out = synth.render(128);
  EXPECT_TRUE(std::all_of(out.begin(), out.end(), [](std::int16_t s) { return s == 0; }));
}

TEST(SoundFontStore, PrefetchLoadsWithoutSounding) {
  MemoryFont font(build_sf2(two_sample_font(1000)));
  SynthHandle synth(font.font());
  const std::vector<std::uint32_t> song{0x01C0, 0x643C90, 0x00C0};
  EXPECT_EQ(se::sfe_prefetch(synth.get(), song.data(), song.size()), 0u);
  EXPECT_EQ(font.stats().loads, 1u);
  EXPECT_EQ(synth.get()->state->channels()[0].preset_index, 0) << "the program change is undone";
  const std::vector<std::int16_t> out = synth.render(64);
  EXPECT_TRUE(std::all_of(out.begin(), out.end(), [](std::int16_t s) { return s == 0; }));
}

bool audible(const std::vector<std::int16_t>& out) {
  return std::any_of(out.begin(), out.end(), [](std::int16_t s) { return s != 0; });
}

// Listed ahead, a song's samples wait for the loading turns: a note whose
// sample is not resident sounds without it and decodes nothing, and the
// next turn loads what notes missed before the rest of the list.
TEST(SoundFontStore, SamplesListedAheadLoadInTurnsMissedOnesFirst) {
  MemoryFont font(build_sf2(two_sample_font(1000)));
  SynthHandle synth(font.font());
  const std::vector<std::uint32_t> song{0x643C90, 0x01C0, 0x643C90};
  se::sfe_prefetch_later(synth.get(), song.data(), song.size());
  EXPECT_EQ(se::sfe_load_ahead(font.font(), 0), 2u) << "a turn without budget loads nothing";
  play(synth, 1);
  EXPECT_FALSE(audible(synth.render(256)));
  EXPECT_EQ(font.stats().loads, 0u) << "the note decoded nothing";

  EXPECT_GT(se::sfe_load_ahead(font.font(), 1), 0u) << "one sample a turn of 1 ns";
  EXPECT_EQ(font.stats().loads, 1u);
  play(synth, 0);
  EXPECT_FALSE(audible(synth.render(256))) << "the list's first waits behind the missed one";
  play(synth, 1);
  EXPECT_TRUE(audible(synth.render(256)));

  EXPECT_EQ(se::sfe_load_ahead(font.font(), 1'000'000'000), 0u);
  EXPECT_EQ(font.stats().loads, 2u);
  play(synth, 0);
  EXPECT_TRUE(audible(synth.render(256)));
  EXPECT_EQ(font.stats().refusals, 0u);
}

// A long compressed sample is decoded a piece per turn; a synthesiser that
// goes away meanwhile gives its room back.
TEST(SoundFontStore, ALongSampleLoadsInPiecesAndAGoneSynthesiserFreesItsRoom) {
  MemoryFont font(build_sf2(two_sample_font(60000)));
  auto turns_to_load = [&](SynthHandle& synth) {
    const std::vector<std::uint32_t> song{0x643C90};
    se::sfe_prefetch_later(synth.get(), song.data(), song.size());
    int turns = 1;
    while (se::sfe_load_ahead(font.font(), 1) != 0) ++turns;
    return turns;
  };
  {
    SynthHandle synth(font.font());
    EXPECT_GE(turns_to_load(synth), 3);
    EXPECT_EQ(font.stats().loads, 1u);
    play(synth, 0);
    EXPECT_TRUE(audible(synth.render(256)));
  }
  se::sfe_purge_font(font.font());
  {
    SynthHandle synth(font.font());
    const std::vector<std::uint32_t> song{0x643C90};
    se::sfe_prefetch_later(synth.get(), song.data(), song.size());
    EXPECT_NE(se::sfe_load_ahead(font.font(), 1), 0u) << "one piece of three or more";
    EXPECT_GT(font.stats().sample_memory, 0u) << "its room is taken while it decodes";
  }
  EXPECT_EQ(font.stats().sample_memory, 0u);
  EXPECT_EQ(font.stats().loads, 1u);
}

TEST(SoundFontStore, StereoStreamsAreUnusableSamples) {
  Sf2Font stereo = two_sample_font(1000);
  for (Sf2Sample& s : stereo.samples) s.stereo_vorbis = true;
  MemoryFont font(build_sf2(stereo));
  ASSERT_EQ(font.error(), se::kSfeOk);
  EXPECT_EQ(font.stats().decoded_total, 0u);
  SynthHandle synth(font.font());
  play(synth, 0);
  EXPECT_EQ(font.stats().loads, 0u);
  const std::vector<std::int16_t> out = synth.render(128);
  EXPECT_TRUE(std::all_of(out.begin(), out.end(), [](std::int16_t s) { return s == 0; }));
}

TEST(SoundFontStore, ATruncatedOggCountsADecodeFailureAndTheNoteStarts) {
  Sf2Font truncated = two_sample_font(88200);
  // Noise, so that the stream takes many pages.
  std::uint32_t seed = 1;
  for (std::int16_t& frame : truncated.samples[0].frames) {
    seed = seed * 1664525u + 1013904223u;
    frame = static_cast<std::int16_t>(static_cast<std::int32_t>(seed >> 16) - 32768) / 2;
  }
  truncated.samples[0].truncated_vorbis = true;
  MemoryFont font(build_sf2(truncated));
  ASSERT_EQ(font.error(), se::kSfeOk);
  EXPECT_EQ(font.stats().decoded_total, 4u * 88200) << "the stream still declares every frame";
  SynthHandle synth(font.font());
  play(synth, 0);
  EXPECT_EQ(font.stats().loads, 1u);
  EXPECT_EQ(font.font()->data.store->decode_failures(), 1u);
  const std::vector<std::int16_t> out = synth.render(256);
  EXPECT_TRUE(std::any_of(out.begin(), out.end(), [](std::int16_t s) { return s != 0; }));
  SynthHandle other(font.font());
  play(other, 0);
  EXPECT_EQ(font.stats().loads, 1u) << "a failed decode is not retried while resident";
  EXPECT_EQ(font.font()->data.store->decode_failures(), 1u);
  play(synth, 1);
  EXPECT_EQ(font.font()->data.store->decode_failures(), 1u) << "a whole stream decodes";
}

TEST(SoundFontStore, AnSf3WithoutPadBytesStreamsLikeItsPaddedTwin) {
  // As real writers store them: Ogg streams back to back, so the sample
  // chunk and its list have odd sizes, and an odd INFO text before the name.
  Sf2Font font = fixture_font(true);
  font.packed_streams = true;
  font.comment = "odd!";
  const std::vector<std::uint8_t> padded = build_sf2(font);
  font.pad_chunks = false;
  const std::vector<std::uint8_t> shipped = build_sf2(font);
  ASSERT_EQ(chunk_size(shipped, "smpl") % 2, 1u) << "the fixture needs an odd-sized sample chunk";
  ASSERT_EQ(padded.size(), shipped.size() + 2) << "pads after ICMT and smpl; the lists around them become odd-sized";
  MemoryFont twin(padded), real(shipped);
  ASSERT_EQ(twin.error(), se::kSfeOk);
  ASSERT_EQ(real.error(), se::kSfeOk);
  EXPECT_EQ(twin.stats().mode, se::kSfeModeStreaming);
  EXPECT_EQ(real.stats().mode, se::kSfeModeStreaming);
  const std::vector<std::int16_t> expected = play_fixture_song(twin.font());
  EXPECT_TRUE(std::any_of(expected.begin(), expected.end(), [](std::int16_t s) { return s > 3000; }));
  EXPECT_EQ(play_fixture_song(real.font()), expected);
}

TEST(SoundFontStore, PlainModeRefusesCompressedSamplesWhateverTheLayout) {
  // 24-bit sample data fails the store's layout check (its chunk is
  // odd-sized here, with its pad byte); plain mode then plays the 16-bit
  // samples of an SF2 and refuses an SF3 rather than play Ogg bytes as
  // samples.
  struct Case {
    bool compressed;
    std::int32_t error;
  };
  for (const Case c : {Case{false, se::kSfeOk}, Case{true, se::kSfeUnusable}}) {
    SCOPED_TRACE(c.compressed ? "SF3" : "SF2");
    Sf2Font font = single_sample_font({"t", sine_frames(440, 44100, 1001, 0.5)});
    font.compressed = c.compressed;
    font.sm24 = true;
    MemoryFont opened(build_sf2(font));
    EXPECT_EQ(opened.error(), c.error);
    if (c.error != se::kSfeOk) continue;
    EXPECT_EQ(opened.stats().mode, se::kSfeModePlain);
    SynthHandle synth(opened.font());
    play(synth, 0);
    const std::vector<std::int16_t> out = synth.render(256);
    EXPECT_TRUE(std::any_of(out.begin(), out.end(), [](std::int16_t s) { return s > 3000; }));
  }
}

TEST(SoundFontStore, FilesTheStoreRefusesTryPlainMode) {
  // Uncompressed samples: plain mode, with the mapping and no budget.
  MemoryFont plain(build_sf2(single_sample_font({"t", constant_frames(100, 1000)})));
  ASSERT_EQ(plain.error(), se::kSfeOk);
  EXPECT_EQ(plain.stats().mode, se::kSfeModePlain);
  EXPECT_EQ(plain.stats().budget, 0u);
  EXPECT_GT(plain.stats().mapped_bytes, 0u);
  // A compressed font with only the terminal header fails the layout
  // check, and plain mode refuses it for having no preset.
  Sf2Font empty = two_sample_font(100);
  empty.samples.clear();
  empty.instruments.clear();
  empty.presets.clear();
  MemoryFont none(build_sf2(empty));
  EXPECT_EQ(none.error(), se::kSfeUnusable);
}

}  // namespace
}  // namespace corvalen::test
