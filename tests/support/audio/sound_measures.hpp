// Measures of rendered sound that tell a listener's faults from numbers:
// clipping (flat tops), energy where no music should be (near the Nyquist
// frequency), noise instead of tones (spectral flatness), and a picture of
// the waveform and spectrum to look at.
#pragma once

#include <cstddef>
#include <expected>
#include <filesystem>
#include <string>
#include <vector>

#include "support/audio/wav.hpp"

namespace corvalen::test {

// Samples that lie in flat tops: runs of three or more equal samples of one
// channel at a magnitude of 32000 or more, as a hard clamp leaves them.
std::size_t flat_top_samples(const WavSound& sound);

// The spectrum of the channels' sum, averaged over Hann-windowed blocks of
// 4096 frames: power by frequency bin (bin k is k x rate / 4096 Hz).
std::vector<double> average_power_spectrum(const WavSound& sound);

// The share (0..1) of the sound's energy above `hz`.
double energy_share_above(const WavSound& sound, double hz);

// The geometric over the arithmetic mean of the average power spectrum
// (DC left out): near 1 for white noise, near 0 for music.
double spectral_flatness(const WavSound& sound);

// The waveform (the channels' minimum and maximum per column) over the
// spectrum in decibels (0 to the Nyquist frequency, 120 dB of range).
std::expected<void, std::string> plot_sound(const WavSound& sound, const std::filesystem::path& png);

}  // namespace corvalen::test
