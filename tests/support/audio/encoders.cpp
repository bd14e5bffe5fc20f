/*
 * Encodes generated sound to complete files in memory, through libsndfile for WAV codecs and MP3
 * and through libFLAC for FLAC. Both libraries write through callbacks that receive a pointer to
 * one MemoryFile, whose position lets them go back and patch headers. The bytes may be taken out
 * only after the encoder has been closed or finished, since that is when the last data and the
 * final header are written.
 */
#include "support/audio/encoders.hpp"

#include <FLAC/metadata.h>
#include <FLAC/stream_encoder.h>
#include <sndfile.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace corvalen::test {
namespace {

// A growable file in memory for the encoders' output.
struct MemoryFile {
  ByteVector bytes;
  std::size_t position = 0;

  // Overwrites at the position and grows only for what runs past the end: with 10 bytes, position
  // 8 and 4 bytes to write, two are replaced and two are added.
  void write(const void* data, std::size_t count) {
    if (bytes.size() < position + count) bytes.resize(position + count);
    std::memcpy(bytes.data() + position, data, count);
    position += count;
  }
};

// The handle must be the MemoryFile passed when the encoder was opened, as the cast cannot check
// it.
MemoryFile& file(void* handle) { return *static_cast<MemoryFile*>(handle); }

int sndfile_format(SndfileCodec codec) {
  switch (codec) {
    case SndfileCodec::ImaAdpcm: return SF_FORMAT_WAV | SF_FORMAT_IMA_ADPCM;
    case SndfileCodec::MsAdpcm: return SF_FORMAT_WAV | SF_FORMAT_MS_ADPCM;
    case SndfileCodec::Alaw: return SF_FORMAT_WAV | SF_FORMAT_ALAW;
    case SndfileCodec::Ulaw: return SF_FORMAT_WAV | SF_FORMAT_ULAW;
    case SndfileCodec::Mp3: return SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III;
  }
  // Reached only by a value outside the enum; 0 names neither container nor codec, so the format
  // check in sndfile_encode turns it down.
  return 0;
}

}  // namespace

std::optional<ByteVector> sndfile_encode(const WavSound& sound, SndfileCodec codec) {
  SF_VIRTUAL_IO io{};
  // The callbacks are plain C function pointers, so these lambdas cannot capture and get their
  // file through the handle.
  io.get_filelen = [](void* h) -> sf_count_t { return static_cast<sf_count_t>(file(h).bytes.size()); };
  io.seek = [](sf_count_t offset, int whence, void* h) -> sf_count_t {
    MemoryFile& f = file(h);
    sf_count_t base = whence == SEEK_CUR ? static_cast<sf_count_t>(f.position)
                      : whence == SEEK_END ? static_cast<sf_count_t>(f.bytes.size())
                                           : 0;
    // A target before the start is refused and leaves the position alone. With 100 bytes, -10 from
    // the end gives 90; a target beyond the end is accepted, and a later write grows the file.
    if (base + offset < 0) return -1;
    f.position = static_cast<std::size_t>(base + offset);
    return base + offset;
  };
  io.read = [](void* out, sf_count_t count, void* h) -> sf_count_t {
    MemoryFile& f = file(h);
    // The position may lie past the end, so it is compared before subtracting, which would
    // otherwise wrap. With 100 bytes and position 96, a request for 8 returns 4.
    const std::size_t n = f.position >= f.bytes.size() ? 0 : std::min<std::size_t>(count, f.bytes.size() - f.position);
    if (n != 0) std::memcpy(out, f.bytes.data() + f.position, n);
    f.position += n;
    return static_cast<sf_count_t>(n);
  };
  io.write = [](const void* data, sf_count_t count, void* h) -> sf_count_t {
    file(h).write(data, static_cast<std::size_t>(count));
    return count;
  };
  io.tell = [](void* h) -> sf_count_t { return static_cast<sf_count_t>(file(h).position); };

  SF_INFO info{};
  info.samplerate = static_cast<int>(sound.rate);
  info.channels = sound.channels;
  info.format = sndfile_format(codec);
  // Turns down codecs this library was built without, and also a sound with no channels, before
  // the division by the channel count below.
  if (!sf_format_check(&info)) return std::nullopt;
  MemoryFile out;
  SNDFILE* sf = sf_open_virtual(&io, SFM_WRITE, &info, &out);
  if (sf == nullptr) return std::nullopt;
  const auto frames = static_cast<sf_count_t>(sound.samples.size() / sound.channels);
  if (codec == SndfileCodec::Mp3) {
    // libsndfile 1.2.0 garbles 16-bit samples on their way to LAME; floats pass.
    std::vector<float> samples(sound.samples.size());
    // Scales to the range libsndfile expects of floats: -32768 becomes -1.0 and 16384 becomes 0.5.
    std::ranges::transform(sound.samples, samples.begin(), [](std::int16_t s) { return s / 32768.0f; });
    sf_writef_float(sf, samples.data(), frames);
  } else {
    sf_writef_short(sf, sound.samples.data(), frames);
  }
  // Closing flushes the encoder and completes the header through the callbacks, so it has to come
  // before the bytes are moved out.
  sf_close(sf);
  // A member of a local is not moved implicitly, so without std::move the whole file would be
  // copied.
  return std::move(out.bytes);
}

// Settings and metadata must be in place before the stream is initialised, because libFLAC refuses
// to change them afterwards.
ByteVector flac_encode(const WavSound& sound, std::initializer_list<std::string_view> comments, bool state_length) {
  FLAC__StreamEncoder* encoder = FLAC__stream_encoder_new();
  FLAC__stream_encoder_set_channels(encoder, sound.channels);
  FLAC__stream_encoder_set_bits_per_sample(encoder, 16);
  FLAC__stream_encoder_set_sample_rate(encoder, sound.rate);
  FLAC__stream_encoder_set_compression_level(encoder, 5);
  FLAC__StreamMetadata* tags = FLAC__metadata_object_new(FLAC__METADATA_TYPE_VORBIS_COMMENT);
  for (const auto comment : comments) {
    // The entry only borrows the characters, and the cast is there for the C struct. The true
    // passed to the append makes libFLAC copy them, so the comments need not outlive the call.
    FLAC__StreamMetadata_VorbisComment_Entry entry{static_cast<FLAC__uint32>(comment.size()),
                                                   reinterpret_cast<FLAC__byte*>(const_cast<char*>(comment.data()))};
    FLAC__metadata_object_vorbiscomment_append_comment(tags, entry, true);
  }
  FLAC__StreamMetadata* blocks[] = {tags};
  FLAC__stream_encoder_set_metadata(encoder, blocks, 1);

  MemoryFile out;
  const auto write = [](const FLAC__StreamEncoder*, const FLAC__byte buffer[], size_t bytes, uint32_t, uint32_t,
                        void* h) {
    file(h).write(buffer, bytes);
    return FLAC__STREAM_ENCODER_WRITE_STATUS_OK;
  };
  // Only moves the position; the write that follows then replaces the STREAMINFO bytes in place
  // instead of appending.
  const auto seek = [](const FLAC__StreamEncoder*, FLAC__uint64 offset, void* h) {
    file(h).position = static_cast<std::size_t>(offset);
    return FLAC__STREAM_ENCODER_SEEK_STATUS_OK;
  };
  const auto tell = [](const FLAC__StreamEncoder*, FLAC__uint64* offset, void* h) {
    *offset = file(h).position;
    return FLAC__STREAM_ENCODER_TELL_STATUS_OK;
  };
  // Without seeking the encoder cannot go back to write the length.
  FLAC__stream_encoder_init_stream(encoder, write, state_length ? +seek : nullptr, state_length ? +tell : nullptr,
                                   nullptr, &out);
  // libFLAC takes each sample as a 32-bit integer whatever the bit depth, so the 16-bit values are
  // widened first.
  std::vector<FLAC__int32> samples(sound.samples.begin(), sound.samples.end());
  FLAC__stream_encoder_process_interleaved(encoder, samples.data(),
                                           static_cast<uint32_t>(samples.size() / sound.channels));
  // Encodes the remaining samples and, if it can seek, rewrites STREAMINFO. It still uses the
  // output and the tags, which libFLAC does not copy, so the tags are deleted only afterwards.
  FLAC__stream_encoder_finish(encoder);
  FLAC__stream_encoder_delete(encoder);
  FLAC__metadata_object_delete(tags);
  return std::move(out.bytes);
}

}  // namespace corvalen::test
