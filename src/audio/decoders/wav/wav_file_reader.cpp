/*
 * Turns a complete WAVE file held in memory into a PcmTrack of 16-bit samples. read_wav_file opens
 * the bytes through libsndfile, then lets the subtype decide how read_all fetches blocks: as int
 * for integer PCM, as float for float and double. Each block is narrowed by from_int or from_float
 * and appended to the track, so both paths fill the same vector.
 */
#include "audio/decoders/wav/wav_file_reader.hpp"

#include <algorithm>
#include <array>
#include <cmath>

#include "audio/decoders/wav/sndfile_source.hpp"

namespace corvalen::audio {
namespace {

constexpr sf_count_t kBlockFrames = 4096;

// libsndfile scales integer samples to the full 32-bit range, so the upper half is the 16-bit
// value: an 8-bit 0x12 arrives as 0x12000000 and gives 0x1200.
std::int16_t from_int(int value) { return static_cast<std::int16_t>(value >> 16); }

std::int16_t from_float(float value) {
  // std::clamp would pass a NaN through, and converting NaN to an integer is undefined, so it
  // becomes silence.
  if (std::isnan(value)) return 0;
  return static_cast<std::int16_t>(std::clamp(value, -1.0f, 1.0f) * 32767.0f);
}

bool is_integer_pcm(int subtype) {
  return subtype == SF_FORMAT_PCM_U8 || subtype == SF_FORMAT_PCM_S8 || subtype == SF_FORMAT_PCM_16 ||
         subtype == SF_FORMAT_PCM_24 || subtype == SF_FORMAT_PCM_32;
}

template <typename Sample, typename Read, typename Convert>
void read_all(SNDFILE* file, int channels, std::vector<std::int16_t>& out, Read read, Convert convert) {
  std::vector<Sample> block(static_cast<std::size_t>(kBlockFrames) * static_cast<std::size_t>(channels));
  while (true) {
    const sf_count_t frames = read(file, block.data(), kBlockFrames);
    if (frames <= 0) return;
    const auto samples = static_cast<std::size_t>(frames) * static_cast<std::size_t>(channels);
    std::transform(block.begin(), block.begin() + static_cast<std::ptrdiff_t>(samples), std::back_inserter(out), convert);
  }
}

}  // namespace

std::optional<PcmTrack> read_wav_file(std::shared_ptr<const Bytes> bytes) {
  // Taken before the move below, which leaves bytes null.
  const std::uint64_t size = bytes->size();
  MemorySource source(std::move(bytes));
  SF_INFO info;
  SndfileHandle file = open_sndfile(source, info);
  if (!file || (info.format & SF_FORMAT_TYPEMASK) != SF_FORMAT_WAV || info.channels <= 0 || info.samplerate <= 0) {
    return std::nullopt;
  }
  const int subtype = info.format & SF_FORMAT_SUBMASK;
  PcmTrack track;
  track.rate = static_cast<std::uint32_t>(info.samplerate);
  track.channels = static_cast<std::uint16_t>(info.channels);
  // The header's frame count reserves no more than the bytes can hold.
  track.samples.reserve(std::min<std::uint64_t>(static_cast<std::uint64_t>(std::max<sf_count_t>(info.frames, 0)) *
                                                    static_cast<std::uint64_t>(info.channels),
                                                size));
  if (is_integer_pcm(subtype)) {
    read_all<int>(file.get(), info.channels, track.samples, sf_readf_int, from_int);
  } else if (subtype == SF_FORMAT_FLOAT || subtype == SF_FORMAT_DOUBLE) {
    read_all<float>(file.get(), info.channels, track.samples, sf_readf_float, from_float);
  } else {
    return std::nullopt;
  }
  if (track.samples.empty()) return std::nullopt;
  return track;
}

}  // namespace corvalen::audio
