// corvalen-audio: plays audio files the way the engine does, for checking
// decoders by ear and by script.
//   info FILE [--soundfont PATH]
//                    the decoder's type name, rate and channels after open,
//                    and for MIDI the synthesiser's name
//   render FILE -o OUT.wav [--seconds N] [--rate HZ] [--no-loop]
//                    [--tempo P] [--soundfont PATH]
//                    the file as music through a Mixer in 256-frame blocks,
//                    written as 16-bit stereo; prints the frames and peak
//   measure IN.wav [--png OUT.png]
//                    peak, loudness, flat tops (clipping), the share of
//                    energy above 16 kHz and the spectral flatness (noise);
//                    with --png, the waveform over the spectrum
//   fixtures DIR     writes every audio fixture of the tests, named by what
//                    it shows, and the SoundFonts plain.sf2 and streaming.sf3
#include <charconv>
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
#include "audio/midi/midi_decoder.hpp"
#include "audio/mixer/mixer.hpp"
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

std::optional<audio::Bytes> read_file(const std::string& path) {
  auto bytes = test::read_whole_file(path);
  if (!bytes) {
    fmt::print(stderr, "{}\n", bytes.error());
    return std::nullopt;
  }
  return std::move(*bytes);
}

std::optional<long> number(std::string_view text) {
  long value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc{} || end != text.data() + text.size()) return std::nullopt;
  return value;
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
  const auto* midi = dynamic_cast<const audio::MidiDecoder*>(decoder->get());
  fmt::print("{} {} Hz {} channels{}{}\n", (*decoder)->type_name(), format.rate, format.channels, midi ? " " : "",
             midi ? midi->synth().name() : "");
  return 0;
}

struct RenderOptions {
  std::string input;
  std::string output;
  long seconds = 10;
  long rate = 44100;
  long tempo = 100;
  bool loop = true;
  std::string soundfont;
};

int render(const RenderOptions& options) {
  auto bytes = read_file(options.input);
  if (!bytes) return 1;
  audio::AudioSettings settings;
  settings.soundfont = options.soundfont;
  audio::Mixer mixer(settings);
  mixer.output.rate = static_cast<std::uint32_t>(options.rate);
  if (auto played = mixer.play_bgm(std::move(*bytes), "Music", 100, static_cast<std::int32_t>(options.tempo), 0, 50);
      !played) {
    fmt::print("{}\n", played.error().format_message());
    return 1;
  }
  if (!options.loop) {
    for (auto& slot : mixer.music) {
      if (slot.decoder && !slot.stopped) slot.decoder->set_looping(false);
    }
  }
  const std::size_t total = static_cast<std::size_t>(options.seconds) * static_cast<std::size_t>(options.rate);
  const test::WavSound sound = test::render_mixer(mixer, total);
  int peak = 0;
  for (const std::int16_t sample : sound.samples) peak = std::max(peak, std::abs(int{sample}));
  if (auto written = test::write_whole_file(options.output, test::write_wav(sound)); !written) {
    fmt::print(stderr, "{}\n", written.error());
    return 1;
  }
  fmt::print("{} frames, peak {}\n", total, peak);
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
  const double rms = std::sqrt(energy / static_cast<double>(std::max<std::size_t>(sound->samples.size(), 1))) / 32768.0;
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
    if (i + 1 >= args.size()) return usage();
    const std::string& value = args[++i];
    if (arg == "-o") {
      options.output = value;
    } else if (arg == "--soundfont") {
      options.soundfont = value;
    } else {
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
  if (options.output.empty() || options.rate > 384000 || options.seconds > 3600) return usage();
  return render(options);
}
