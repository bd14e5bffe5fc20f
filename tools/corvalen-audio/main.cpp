// corvalen-audio: plays audio files the way the engine does, for checking
// decoders by ear and by script.
//   info FILE        the decoder's type name, rate and channels after open
//   render FILE -o OUT.wav [--seconds N] [--rate HZ] [--no-loop]
//                    [--tempo P] [--soundfont PATH]
//                    the file as music through a Mixer in 256-frame blocks,
//                    written as 16-bit stereo; prints the frames and peak
//   fixtures DIR     writes every audio fixture of the tests, named by what
//                    it shows
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <fmt/format.h>

#include "audio/decoder/decoder_factory.hpp"
#include "audio/mixer/mixer.hpp"
#include "audio/resample/sample_conversion.hpp"
#include "support/audio/sampled_fixtures.hpp"
#include "support/audio/wav.hpp"
#include "support/base/file_bytes.hpp"

namespace {

using namespace corvalen;

int usage() {
  std::fputs(
      "usage: corvalen-audio info FILE\n"
      "       corvalen-audio render FILE -o OUT.wav [--seconds N] [--rate HZ] [--no-loop] [--tempo P] "
      "[--soundfont PATH]\n"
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

int info(const std::string& path) {
  auto bytes = read_file(path);
  if (!bytes) return 1;
  const auto decoder = audio::open_decoder(std::move(*bytes), {}, false);
  if (!decoder) {
    fmt::print("{}\n", decoder.error().format_message());
    return 1;
  }
  const auto format = (*decoder)->format();
  fmt::print("{} {} Hz {} channels\n", (*decoder)->type_name(), format.rate, format.channels);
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
  test::WavSound sound{static_cast<std::uint32_t>(options.rate), 2, {}};
  const std::size_t total = static_cast<std::size_t>(options.seconds) * static_cast<std::size_t>(options.rate);
  std::vector<float> block(audio::Mixer::kBlockFrames * 2);
  int peak = 0;
  for (std::size_t done = 0; done < total; done += audio::Mixer::kBlockFrames) {
    const std::size_t frames = std::min(audio::Mixer::kBlockFrames, total - done);
    const std::span<float> out(block.data(), frames * 2);
    mixer.render(out);
    for (const float sample : out) {
      std::uint8_t stored[2];
      audio::write_sample({&sample, 1}, 1, audio::SampleFormat::S16, stored);
      const auto value = static_cast<std::int16_t>(stored[0] | stored[1] << 8);
      sound.samples.push_back(value);
      peak = std::max(peak, std::abs(int{value}));
    }
  }
  if (auto written = test::write_whole_file(options.output, test::write_wav(sound)); !written) {
    fmt::print(stderr, "{}\n", written.error());
    return 1;
  }
  fmt::print("{} frames, peak {}\n", total, peak);
  return 0;
}

int fixtures(const std::filesystem::path& folder) {
  for (const auto& fixture : test::sampled_fixtures()) {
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
  if (args.size() == 2 && args[0] == "info") return info(args[1]);
  if (args.size() == 2 && args[0] == "fixtures") return fixtures(args[1]);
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
