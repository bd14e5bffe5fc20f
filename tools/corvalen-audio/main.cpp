// corvalen-audio: plays audio files the way the engine does, for checking
// decoders by ear and by script.
//   info FILE [--soundfont PATH]
//                    the decoder's type name, rate and channels after open,
//                    and for MIDI the synthesiser's name
//   render FILE -o OUT.wav [--seconds N] [--rate HZ] [--no-loop]
//                    [--tempo P] [--soundfont PATH]
//                    the file as music through a Mixer in 256-frame blocks,
//                    a game frame (1/60 s) at a time, each frame decoding a
//                    streaming font's samples as the host does; written as
//                    16-bit stereo; prints the frames and peak, the time the
//                    open took, the slowest frame's sample loading and the
//                    slowest block, and for a streaming font its counts
//   measure IN.wav [--png OUT.png]
//                    peak, loudness, flat tops (clipping), the share of
//                    energy above 16 kHz and the spectral flatness (noise);
//                    with --png, the waveform over the spectrum
//   fixtures DIR     writes every audio fixture of the tests, named by what
//                    it shows, and the SoundFonts plain.sf2 and streaming.sf3
#include <algorithm>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <fmt/format.h>

#include "audio/decoder/decoder_factory.hpp"
#include "audio/decoders/sf2/soundfont_cache.hpp"
#include "audio/midi/midi_decoder.hpp"
#include "audio/mixer/mixer.hpp"
#include "audio/resample/sample_conversion.hpp"
#include "support/audio/decoded.hpp"
#include "support/audio/midi_fixtures.hpp"
#include "support/audio/module_fixtures.hpp"
#include "support/audio/sampled_fixtures.hpp"
#include "support/audio/sf2_files.hpp"
#include "support/audio/sound_measures.hpp"
#include "support/audio/wav.hpp"
#include "support/base/file_bytes.hpp"

namespace {

using namespace corvalen;

// Status 2 marks a wrong command line, apart from the 1 that the commands return when their work
// fails.
int usage() {
  std::fputs(
      "usage: corvalen-audio info FILE [--soundfont PATH]\n"
      "       corvalen-audio render FILE -o OUT.wav [--seconds N] [--rate HZ] [--no-loop] [--tempo P] "
      "[--soundfont PATH]\n"
      "       corvalen-audio measure IN.wav [--png OUT.png]\n"
      "       corvalen-audio fixtures DIR\n",
      stderr);
  return 2;
}

// The error is already printed here, so callers only have to return their failure status on an
// empty result.
std::optional<audio::Bytes> read_file(const std::string& path) {
  auto bytes = test::read_whole_file(path);
  if (!bytes) {
    fmt::print(stderr, "{}\n", bytes.error());
    return std::nullopt;
  }
  return std::move(*bytes);
}

// The whole text has to be a decimal number: an empty string, "44k", "+5" and a value too large
// for long all give nothing. A minus sign is accepted, so the caller checks the range.
std::optional<long> number(std::string_view text) {
  long value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc{} || end != text.data() + text.size()) return std::nullopt;
  return value;
}

using Clock = std::chrono::steady_clock;

// A steady clock does not jump when the system time is set, so a difference is never negative.
double milliseconds_since(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

int info(const std::string& path, const std::string& soundfont) {
  auto bytes = read_file(path);
  if (!bytes) return 1;
  audio::AudioSettings settings;
  settings.soundfont = soundfont;
  const auto decoder = audio::open_decoder(std::move(*bytes), settings, false);
  if (!decoder) {
    fmt::print("{}\n", decoder.error().format_message());
    return 1;
  }
  const auto format = (*decoder)->format();
  // The cast gives null for every decoder that is not a MidiDecoder, and the synthesiser's name is
  // then left out of the line.
  const auto* midi = dynamic_cast<const audio::MidiDecoder*>(decoder->get());
  fmt::print("{} {} Hz {} channels{}{}\n", (*decoder)->type_name(), format.rate, format.channels, midi ? " " : "",
             midi ? midi->synth().name() : "");
  return 0;
}

// The values here apply when an option is absent. Length and rate are in seconds and hertz, and
// main checks the ranges before it calls render, which relies on a positive rate and length.
struct RenderOptions {
  std::string input;
  std::string output;
  long seconds = 10;
  long rate = 44100;
  long tempo = 100;
  bool loop = true;
  std::string soundfont;
};

// Plays the input through a mixer and keeps the output in memory until the whole length is
// rendered, then writes it as one WAV file. Timings are collected on the way and printed only
// after the file is written.
int render(const RenderOptions& options) {
  auto bytes = read_file(options.input);
  if (!bytes) return 1;
  audio::AudioSettings settings;
  settings.soundfont = options.soundfont;
  // Opened first, as a host opens the font it is given before any song.
  if (!options.soundfont.empty()) (void)audio::probe_soundfont(options.soundfont);
  audio::Mixer mixer(settings);
  mixer.output.rate = static_cast<std::uint32_t>(options.rate);
  // The clock starts after the input is read and the font probed, so the reported opening time
  // covers play_bgm alone.
  const auto opening = Clock::now();
  if (auto played = mixer.play_bgm(std::move(*bytes), "Music", 100, static_cast<std::int32_t>(options.tempo), 0, 50);
      !played) {
    fmt::print("{}\n", played.error().format_message());
    return 1;
  }
  const double open_ms = milliseconds_since(opening);
  // Looping can only be turned off once play_bgm has filled a music slot, so this comes after it
  // and before the first block is rendered.
  if (!options.loop) {
    for (auto& slot : mixer.music) {
      if (slot.decoder && !slot.stopped) slot.decoder->set_looping(false);
    }
  }
  // Counts frames, not samples: 10 seconds at 44100 Hz are 441000 frames, each with a left and a
  // right sample.
  const std::size_t total = static_cast<std::size_t>(options.seconds) * static_cast<std::size_t>(options.rate);
  test::WavSound sound{mixer.output.rate, 2, {}};
  // At 44100 Hz a game frame is 735 audio frames. A rate below 60 would divide to 0 and the loop
  // below would never advance, hence the minimum of 1.
  const std::size_t frame_length = std::max<std::size_t>(static_cast<std::size_t>(options.rate) / 60, 1);
  double worst_loading_ms = 0.0;
  std::vector<double> block_ms;
  std::vector<float> block(audio::Mixer::kBlockFrames * 2);
  audio::SoundFontLoading loading;
  for (std::size_t done = 0; done < total; done += frame_length) {
    const auto frame_start = Clock::now();
    // Called once per game frame before its blocks, so the cost of loading is timed apart from the
    // mixing. The result is overwritten each time, and the statistics printed at the end are those
    // of the last call.
    loading = audio::load_soundfont_samples(audio::kSoundFontLoadingPerFrame);
    worst_loading_ms = std::max(worst_loading_ms, milliseconds_since(frame_start));
    // The last game frame is cut short so that exactly `total` frames are rendered.
    const std::size_t frames = std::min(frame_length, total - done);
    for (std::size_t at = 0; at < frames; at += audio::Mixer::kBlockFrames) {
      // The span holds interleaved stereo, hence the factor 2. A game frame of 735 is split into
      // blocks of 256, 256 and 223, so the last block of a frame is usually shorter.
      const std::span<float> out(block.data(), std::min(audio::Mixer::kBlockFrames, frames - at) * 2);
      const auto block_start = Clock::now();
      mixer.render(out);
      // Only the mixer's own work is timed; converting the samples comes after the clock is read.
      block_ms.push_back(milliseconds_since(block_start));
      for (const float sample : out) {
        std::uint8_t stored[2];
        // Uses the engine's own conversion to 16 bits, one sample at a time. The two bytes are
        // then joined low byte first: 0x00 and 0x80 make 32768, which the cast turns into -32768.
        audio::write_sample({&sample, 1}, 1, audio::SampleFormat::S16, stored);
        sound.samples.push_back(static_cast<std::int16_t>(stored[0] | stored[1] << 8));
      }
    }
  }
  int peak = 0;
  // Widening to int lets the lowest sample, -32768, count as a peak of 32768.
  for (const std::int16_t sample : sound.samples) peak = std::max(peak, std::abs(int{sample}));
  if (auto written = test::write_whole_file(options.output, test::write_wav(sound)); !written) {
    fmt::print(stderr, "{}\n", written.error());
    return 1;
  }
  fmt::print("{} frames, peak {}\n", total, peak);
  std::sort(block_ms.begin(), block_ms.end());
  // Picks by rank from the sorted times, rounding down, so the sort above has to come first. One
  // second at 44100 Hz gives 180 blocks: a share of 0.5 takes index 89, 0.999 index 178 and 1.0
  // the last, 179.
  const auto block_at = [&](double share) {
    return block_ms.empty() ? 0.0 : block_ms[static_cast<std::size_t>(share * static_cast<double>(block_ms.size() - 1))];
  };
  fmt::print("open {:.1f} ms, slowest frame's loading {:.1f} ms; blocks: median {:.3f} ms, 99.9% {:.2f} ms, slowest {:.2f} ms\n",
             open_ms, worst_loading_ms, block_at(0.5), block_at(0.999), block_at(1.0));
  const auto& stats = loading.stats;
  // The counts are printed only for a font in streaming mode. Shifting by 20 turns bytes into
  // whole MiB, while the divisions by 1 << 20 keep the fraction.
  if (stats.mode == soundfont_engine::kSfeModeStreaming) {
    fmt::print(
        "streaming font: {} loads, {} refused, {} evicted, peak {:.1f} MiB of a {} MiB budget ({:.1f} MiB all "
        "decoded), {} waiting\n",
        stats.loads, stats.refusals, stats.evictions, static_cast<double>(stats.peak) / (1 << 20), stats.budget >> 20,
        static_cast<double>(stats.decoded_total) / (1 << 20), loading.waiting);
  }
  return 0;
}

int measure(const std::string& path, const std::string& png) {
  auto bytes = read_file(path);
  if (!bytes) return 1;
  const std::optional<test::WavSound> sound = test::read_wav(*bytes);
  if (!sound) {
    fmt::print(stderr, "{}: not a 16-bit PCM WAV file\n", path);
    return 1;
  }
  int peak = 0;
  double energy = 0;
  for (const std::int16_t sample : sound->samples) {
    peak = std::max(peak, std::abs(int{sample}));
    energy += static_cast<double>(sample) * sample;
  }
  // Dividing by 32768 makes full scale 1.0, and the minimum count of 1 keeps a file without
  // samples from dividing by zero. Samples that all sit at 16384 or -16384 give 0.5, about -6
  // dBFS.
  const double rms = std::sqrt(energy / static_cast<double>(std::max<std::size_t>(sound->samples.size(), 1))) / 32768.0;
  // The floor of 1e-9 keeps the logarithm finite, so silence is reported as -180 dBFS.
  fmt::print("peak {} rms {:.1f} dBFS flat-top samples {} above 16 kHz {:.3f} % flatness {:.3f}\n", peak,
             20 * std::log10(std::max(rms, 1e-9)), test::flat_top_samples(*sound),
             100 * test::energy_share_above(*sound, 16000), test::spectral_flatness(*sound));
  if (!png.empty()) {
    if (auto plotted = test::plot_sound(*sound, png); !plotted) {
      fmt::print(stderr, "{}\n", plotted.error());
      return 1;
    }
  }
  return 0;
}

// All fixtures are built before any is written. The first failed write ends the run, and the files
// written before it stay in the folder.
int fixtures(const std::filesystem::path& folder) {
  auto all = test::sampled_fixtures();
  for (auto& fixture : test::midi_fixtures()) all.push_back(std::move(fixture));
  for (auto& fixture : test::module_fixtures()) all.push_back(std::move(fixture));
  for (auto& fixture : test::soundfont_fixtures()) all.push_back(std::move(fixture));
  for (const auto& fixture : all) {
    if (auto written = test::write_whole_file(folder / fixture.name, fixture.bytes); !written) {
      fmt::print(stderr, "{}\n", written.error());
      return 1;
    }
    fmt::print("{}\n", fixture.name);
  }
  return 0;
}

}  // namespace

// The short commands are matched by their exact argument count, so "info FILE --soundfont" without
// a path matches none of them and ends in the usage text. Only render takes options in any order.
int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  if (args.size() == 2 && args[0] == "info") return info(args[1], {});
  if (args.size() == 4 && args[0] == "info" && args[2] == "--soundfont") return info(args[1], args[3]);
  if (args.size() == 2 && args[0] == "fixtures") return fixtures(args[1]);
  if (args.size() == 2 && args[0] == "measure") return measure(args[1], {});
  if (args.size() == 4 && args[0] == "measure" && args[2] == "--png") return measure(args[1], args[3]);
  if (args.size() < 2 || args[0] != "render") return usage();
  RenderOptions options;
  options.input = args[1];
  for (std::size_t i = 2; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (arg == "--no-loop") {
      options.loop = false;
      continue;
    }
    // Every option but --no-loop takes the next argument as its value, whatever it looks like, so
    // one at the end of the line is an error. When an option is repeated, the last value wins.
    if (i + 1 >= args.size()) return usage();
    const std::string& value = args[++i];
    if (arg == "-o") {
      options.output = value;
    } else if (arg == "--soundfont") {
      options.soundfont = value;
    } else {
      // Whatever is not handled above has to carry a positive number. An unknown option is
      // therefore refused either here or in the last branch.
      const auto parsed = number(value);
      if (!parsed || *parsed <= 0) return usage();
      if (arg == "--seconds") {
        options.seconds = *parsed;
      } else if (arg == "--rate") {
        options.rate = *parsed;
      } else if (arg == "--tempo") {
        options.tempo = *parsed;
      } else {
        return usage();
      }
    }
  }
  // The limits bound the memory a render takes, since every sample is kept until the end: 3600
  // seconds at 384000 Hz are already 1382400000 frames.
  if (options.output.empty() || options.rate > 384000 || options.seconds > 3600) return usage();
  return render(options);
}
