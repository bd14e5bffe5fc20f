/*
 * Drives decoders and the mixer in blocks and gathers their output as 16-bit samples that tests
 * can compare. The readers share one byte-to-sample step, while the mixer's floats first go
 * through the library's own conversion. The signal-to-noise measure then takes two such sample
 * lists, lines them up by correlation and compares them value by value.
 */
#include "support/audio/decoded.hpp"

#include "audio/resample/sample_conversion.hpp"
#include "support/base/allocation_counter.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace corvalen::test {
namespace {

// Joins byte pairs with the low byte first: 0x34, 0x12 becomes 0x1234, and 0xFF, 0xFF becomes -1
// through the cast. An odd last byte is dropped.
std::vector<std::int16_t> as_samples(const std::uint8_t* bytes, std::size_t count) {
  std::vector<std::int16_t> samples(count / 2);
  for (std::size_t i = 0; i < samples.size(); ++i) {
    samples[i] = static_cast<std::int16_t>(bytes[2 * i] | bytes[2 * i + 1] << 8);
  }
  return samples;
}

}  // namespace

std::vector<std::int16_t> fill_to_end(audio::Decoder& decoder, std::size_t block_frames, std::size_t max_frames) {
  std::vector<std::int16_t> out;
  // At least one channel, so that the block is not empty for a format that reports none.
  const std::size_t channels = std::max<std::uint16_t>(decoder.format().channels, 1);
  std::vector<std::uint8_t> block(block_frames * channels * 2);
  while (!decoder.is_finished() && out.size() < max_frames * channels) {
    const std::int32_t n = decoder.fill(block);
    // A negative result ends the reading but keeps the samples gathered so far; otherwise it is
    // the number of bytes written, not frames.
    if (n < 0) break;
    const auto samples = as_samples(block.data(), static_cast<std::size_t>(n));
    out.insert(out.end(), samples.begin(), samples.end());
  }
  return out;
}

WavSound looping_read(audio::Decoder& decoder, std::size_t frames) {
  const auto format = decoder.format();
  // Starts zeroed, so whatever a decode call does not write is read back as silence.
  std::vector<std::uint8_t> bytes(frames * format.channels * 2);
  for (std::size_t at = 0; at < bytes.size();) {
    const std::size_t chunk = std::min<std::size_t>(bytes.size() - at, 1024u * format.channels * 2);
    decoder.decode({bytes.data() + at, chunk});
    // Advances by the requested size whatever decode returns, so the loop ends even with a decoder
    // that delivers nothing.
    at += chunk;
  }
  return {format.rate, format.channels, as_samples(bytes.data(), bytes.size())};
}

WavSound render_mixer(audio::Mixer& mixer, std::size_t frames) {
  WavSound sound{mixer.output.rate, 2, {}};
  std::vector<float> block(audio::Mixer::kBlockFrames * 2);
  for (std::size_t done = 0; done < frames; done += audio::Mixer::kBlockFrames) {
    // The last block shrinks to the frames still wanted: for one and a half blocks the second
    // render gets half a block, with two floats per frame.
    const std::span<float> out(block.data(), std::min(audio::Mixer::kBlockFrames, frames - done) * 2);
    mixer.render(out);
    for (const float sample : out) {
      std::uint8_t stored[2];
      audio::write_sample({&sample, 1}, 1, audio::SampleFormat::S16, stored);
      sound.samples.push_back(static_cast<std::int16_t>(stored[0] | stored[1] << 8));
    }
  }
  return sound;
}

RenderAllocations render_allocations(audio::Mixer& mixer, std::uint32_t seconds) {
  std::vector<float> out(audio::Mixer::kBlockFrames * 2);
  RenderAllocations counted;
  // The division drops a last partial block, and widening the seconds first keeps the product from
  // overflowing 32 bits.
  for (std::size_t i = 0; i < std::size_t{seconds} * mixer.output.rate / audio::Mixer::kBlockFrames; ++i) {
    const AllocationCounter counter;
    mixer.render(out);
    counted.allocations += counter.allocations();
    counted.frees += counter.frees();
  }
  return counted;
}

// Needs at least one channel, as both lengths are divided by it. Source and decode may differ in
// length; only the part they share after the delay is removed counts.
double snr_db(const std::vector<std::int16_t>& source, const std::vector<std::int16_t>& decoded,
              std::uint16_t channels, std::size_t max_lag) {
  // The delay: the best correlation of the first channel over a window.
  const std::size_t frames = source.size() / channels;
  const std::size_t decoded_frames = decoded.size() / channels;
  const std::size_t window = std::min<std::size_t>(8192, frames);
  std::size_t best_lag = 0;
  // Lower than any real sum, so the first lag is accepted even when its correlation is negative;
  // on a tie the smaller lag stays.
  double best = -1e300;
  // The second condition keeps the window inside the decode. If the decode is shorter than the
  // window, no lag is tried and the delay stays 0.
  for (std::size_t lag = 0; lag <= max_lag && lag + window <= decoded_frames; ++lag) {
    double sum = 0;
    for (std::size_t i = 0; i < window; i += 2) {
      sum += static_cast<double>(source[i * channels]) * decoded[(i + lag) * channels];
    }
    if (sum > best) {
      best = sum;
      best_lag = lag;
    }
  }
  double signal = 0;
  double noise = 0;
  // With 10000 source frames, 10100 decoded and a delay of 200, 9900 frames are compared. The
  // inner minimum keeps the unsigned subtraction from wrapping.
  const std::size_t compared = std::min(frames, decoded_frames - std::min(decoded_frames, best_lag));
  for (std::size_t i = 0; i < compared * channels; ++i) {
    const double s = source[i];
    const double d = decoded[i + best_lag * channels];
    signal += s * s;
    noise += (s - d) * (s - d);
  }
  if (compared == 0 || signal == 0) return -100.0;
  // The floor under the noise keeps an exact decode finite; a signal 100 times the noise gives 20
  // dB.
  return 10.0 * std::log10(signal / std::max(noise, 1e-9));
}

}  // namespace corvalen::test
