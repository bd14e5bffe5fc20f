/*
 * Reduces a sound to numbers that tests can compare, and draws it as a picture.
 * average_power_spectrum cuts the sound into overlapping windowed blocks, transforms each and adds
 * up the power per bin. The energy share, the flatness and the lower half of the plot read that
 * result, so changing the block size or window affects all three. flat_top_samples works on the
 * samples directly.
 */
#include "support/audio/sound_measures.hpp"

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstdint>
#include <numbers>
#include <vector>

#include "support/image/png.hpp"

namespace corvalen::test {
namespace {

// Must stay a power of two for fft. At 44100 Hz a bin is about 10.8 Hz wide.
constexpr std::size_t kBlock = 4096;

// In place, radix 2; the size is a power of two.
void fft(std::vector<std::complex<double>>& a) {
  const std::size_t n = a.size();
  // Puts the elements in bit-reversed order, with j counting up from the top bit. For n = 8, index
  // 1 (001) swaps with 4 (100). The i < j test swaps each pair once; without it, a second swap
  // would undo the first.
  for (std::size_t i = 1, j = 0; i < n; ++i) {
    std::size_t bit = n >> 1;
    for (; (j & bit) != 0; bit >>= 1) j ^= bit;
    j ^= bit;
    if (i < j) std::swap(a[i], a[j]);
  }
  for (std::size_t len = 2; len <= n; len <<= 1) {
    const std::complex<double> step = std::polar(1.0, -2 * std::numbers::pi / static_cast<double>(len));
    for (std::size_t i = 0; i < n; i += len) {
      std::complex<double> w = 1;
      for (std::size_t k = 0; k < len / 2; ++k) {
        const std::complex<double> u = a[i + k], v = a[i + k + len / 2] * w;
        a[i + k] = u + v;
        a[i + k + len / 2] = u - v;
        w *= step;
      }
    }
  }
}

// Red is the lowest byte and alpha is always opaque: pure red is 0xFF0000FF.
std::uint32_t rgba(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
  return r | static_cast<std::uint32_t>(g) << 8 | static_cast<std::uint32_t>(b) << 16 | 0xFF000000u;
}

}  // namespace

// Looks for clipping, channel by channel: three or more equal samples in a row at 32000 or beyond
// count in full. Four samples of 32767 add 4, two add nothing.
std::size_t flat_top_samples(const WavSound& sound) {
  const std::size_t channels = std::max<std::size_t>(sound.channels, 1);
  const std::size_t frames = sound.samples.size() / channels;
  std::size_t flat = 0;
  for (std::size_t c = 0; c < channels; ++c) {
    std::size_t run = 1;
    // Goes one step past the last frame so that a run reaching the end is also closed and counted.
    for (std::size_t f = 1; f <= frames; ++f) {
      const bool same = f < frames && sound.samples[f * channels + c] == sound.samples[(f - 1) * channels + c];
      if (same) {
        ++run;
        continue;
      }
      if (run >= 3 && std::abs(int{sound.samples[(f - 1) * channels + c]}) >= 32000) flat += run;
      run = 1;
    }
  }
  return flat;
}

std::vector<double> average_power_spectrum(const WavSound& sound) {
  const std::size_t channels = std::max<std::size_t>(sound.channels, 1);
  const std::size_t frames = sound.samples.size() / channels;
  std::vector<double> power(kBlock / 2 + 1, 0.0);
  std::vector<std::complex<double>> block(kBlock);
  // Blocks overlap by half, and a tail too short for a full block is ignored: 44100 frames give 20
  // blocks. Under 4096 frames, the spectrum is all zero.
  for (std::size_t start = 0; start + kBlock <= frames; start += kBlock / 2) {
    for (std::size_t i = 0; i < kBlock; ++i) {
      double sum = 0;
      // Channels are added together, so exactly opposite ones cancel out.
      for (std::size_t c = 0; c < channels; ++c) sum += sound.samples[(start + i) * channels + c];
      // A Hann window fades the block's ends to zero, which limits leakage between bins.
      // Half-overlapped copies add up to 1, so frames away from the ends weigh the same.
      const double window = 0.5 - 0.5 * std::cos(2 * std::numbers::pi * static_cast<double>(i) / kBlock);
      block[i] = sum / 32768.0 * window;
    }
    fft(block);
    for (std::size_t k = 0; k < power.size(); ++k) power[k] += std::norm(block[k]);
  }
  return power;
}

double energy_share_above(const WavSound& sound, double hz) {
  const std::vector<double> power = average_power_spectrum(sound);
  double total = 0, above = 0;
  for (std::size_t k = 0; k < power.size(); ++k) {
    total += power[k];
    if (static_cast<double>(k) * sound.rate / kBlock > hz) above += power[k];
  }
  // Silence, or a sound shorter than one block, has no power and gives 0 instead of dividing by
  // zero.
  return total > 0 ? above / total : 0.0;
}

// Geometric mean over arithmetic mean of the bins: low for a pure tone, much higher for noise. Bin
// 0 is skipped so that a constant offset has less influence.
double spectral_flatness(const WavSound& sound) {
  const std::vector<double> power = average_power_spectrum(sound);
  double log_sum = 0, sum = 0;
  for (std::size_t k = 1; k < power.size(); ++k) {
    // The floor keeps the logarithm finite. In silence all bins sit on it, so the result is about
    // 1.
    const double p = std::max(power[k], 1e-30);
    log_sum += std::log(p);
    sum += p;
  }
  const double n = static_cast<double>(power.size() - 1);
  return sum > 0 ? std::exp(log_sum / n) / (sum / n) : 0.0;
}

std::expected<void, std::string> plot_sound(const WavSound& sound, const std::filesystem::path& png) {
  constexpr std::uint32_t kWidth = 1024, kWave = 256, kSpectrum = 256;
  RgbaImage image{kWidth, kWave + kSpectrum,
                  std::vector<std::uint32_t>(kWidth * (kWave + kSpectrum), rgba(255, 255, 255))};
  const auto put = [&](std::uint32_t x, std::uint32_t y, std::uint32_t colour) {
    image.pixels[y * kWidth + x] = colour;
  };
  const std::size_t channels = std::max<std::size_t>(sound.channels, 1);
  const std::size_t frames = sound.samples.size() / channels;
  for (std::uint32_t x = 0; x < kWidth; ++x) {
    // A column covers at least one frame even when there are fewer frames than columns.
    const std::size_t from = frames * x / kWidth, to = std::max(from + 1, frames * (x + 1) / kWidth);
    int low = 32767, high = -32768;
    for (std::size_t i = from * channels; i < std::min(to, frames) * channels; ++i) {
      low = std::min<int>(low, sound.samples[i]);
      high = std::max<int>(high, sound.samples[i]);
    }
    // Maps 32767 to row 0 and -32768 to row 255.
    const auto row = [](int v) { return static_cast<std::uint32_t>((32767 - v) * (kWave - 1) / 65535); };
    if (low <= high) {
      for (std::uint32_t y = row(high); y <= row(low); ++y) put(x, y, rgba(40, 80, 200));
    }
    put(x, kWave / 2, rgba(200, 200, 200));
  }
  const std::vector<double> power = average_power_spectrum(sound);
  const double peak = std::max(*std::max_element(power.begin(), power.end()), 1e-30);
  for (std::uint32_t x = 0; x < kWidth; ++x) {
    const std::size_t bins = power.size() - 1;
    const std::size_t from = bins * x / kWidth, to = std::max(from + 1, bins * (x + 1) / kWidth);
    double p = 0;
    // Takes the strongest bin, so a narrow tone still shows at full height.
    for (std::size_t k = from; k < to; ++k) p = std::max(p, power[k]);
    const double db = std::clamp(10 * std::log10(std::max(p, 1e-30) / peak), -120.0, 0.0);
    // 0 dB fills the column from the top, -60 dB starts at row 127 and -120 dB leaves one row.
    const auto top = static_cast<std::uint32_t>(-db / 120.0 * (kSpectrum - 1));
    for (std::uint32_t y = top; y < kSpectrum; ++y) put(x, kWave + y, rgba(200, 60, 40));
  }
  // A grey line every 20 dB and every 2 kHz of the spectrum.
  for (std::uint32_t db = 20; db < 120; db += 20)
    for (std::uint32_t x = 0; x < kWidth; x += 2) put(x, kWave + db * (kSpectrum - 1) / 120, rgba(150, 150, 150));
  const double nyquist = sound.rate / 2.0;
  // Stopping below the Nyquist frequency keeps x inside the image.
  for (double hz = 2000; hz < nyquist; hz += 2000) {
    const auto x = static_cast<std::uint32_t>(hz / nyquist * kWidth);
    for (std::uint32_t y = kWave; y < kWave + kSpectrum; y += 2) put(x, y, rgba(150, 150, 150));
  }
  return write_png_rgba(png, image);
}

}  // namespace corvalen::test
