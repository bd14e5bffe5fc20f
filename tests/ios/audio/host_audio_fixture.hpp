// The host audio's test fixture: a shared audio and its service at 44.1 kHz
// whose decoders report their fills, may hold a render until closing has
// begun, or open slowly, as the host audio tests and its threads' tests
// need.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <span>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

#include "ios/audio/host_audio_service.hpp"
#include "ios/audio/shared_audio.hpp"
#include "support/audio/tone_decoder.hpp"

namespace corvalen::ios::test {

constexpr std::uint32_t kRate = 44100;

// What the probe decoder saw: the frames of its first fills (a fixed
// record, so the render still allocates nothing), and, when armed, the
// audio whose closing a fill waits for.
struct Probe {
  std::array<std::size_t, 16> fills{};
  std::atomic<std::size_t> fill_count{0};
  std::atomic<const SharedAudio*> hold_until_closing{nullptr};
  std::atomic<bool> held{false};

  std::vector<std::size_t> first_fills() const {
    return {fills.begin(), fills.begin() + static_cast<std::ptrdiff_t>(std::min(fill_count.load(), fills.size()))};
  }
  void reset() {
    fill_count.store(0);
    hold_until_closing.store(nullptr);
    held.store(false);
  }
};
inline Probe probe;

// An endless tone in the mixer's own format that reports its fills to the
// probe, so the mixer's blocks can be seen.
class ProbeDecoder final : public corvalen::test::ToneDecoder {
 public:
  using ToneDecoder::ToneDecoder;
  std::int32_t fill(std::span<std::uint8_t> out) override {
    const std::size_t index = probe.fill_count.fetch_add(1);
    if (index < probe.fills.size()) probe.fills[index] = out.size() / 4;
    if (const SharedAudio* audio = probe.hold_until_closing.load()) {
      probe.held.store(true);
      while (!audio->closing()) std::this_thread::yield();
    }
    return ToneDecoder::fill(out);
  }
};

// Set while a SlowOpenDecoder opens.
inline std::atomic<bool> slow_open_running{false};

// A tone whose open takes 200 ms, as a SoundFont song's may.
class SlowOpenDecoder final : public corvalen::test::ToneDecoder {
 public:
  using ToneDecoder::ToneDecoder;
  audio::AudioResult<void> open(audio::Bytes data) override {
    slow_open_running.store(true);
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    slow_open_running.store(false);
    return ToneDecoder::open(std::move(data));
  }
};

// A tone file sniffed as MIDI, which the probe factory opens slowly.
inline audio::Bytes slow_tone() {
  audio::Bytes data = corvalen::test::tone_file(corvalen::test::ToneSpec{.format = {}, .frames = 0, .frequency = 660});
  std::copy_n("MThd", 4, data.begin());
  return data;
}

inline const audio::DecoderFactory& probe_factory() {
  static const audio::DecoderFactory factory = [] {
    audio::DecoderFactory made;
    made.register_kind(audio::AudioKind::Midi,
                       {[](std::string_view type_name, const audio::AudioSettings&, bool,
                           const lcf::LogSink&) -> std::unique_ptr<audio::Decoder> {
                          return std::make_unique<SlowOpenDecoder>(type_name);
                        },
                        "midi", false});
    made.register_kind(audio::AudioKind::Riff,
                       {[](std::string_view type_name, const audio::AudioSettings&, bool,
                           const lcf::LogSink&) -> std::unique_ptr<audio::Decoder> {
                          return std::make_unique<ProbeDecoder>(type_name);
                        },
                        "wav", false});
    return made;
  }();
  return factory;
}

inline audio::Bytes endless_tone() {
  return corvalen::test::tone_file(corvalen::test::ToneSpec{.format = {}, .frames = 0, .frequency = 440});
}

class HostAudioTest : public ::testing::Test {
 protected:
  void SetUp() override { probe.reset(); }

  void play_tone() { service.play_bgm(endless_tone(), "tone", 100, 100, 0, 50); }
  std::int32_t render(std::int32_t frames) {
    buffer.assign(static_cast<std::size_t>(std::max(frames, 0)) * 2, 7);
    return shared.render(buffer.data(), frames);
  }
  bool silent() const {
    return std::ranges::all_of(buffer, [](std::int16_t s) { return s == 0; });
  }

  SharedAudio shared{audio::AudioSettings{}, kRate, probe_factory()};
  HostAudioService service{shared};
  std::vector<std::int16_t> buffer;
};

}  // namespace corvalen::ios::test
