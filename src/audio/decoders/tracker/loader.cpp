/*
 * Recognizes the module format by its tag and hands the bytes to that format's loader, or returns
 * a decode error. Tags at the start of the data are tried before those further in.
 */
#include "audio/decoders/tracker/loader.hpp"

#include <array>

#include "audio/decoder/audio_kind.hpp"
#include "audio/decoders/tracker/format_loaders.hpp"

namespace corvalen::audio {
namespace {

constexpr std::uint64_t kMinModuleBytes = 60;
constexpr std::uint64_t kMinXmBytes = 80;
constexpr std::uint64_t kMinS3mBytes = 96;
constexpr std::uint64_t kMinItBytes = 192;
constexpr std::uint64_t kModTagAt = 1080;

AudioError not_a_module() { return AudioError::decode("not a recognized tracker module"); }

}  // namespace

AudioResult<TrackerSong> load_tracker_module(std::span<const std::uint8_t> data, const lcf::LogSink& log) {
  const tracker::ModuleBytes bytes(data);
  if (bytes.size() < kMinModuleBytes) return std::unexpected(not_a_module());
  if (bytes.tag_at(0, "Extended Module: ")) {
    // The tag already settles the format, so a short header is reported as a broken XM rather than
    // as an unknown module.
    if (bytes.size() < kMinXmBytes) return std::unexpected(AudioError::decode("XM: invalid header"));
    return tracker::load_xm(bytes);
  }
  if (bytes.size() >= kMinItBytes && bytes.tag_at(0, "IMPM")) return tracker::load_it(bytes, log);
  if (bytes.size() < kMinS3mBytes) return std::unexpected(not_a_module());
  if (bytes.tag_at(44, "SCRM")) return tracker::load_s3m(bytes);
  // The fixed-size subspan below needs these four bytes to exist. load_mod also relies on this
  // check for a complete order table.
  if (bytes.fits(kModTagAt, 4)) {
    const auto channels = mod_channel_count(data.subspan<kModTagAt, 4>());
    if (channels) return tracker::load_mod(bytes, *channels);
  }
  return std::unexpected(not_a_module());
}

}  // namespace corvalen::audio
