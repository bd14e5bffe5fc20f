/*
 * Plays Ogg Opus from a packet index built once in memory. open gathers the packets, header, tags
 * and length, then restart_at chooses the packet where decoding begins and how many frames to
 * discard. fill decodes one packet at a time into decoded_, drops those frames and copies the rest
 * until the loop end or the total. Seeking goes through restart_at as well, because next_packet_,
 * skip_, read_index_ and position_ only make sense when set together.
 */
#include "audio/decoders/opus/opus_decoder.hpp"

#include <algorithm>
#include <cstring>
#include <limits>
#include <string_view>

#include <fmt/format.h>

#include "audio/decoders/ogg/ogg_packets.hpp"
#include "audio/decoders/silence.hpp"
#include "audio/decoders/tags/comment_loop_tags.hpp"
#include "lcf/limits.hpp"
#include "lcf/propagate.hpp"

namespace corvalen::audio {
namespace {

constexpr std::string_view kTagsMagic = "OpusTags";
constexpr std::size_t kStereo = 2;
constexpr std::size_t kFrameBytes = kStereo * sizeof(std::int16_t);
// After a reset the decoder's energy and pitch state converge over a few
// packets (80 ms after a reset a tone still plays below 20 dB SNR, after
// 160 ms as cleanly as without a seek): decoding that much before a seek
// or loop target lets the target play settled, without a click.
constexpr std::uint64_t kPreRollSamples = 7680;

}  // namespace

OpusDecoder::OpusDecoder(lcf::LogSink log) : DecoderBase("opus"), log_(std::move(log)) {}

AudioResult<void> OpusDecoder::open(Bytes data) {
  Bytes head_packet;
  CommentLoopTags tags;
  Bytes packet_bytes;
  std::vector<PacketEntry> packets;
  std::size_t count = 0;
  std::uint64_t running = 0;
  // Starts at the usual maximum and grows if a packet claims more, so the buffer reserved below
  // covers both.
  std::uint32_t longest = kMaxOpusPacketSamples;
  walk_ogg_packets(data, [&](std::span<const std::uint8_t> packet) {
    if (count == 0) {
      head_packet.assign(packet.begin(), packet.end());
    } else if (count == 1) {
      // A second packet without the magic is still used up as the tag packet; the tags just stay
      // empty.
      if (packet.size() >= kTagsMagic.size() && std::memcmp(packet.data(), kTagsMagic.data(), kTagsMagic.size()) == 0) {
        tags = read_comment_loop_tags(packet.subspan(kTagsMagic.size()));
      }
    } else {
      const std::uint32_t samples = opus_packet_samples(packet);
      // Offset and start are taken before the packet is added to either sum: two packets of 960
      // samples start at 0 and 960.
      packets.push_back({packet_bytes.size(), static_cast<std::uint32_t>(packet.size()), samples, running});
      packet_bytes.insert(packet_bytes.end(), packet.begin(), packet.end());
      running += samples;
      longest = std::max(longest, samples);
    }
    ++count;
    return packets.size() < limits::kOpusPackets;
  });
  if (count < 2) {
    state_.error_text = "Opus: Error reading file";
    return std::unexpected(AudioError::decode(state_.error_text));
  }
  // The last step that can fail. Up to here the stream is held in locals, and the members are
  // replaced only afterwards.
  CORVALEN_ASSIGN_OR_RETURN(const OpusHead head, parse_opus_head(head_packet));

  // The last granule position includes the pre-skip: 48312 with a pre-skip of 312 leaves 48000
  // playable samples. Without a granule the summed packet durations stand in.
  const std::uint64_t length = find_last_granule(data).transform([](std::int64_t g) {
    return static_cast<std::uint64_t>(g);
  }).value_or(running);
  total_ = length > head.pre_skip ? length - head.pre_skip : 0;
  const LoopWindow window = loop_window_for_tags(static_cast<std::int64_t>(total_), tags);
  loop_start_ = window.loop_start;
  loop_end_ = window.loop_end;
  has_loop_ = window.has_loop;

  auto decoder = make_libopus_packet_decoder(head);
  if (decoder) {
    packet_decoder_ = std::move(*decoder);
  } else {
    packet_decoder_ = std::make_unique<SilentOpusPacketDecoder>();
    lcf::log(log_, lcf::LogLevel::Warning,
             fmt::format("Opus stream plays as silence: {}", decoder.error().format_message()));
  }
  packet_bytes_ = std::move(packet_bytes);
  packets_ = std::move(packets);
  decoded_.clear();
  // Room for the longest packet: fill never allocates.
  decoded_.reserve(std::size_t{longest} * kStereo);
  head_ = head;
  silent_ = false;
  state_.loop_count = 0;
  // Not rewind, which would begin at the loop start instead of the beginning.
  restart_at(0);
  return {};
}

void OpusDecoder::restart_at(std::uint64_t target) {
  finished_ = false;
  decoded_.clear();
  read_index_ = 0;
  if (packet_decoder_) packet_decoder_->reset();
  position_ = target;
  // Positions exclude the pre-skip while packet starts include it, so it is added before any
  // lookup.
  const std::uint64_t sample = target + (head_ ? head_->pre_skip : 0);
  // Finds the first packet that ends after the sample, or the packet count when none does. With
  // packets of 960 samples, sample 959 is in packet 0 and sample 960 in packet 1.
  const auto holding = [&](std::uint64_t s) {
    return static_cast<std::size_t>(
        std::upper_bound(packets_.begin(), packets_.end(), s,
                         [](std::uint64_t v, const PacketEntry& e) { return v < e.start + e.samples; }) -
        packets_.begin());
  };
  const std::size_t target_packet = holding(sample);
  if (target_packet == packets_.size()) {
    next_packet_ = packets_.size();
    skip_ = 0;
    return;
  }
  // Decoding starts at least one packet and kPreRollSamples before the
  // target; what comes before the target is discarded.
  const std::size_t before = target_packet > 0 ? target_packet - 1 : 0;
  // Target 48000 with a pre-skip of 312 is sample 48312, in packet 50 of 960-sample packets. Going
  // back 7680 gives 40632 in packet 42, which starts at 40320, so 7992 frames are dropped. For
  // target 0 the same sum drops just the pre-skip.
  next_packet_ = std::min(before, holding(sample > kPreRollSamples ? sample - kPreRollSamples : 0));
  skip_ = sample - packets_[next_packet_].start;
}

std::int32_t OpusDecoder::fill(std::span<std::uint8_t> out) {
  if (!head_) return -1;
  // Keeps the byte count within the 32-bit return value.
  out = out.first(std::min<std::size_t>(out.size(), std::numeric_limits<std::int32_t>::max()));
  if (silent_) return fill_silence(out, kOpusFormat.channels);
  if (finished_ || out.size() < kFrameBytes) return 0;
  // A loop end beyond the total is ignored, and the stream then plays to its total.
  const std::uint64_t end =
      has_loop_ && loop_end_ >= 0 && static_cast<std::uint64_t>(loop_end_) <= total_ ? static_cast<std::uint64_t>(loop_end_)
                                                                                  : total_;
  std::size_t written = 0;
  while (position_ < end) {
    if (read_index_ >= decoded_.size()) {
      decoded_.clear();
      read_index_ = 0;
      // The packets can run out before the total is reached; playback then ends early.
      if (next_packet_ >= packets_.size()) break;
      const PacketEntry& entry = packets_[next_packet_++];
      const auto decoded = packet_decoder_->decode(
          std::span(packet_bytes_).subspan(static_cast<std::size_t>(entry.offset), entry.length), decoded_);
      if (!decoded) {
        state_.error_text = decoded.error().format_message();
        return -1;
      }
      // The drop may span packets: of 7992 frames, eight packets of 960 go entirely and 312 frames
      // come off the ninth. The loop then starts over, since nothing may be left of this packet.
      const std::uint64_t dropped = std::min<std::uint64_t>(skip_, decoded_.size() / kStereo);
      read_index_ = static_cast<std::size_t>(dropped) * kStereo;
      skip_ -= dropped;
      continue;
    }
    const std::size_t frames = std::min<std::uint64_t>(
        {(out.size() - written) / kFrameBytes, (decoded_.size() - read_index_) / kStereo, end - position_});
    if (frames == 0) break;
    std::memcpy(out.data() + written, decoded_.data() + read_index_, frames * kFrameBytes);
    read_index_ += frames * kStereo;
    position_ += frames;
    written += frames * kFrameBytes;
    // A full buffer returns before finished_ is set, even exactly at the end. The next call then
    // writes nothing and marks the end.
    if (out.size() - written < kFrameBytes) return static_cast<std::int32_t>(written);
  }
  finished_ = true;
  return static_cast<std::int32_t>(written);
}

bool OpusDecoder::rewind() { return seek(0, vfs::SeekFrom::Start); }

std::int32_t OpusDecoder::ticks() const {
  return static_cast<std::int32_t>(
      std::min<std::uint64_t>(position_ / kOpusFormat.rate, std::numeric_limits<std::int32_t>::max()));
}

bool OpusDecoder::seek(std::int64_t offset, vfs::SeekFrom origin) {
  if (origin != vfs::SeekFrom::Start) return false;
  // A loop that ends where it starts has nothing to play, so fill gives zeros from now on. Only
  // another open clears this.
  if (has_loop_ && static_cast<std::int64_t>(loop_start_) == loop_end_) silent_ = true;
  // Offset 0 means the loop start, which is how rewind returns there.
  const std::uint64_t target = offset == 0 ? loop_start_ : static_cast<std::uint64_t>(std::max<std::int64_t>(offset, 0));
  restart_at(std::min(target, total_));
  return true;
}

}  // namespace corvalen::audio
