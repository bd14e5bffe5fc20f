// SoundFont music renders on the host's audio thread: once play_bgm has
// opened it (the song's samples prefetched and pinned), ten seconds of the
// dense song through the mixer allocate and free nothing, on the plain
// font and on the streaming one.
#include <gtest/gtest.h>

#include "audio/mixer/mixer.hpp"
#include "support/audio/decoded.hpp"
#include "support/audio/midi_fixtures.hpp"
#include "support/audio/sf2_files.hpp"
#include "support/base/temp_dir.hpp"

namespace corvalen::test {
namespace {

constexpr std::uint32_t kRate = 8000;

TEST(SoundFontRender, DenseSongThroughTheMixerAllocatesNothing) {
  TempDir dir;
  for (const NamedFixture& fixture : soundfont_fixtures()) {
    SCOPED_TRACE(fixture.name);
    dir.write(fixture.name, std::string(fixture.bytes.begin(), fixture.bytes.end()));
    audio::AudioSettings settings;
    settings.soundfont = dir / fixture.name;
    audio::Mixer mixer(settings);
    mixer.output.rate = kRate;
    ASSERT_TRUE(mixer.play_bgm(dense_song(), "Dense", 100, 100, 500, 50));
    const RenderAllocations counted = render_allocations(mixer, 10 * kRate);
    EXPECT_EQ(counted.allocations, 0u);
    EXPECT_EQ(counted.frees, 0u);
    ASSERT_TRUE(mixer.music[0].decoder);
    EXPECT_GE(mixer.music[0].decoder->loop_count(), 1);
  }
}

}  // namespace
}  // namespace corvalen::test
