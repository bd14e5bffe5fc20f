/*
 * Wraps a decoder and delivers its audio at another rate or pitch, and as stereo when it is mono.
 * Each fill either passes blocks through or interpolates: pull_block appends the inner decoder's
 * output as floats to frames_, and position_, a fractional index into that buffer, moves on by
 * step() per output frame. source_ is what the inner decoder delivers and target_ what the caller
 * gets; changing either goes through open or set_format, which discard buffered frames whose
 * layout no longer fits. Volume, fades, looping and position are left to the inner decoder.
 */
#include "audio/resample/resampler.hpp"

#include <algorithm>
#include <limits>

#include "audio/resample/sample_conversion.hpp"
#include "lcf/limits.hpp"

namespace corvalen::audio {
namespace {

// Source frames decoded per pull from the inner decoder.
constexpr std::size_t kPullFrames = 512;
// Frames kept behind the read position for the cubic's previous sample.
constexpr std::size_t kKeptBehind = 2;
// The frame buffer is compacted once this many frames lie behind it.
constexpr std::size_t kCompactFrames = 256;
// Frames the buffer can hold at most: a pull starts with fewer than the
// read position plus 4 (the position stays below the compaction point
// plus one step) and adds at most one pull.
constexpr std::size_t kBufferedFramesMax =
    kCompactFrames + kKeptBehind + 2 * static_cast<std::size_t>(limits::kResamplerMaxStep) + 4 + kPullFrames;

// A format without channels counts as one, so neither a stride nor a frame size that lengths are
// divided by becomes zero through it.
std::size_t channels_of(AudioFormat format) { return std::max<std::size_t>(format.channels, 1); }

std::size_t frame_bytes(AudioFormat format) { return channels_of(format) * sample_size(format.sample_type); }

std::string channel_count_text(std::uint16_t channels) {
  return fmt::format("unsupported channel count: {}", channels);
}

}  // namespace

// type_name_ and source_ read the parameter that inner_ then moves from. Members initialise in
// declaration order, so both have to be declared before inner_.
Resampler::Resampler(std::unique_ptr<Decoder> inner, bool cubic)
    : type_name_(inner->type_name()), source_(inner->format()), inner_(std::move(inner)), cubic_(cubic) {
  target_ = {source_.rate, source_.channels, SampleFormat::S16};
}

AudioResult<void> Resampler::open(Bytes data) {
  if (auto opened = inner_->open(std::move(data)); !opened) return opened;
  type_name_ = inner_->type_name();
  const AudioFormat inner_format = inner_->format();
  // Interpolation works in a stack array of kResamplerMaxChannels values, so a wider source is
  // refused before anything is set up for it.
  if (inner_format.channels > limits::kResamplerMaxChannels) {
    return std::unexpected(AudioError::decode(channel_count_text(inner_format.channels)));
  }
  // S16 stays S16 and every other type is requested as F32. The inner decoder may settle on
  // something else, so its format is read back into source_.
  const SampleFormat type = inner_format.sample_type == SampleFormat::S16 ? SampleFormat::S16 : SampleFormat::F32;
  target_ = {inner_format.rate, inner_format.channels, type};
  inner_->set_format(target_);
  adopt_source(inner_->format());
  upmix_ = false;
  reset_frames();
  return {};
}

AudioResult<void> Resampler::open_reader(vfs::ReadStream& reader) { return open_from_reader(*this, reader); }

std::int32_t Resampler::decode(std::span<std::uint8_t> out) { return looping_read(*this, out); }

Bytes Resampler::decode_all() { return read_all(*this); }

// The inner decoder is asked for its own rate, never the wanted one; the difference is made up by
// resampling, so the rate plays no part in the result. An unsupported sample type keeps the
// current one and returns false.
bool Resampler::set_format(AudioFormat wanted) {
  const bool supported = wanted.sample_type == SampleFormat::S16 || wanted.sample_type == SampleFormat::F32;
  const SampleFormat type = supported ? wanted.sample_type : target_.sample_type;
  inner_->set_format({source_.rate, wanted.channels, type});
  adopt_source(inner_->format());
  target_.rate = wanted.rate < 2 ? 1 : wanted.rate;
  target_.sample_type = type;
  // Mono is doubled here when the inner decoder stays mono. For a 22050 Hz mono source and a
  // wanted 44100 Hz stereo, source_ keeps one channel, target_ gets two, and the call succeeds.
  upmix_ = source_.channels == 1 && wanted.channels == 2;
  target_.channels = upmix_ ? std::uint16_t{2} : std::max<std::uint16_t>(wanted.channels, 1);
  return type == wanted.sample_type && (source_.channels == wanted.channels || upmix_);
}

void Resampler::adopt_source(AudioFormat source) {
  // Frames buffered in another layout cannot be read in the new one.
  if (source.channels != source_.channels || source.sample_type != source_.sample_type) reset_frames();
  source_ = source;
  if (source_.channels > limits::kResamplerMaxChannels) return;  // pull_block refuses to read it
  // Reserving the largest sizes now keeps later pulls from allocating on the audio thread.
  raw_.reserve(kPullFrames * frame_bytes(source_));
  frames_.reserve(kBufferedFramesMax * channels_of(source_));
}

// Drops frames that were pulled but not yet played; the inner decoder is not moved back to them.
void Resampler::reset_frames() {
  frames_.clear();
  buffered_ = 0;
  position_ = 0.0;
  finished_ = inner_->is_finished();
}

bool Resampler::resampling() const { return source_.rate != target_.rate || (pitch_ != 100 && !pitch_by_inner_); }

double Resampler::step() const {
  const double speed = pitch_by_inner_ ? 1.0 : std::max(pitch_, 1) / 100.0;
  const double step = std::max<std::uint32_t>(source_.rate, 1) * speed / std::max<std::uint32_t>(target_.rate, 1);
  return std::min(step, limits::kResamplerMaxStep);
}

std::int32_t Resampler::fill(std::span<std::uint8_t> out) {
  const std::size_t frame_size = frame_bytes(target_);
  // Capped so that the byte count returned fits in an int32, and rounded down to whole frames.
  const std::size_t frames =
      std::min(out.size(), static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max())) / frame_size;
  if (!resampling()) return fill_through(out, frames, frame_size);
  if (frames == 0) return 0;
  return with_sample_format(target_.sample_type, [&](auto type) {
    return fill_resampled<decltype(type)::value>(out, frames, frame_size);
  });
}

template <SampleFormat T>
std::int32_t Resampler::fill_resampled(std::span<std::uint8_t> out, std::size_t frames, std::size_t frame_size) {
  const std::size_t out_channels = std::max<std::uint16_t>(target_.channels, 1);
  const double step = this->step();
  const std::size_t stride = channels_of(source_);
  const std::size_t chans = std::min(stride, limits::kResamplerMaxChannels);
  float values[limits::kResamplerMaxChannels];
  for (std::size_t i = 0; i < frames; ++i) {
    auto j = static_cast<std::size_t>(position_);
    // The cubic reads up to frame j + 2, so pulling starts before that runs short: at j = 510 with
    // 512 frames buffered, another block is fetched. A pull of zero frames ends the loop, or a
    // decoder that is idle but not finished would hang it.
    while (buffered_ <= j + 3 && !inner_->is_finished()) {
      const auto added = pull_block(kPullFrames);
      if (!added) return -1;
      if (*added == 0) break;
    }
    j = static_cast<std::size_t>(position_);
    // Nothing is left at the position, so the block comes back short. Only a finished inner
    // decoder makes this the end; otherwise a later call can continue.
    if (j >= buffered_) {
      if (inner_->is_finished()) finished_ = true;
      return static_cast<std::int32_t>(i * frame_size);
    }
    const auto t = static_cast<float>(position_ - static_cast<double>(j));
    const float t2 = t * t;
    const float t3 = t2 * t;
    const std::size_t last = buffered_ - 1;
    const float* p = &frames_[j * stride];
    if (cubic_) {
      // At the buffer's edges the missing neighbours are replaced by the nearest frame.
      const float* o = &frames_[(j == 0 ? 0 : j - 1) * stride];
      const float* q = &frames_[std::min(j + 1, last) * stride];
      const float* s = &frames_[std::min(j + 2, last) * stride];
      for (std::size_t c = 0; c < chans; ++c) {
        // Catmull-Rom spline through p and q: t = 0 gives p and t = 1 gives q, while o and s only
        // shape the slopes.
        values[c] = 0.5f * ((3 * p[c] - o[c] - 3 * q[c] + s[c]) * t3 + (2 * o[c] - 5 * p[c] + 4 * q[c] - s[c]) * t2 +
                            (q[c] - o[c]) * t + 2 * p[c]);
      }
    } else if (j < last) {
      const float* q = p + stride;
      // For p = 0.2, q = 0.6 and t = 0.25 this gives 0.3.
      for (std::size_t c = 0; c < chans; ++c) values[c] = p[c] + (q[c] - p[c]) * t;
    } else {
      // The last buffered frame has no successor to blend with, so it is held.
      std::copy(p, p + chans, values);
    }
    write_frame<T>({values, chans}, out_channels, out.data() + i * frame_size);
    position_ += step;
    // The position never goes below 0, so truncation is its floor.
    const auto whole = static_cast<std::size_t>(position_);
    // Erasing in batches avoids shifting the buffer for every frame. At position 258.5, with
    // enough buffered, 256 frames go and the position becomes 2.5: the same source frame and
    // fraction, with two frames still behind it.
    if (whole >= kKeptBehind + kCompactFrames) {
      // Frames the position has passed are never read again, even when it
      // has run past the buffer's end.
      const std::size_t drop = std::min(whole - kKeptBehind, buffered_);
      frames_.erase(frames_.begin(), frames_.begin() + static_cast<std::ptrdiff_t>(drop * stride));
      buffered_ -= drop;
      position_ -= static_cast<double>(drop);
    }
  }
  return static_cast<std::int32_t>(frames * frame_size);
}

std::int32_t Resampler::fill_through(std::span<std::uint8_t> out, std::size_t frames, std::size_t frame_size) {
  // With identical layouts the inner decoder writes straight into `out`. Anything else, a source
  // without channels included, takes the detour through float frames below.
  if (source_.channels == target_.channels && source_.channels >= 1 && source_.sample_type == target_.sample_type &&
      !upmix_) {
    if (inner_->is_finished()) {
      finished_ = true;
      return 0;
    }
    const std::int32_t n = inner_->decode(out.first(frames * frame_size));
    if (n < 0) {
      error_text_ = inner_->error_text();
      return n;
    }
    finished_ = inner_->is_finished();
    // A partial frame at the end of the stream is dropped, as a pull does.
    return n - n % static_cast<std::int32_t>(frame_size);
  }
  const std::size_t stride = channels_of(source_);
  const std::size_t out_channels = std::max<std::uint16_t>(target_.channels, 1);
  std::size_t written = 0;
  std::size_t chunk = 0;
  do {
    // The pulled frames are read back from index 0, so the buffer has to be empty before each
    // pull.
    reset_frames();
    const auto pulled = pull_block(std::min(kPullFrames, frames - written));
    if (!pulled) return -1;
    chunk = *pulled;
    with_sample_format(target_.sample_type, [&](auto type) {
      for (std::size_t f = 0; f < chunk; ++f) {
        write_frame<decltype(type)::value>({frames_.data() + f * stride, stride}, out_channels,
                                           out.data() + (written + f) * frame_size);
      }
    });
    written += chunk;
  } while (chunk > 0);
  finished_ = inner_->is_finished();
  return static_cast<std::int32_t>(written * frame_size);
}

// Appends up to kPullFrames frames to frames_ and returns how many. Zero means nothing was
// available; nullopt means failure, with the reason in error_text_.
std::optional<std::size_t> Resampler::pull_block(std::size_t wanted) {
  if (inner_->is_finished()) return 0;
  if (source_.channels > limits::kResamplerMaxChannels) {
    error_text_ = channel_count_text(source_.channels);
    return std::nullopt;
  }
  const std::size_t frame_size = frame_bytes(source_);
  const std::size_t bytes = std::min(wanted, kPullFrames) * frame_size;
  if (raw_.size() < bytes) raw_.resize(bytes);
  const std::int32_t r = inner_->decode({raw_.data(), bytes});
  if (r < 0) {
    error_text_ = inner_->error_text();
    return std::nullopt;
  }
  const std::size_t got = std::min(static_cast<std::size_t>(r), bytes) / frame_size;
  if (got == 0) return 0;
  const std::size_t stride = channels_of(source_);
  decode_block_to_f32({raw_.data(), got * frame_size}, source_.sample_type, got * stride, frames_);
  buffered_ += got;
  return got;
}

bool Resampler::rewind() { return seek(0, vfs::SeekFrom::Start); }

bool Resampler::seek(std::int64_t offset, vfs::SeekFrom origin) {
  if (!inner_->seek(offset, origin)) return false;
  // Frames pulled before the seek would otherwise play first. A failed seek leaves them in place.
  reset_frames();
  return true;
}

AudioFormat Resampler::format() const {
  AudioFormat format = target_;
  if (upmix_) format.channels = 2;
  return format;
}

bool Resampler::set_pitch(std::int32_t percent) {
  // An inner decoder that accepts the pitch applies it itself, and step() then leaves it out so it
  // does not count twice. Otherwise resampling does the work, so the call succeeds either way.
  pitch_by_inner_ = inner_->set_pitch(percent);
  pitch_ = percent < 2 ? 1 : percent;
  return true;
}

std::string_view Resampler::error_text() const {
  return error_text_.empty() ? inner_->error_text() : std::string_view{error_text_};
}

// The inner decoder can be finished while its last frames still wait in frames_, so when
// resampling this turns true only after the position has passed them.
bool Resampler::is_finished() const { return finished_; }
std::int32_t Resampler::pitch() const { return pitch_; }
std::string_view Resampler::type_name() const { return type_name_; }
void Resampler::advance_midi_clock(std::int64_t) {}

void Resampler::pause() { inner_->pause(); }
void Resampler::resume() { inner_->resume(); }
// The samples written here are not scaled; whoever mixes them applies these gains.
Gains Resampler::gains() const { return inner_->gains(); }
void Resampler::set_volume(std::int32_t volume) { inner_->set_volume(volume); }
void Resampler::set_fade(std::int32_t target_volume, std::int32_t ms) { inner_->set_fade(target_volume, ms); }
// Frames are pulled ahead of need, so this can be further along than what has been output.
std::int64_t Resampler::tell() const { return inner_->tell(); }
void Resampler::update(std::int64_t elapsed_us) { inner_->update(elapsed_us); }
bool Resampler::is_looping() const { return inner_->is_looping(); }
void Resampler::set_looping(bool looping) { inner_->set_looping(looping); }
std::int32_t Resampler::loop_count() const { return inner_->loop_count(); }
void Resampler::increment_loop_count() { inner_->increment_loop_count(); }
std::int32_t Resampler::pan() const { return inner_->pan(); }
void Resampler::set_pan(std::int32_t pan) { inner_->set_pan(pan); }
std::int32_t Resampler::ticks() const { return inner_->ticks(); }
bool Resampler::is_usable() const { return inner_->is_usable(); }

}  // namespace corvalen::audio
