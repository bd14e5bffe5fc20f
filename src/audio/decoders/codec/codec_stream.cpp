/*
 * Pulls packets from a codec back-end, converts them into a buffer of 16-bit samples and hands
 * them out as little-endian bytes. The buffer holds at most one packet: it is refilled only when
 * less than a frame is left, and a read index marks what has been consumed. The position counts
 * delivered frames, not decoded ones, which makes a loop limit exact even in the middle of a
 * packet. A seek empties the buffer and takes its new position from the back-end.
 */
#include "audio/decoders/codec/codec_stream.hpp"

#include <algorithm>
#include <bit>
#include <cstring>

#include <fmt/format.h>

#include "audio/decoders/codec/codec_samples.hpp"
#include "lcf/propagate.hpp"

namespace corvalen::audio {

AudioResult<CodecStream> CodecStream::open(std::shared_ptr<const Bytes> bytes, const CodecLibrary& library) {
  // The first attempt gets a copy of the shared pointer, since the second one below may still need
  // the bytes.
  CORVALEN_ASSIGN_OR_RETURN(CodecStream stream, open_once(bytes, library, true));
  if (stream.frame_count_ != std::optional<std::uint64_t>{0}) return stream;
  CORVALEN_ASSIGN_OR_RETURN(CodecStream plain, open_once(std::move(bytes), library, false));
  if (plain.frame_count_ == std::optional<std::uint64_t>{0}) plain.frame_count_.reset();
  return plain;
}

AudioResult<CodecStream> CodecStream::open_once(std::shared_ptr<const Bytes> bytes, const CodecLibrary& library,
                                                bool gapless) {
  auto probed = library.probe(bytes, gapless);
  if (!probed) return std::unexpected(AudioError::decode(fmt::format("{} probe failed: {}", library.name, probed.error())));
  CodecStream stream;
  stream.backend_ = std::move(*probed);
  const auto tracks = stream.backend_->tracks();
  const auto track = std::ranges::find_if(tracks, &CodecTrack::has_codec);
  if (track == tracks.end()) return std::unexpected(AudioError::decode("no supported audio track found"));
  stream.sample_rate_ = track->rate != 0 ? track->rate : 44100;
  stream.channels_ = track->channels != 0 ? track->channels : 2;
  stream.track_id_ = track->id;
  stream.frame_count_ = track->frame_count;
  if (auto created = stream.backend_->create_decoder(*track); !created) {
    return std::unexpected(AudioError::decode(fmt::format("{} codec init failed: {}", library.name, created.error())));
  }
  // Clearing the vector in refill keeps this capacity, so packets within the announced size append
  // without allocating during playback.
  stream.pending_.reserve(stream.backend_->max_packet_samples());
  stream.bytes_ = std::move(bytes);
  // Only the address is kept, so the library object must outlive the stream.
  stream.library_ = &library;
  return stream;
}

bool CodecStream::refill() {
  pending_.clear();
  read_index_ = 0;
  while (true) {
    const CodecPacket packet = backend_->next_packet();
    switch (packet.kind) {
      case CodecPacket::Kind::ResetNeeded: backend_->reset_decoder(); continue;
      case CodecPacket::Kind::Recoverable: continue;
      case CodecPacket::Kind::End:
      case CodecPacket::Kind::Fatal: at_end_ = true; return false;
      case CodecPacket::Kind::Samples: break;
    }
    // Packets of other tracks and empty ones are skipped without touching channels_, which must
    // describe the samples in pending_.
    if (packet.track_id != track_id_ || packet.samples.frames == 0 || packet.samples.channels == 0) continue;
    append_codec_samples(packet.samples, pending_);
    channels_ = packet.samples.channels;
    if (!pending_.empty()) return true;
  }
}

CodecStream::Decoded CodecStream::decode_packets(std::span<std::uint8_t> out, bool limit_on, std::int64_t limit) {
  Decoded result;
  if (channels_ == 0 || out.size() < 2u * channels_) return result;
  while (true) {
    // Tested before a refill so that no packet is decoded past the limit. The sign check comes
    // first because a negative limit cast to unsigned would become a huge one.
    if (limit_on && (limit <= 0 || position_ >= static_cast<std::uint64_t>(limit))) {
      result.finished = true;
      return result;
    }
    if (pending_.size() - read_index_ < channels_ && !refill()) {
      result.finished = at_end_;
      return result;
    }
    // Computed after the refill, which may have changed the channel count.
    const std::size_t frame_bytes = 2u * channels_;
    // The smaller of what is buffered and what fits: 1000 samples left in stereo are 500 frames,
    // but 1024 free bytes at 4 bytes a frame take 256. With a limit 100 frames ahead, the next
    // line cuts that to 100.
    std::uint64_t frames = std::min((pending_.size() - read_index_) / channels_, (out.size() - result.written) / frame_bytes);
    if (limit_on) frames = std::min(frames, static_cast<std::uint64_t>(limit) - position_);
    const std::size_t samples = static_cast<std::size_t>(frames) * channels_;
    std::uint8_t* to = out.data() + result.written;
    if constexpr (std::endian::native == std::endian::little) {
      std::memcpy(to, pending_.data() + read_index_, samples * 2);
    } else {
      for (std::size_t i = 0; i < samples; ++i) {
        const auto value = static_cast<std::uint16_t>(pending_[read_index_ + i]);
        to[2 * i] = static_cast<std::uint8_t>(value);
        to[2 * i + 1] = static_cast<std::uint8_t>(value >> 8);
      }
    }
    read_index_ += samples;
    position_ += frames;
    result.written += samples * 2;
    if (out.size() - result.written < frame_bytes) {
      // at_end_ is set only when a refill finds no more packets, so a buffer that the last samples
      // fill exactly is not reported as finished; the next call finds the end and writes nothing.
      result.finished = at_end_;
      return result;
    }
  }
}

bool CodecStream::seek(std::uint64_t frame) {
  // Buffered samples belong to the old position and are dropped before the back-end is asked, so
  // they are gone even when the seek is refused.
  pending_.clear();
  read_index_ = 0;
  at_end_ = false;
  backend_->reset_decoder();
  auto reached = backend_->seek(frame, CodecSeekMode::Accurate);
  if (!reached && frame == 0) reached = backend_->seek(0, CodecSeekMode::Coarse);
  if (!reached) return false;
  position_ = *reached;
  return true;
}

}  // namespace corvalen::audio
