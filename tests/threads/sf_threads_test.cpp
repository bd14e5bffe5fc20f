// One streaming font shared across threads: synthesisers render on their
// own threads while another reads the statistics and purges, and
// synthesisers are made and destroyed on several threads at once.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "support/audio/sf2_builder.hpp"
#include "soundfont_engine/font.hpp"
#include "support/audio/sf2_files.hpp"

namespace corvalen::test {
namespace {

namespace se = soundfont_engine;

TEST(SoundFontThreads, SynthesisersRenderWhileAnotherThreadPurges) {
  MemoryFont font(build_sf2(fixture_font(true)), 64 * 1024);
  ASSERT_EQ(font.error(), se::kSfeOk);
  std::atomic<bool> done{false};
  std::atomic<int> audible{0};
  auto player = [&](std::uint8_t channel, std::uint8_t first_key) {
    SynthHandle synth(font.font());
    for (int round = 0; round < 40; ++round) {
      synth.send(0x90 | channel, static_cast<std::uint8_t>(first_key + round % 8), 100);
      const std::vector<std::int16_t> out = synth.render(512);
      if (std::any_of(out.begin(), out.end(), [](std::int16_t s) { return s != 0; })) ++audible;
      // As the back-end's reset does it: the voices end with the pins, so
      // no voice reads a sample the purge may drop.
      if (round % 5 == 4) {
        se::sfe_unpin_samples(synth.get());
        se::sfe_reset_synth(synth.get());
      }
    }
  };
  std::thread watcher([&] {
    while (!done.load()) {
      se::SfeFontStats stats{};
      se::sfe_get_font_stats(font.font(), &stats);
      EXPECT_LE(stats.sample_memory, stats.budget);
      se::sfe_purge_font(font.font());
    }
  });
  std::thread organ(player, 0, 60);
  std::thread drums(player, 9, 36);
  organ.join();
  drums.join();
  done.store(true);
  watcher.join();
  EXPECT_GT(audible.load(), 0);
}

TEST(SoundFontThreads, SynthesisersComeAndGoOnSeveralThreads) {
  MemoryFont font(build_sf2(fixture_font(true)));
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([&] {
      for (int i = 0; i < 20; ++i) {
        SynthHandle synth(font.font(), 22050);
        synth.send(0x99, 38, 100);
        synth.render(64);
      }
    });
  }
  for (std::thread& thread : threads) thread.join();
  EXPECT_EQ(font.font()->references.load(), 1u) << "every synthesiser gave its reference back";
}

// A song's samples load ahead on the game thread while its synthesiser
// renders on the audio thread, its notes missing what is not loaded yet.
TEST(SoundFontThreads, SamplesLoadAheadWhileTheSynthesiserRenders) {
  MemoryFont font(build_sf2(fixture_font(true)));
  ASSERT_EQ(font.error(), se::kSfeOk);
  SynthHandle synth(font.font());
  std::vector<std::uint32_t> song;
  for (std::uint32_t key = 36; key < 84; ++key) {
    song.push_back(0x90 | key << 8 | 100u << 16);
    song.push_back(0x99 | key << 8 | 100u << 16);
  }
  se::sfe_prefetch_later(synth.get(), song.data(), song.size());
  std::atomic<bool> loaded{false};
  std::thread game([&] {
    while (se::sfe_load_ahead(font.font(), 100'000) != 0) std::this_thread::yield();
    loaded.store(true);
  });
  for (std::size_t i = 0; !loaded.load() || i < song.size(); ++i) {
    const std::uint32_t message = song[i % song.size()];
    synth.send(static_cast<std::uint8_t>(message), static_cast<std::uint8_t>(message >> 8),
               static_cast<std::uint8_t>(message >> 16));
    synth.render(64);
  }
  game.join();
  EXPECT_EQ(font.stats().refusals, 0u);
  EXPECT_GT(font.stats().loads, 0u);
}

}  // namespace
}  // namespace corvalen::test
