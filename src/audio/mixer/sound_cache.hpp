// Sound effects decoded once and kept by name while they play or were
// asked for recently, within a byte budget. Each playback reads the shared
// PCM through its own MemoryPcmDecoder, so a repeated sound costs a lookup
// and a small decoder. Sounds still playing are never evicted: the budget
// only drops idle sounds, oldest first, and idle sounds past the age limit
// go whatever the budget.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "audio/decoder/audio_settings.hpp"
#include "audio/decoder/decoder_factory.hpp"
#include "audio/decoder/memory_pcm_decoder.hpp"

namespace corvalen::audio {

class SoundCache {
 public:
  // Total PCM above which idle sounds are evicted.
  static constexpr std::uint64_t kBudgetBytes = 0x300000;
  // Clock units (game frames) after which an idle sound is evicted.
  static constexpr std::uint64_t kAgeLimit = 180;

  explicit SoundCache(const DecoderFactory& factory = DecoderFactory::built_in());

  // The cached sound of this name (the data is then dropped unread), or the
  // data decoded into a new entry: find, else decode and insert.
  AudioResult<std::shared_ptr<const CachedSound>> get_or_load(std::string_view name, Bytes data,
                                                              const AudioSettings& settings,
                                                              const lcf::LogSink& log = {});
  // The cached sound of this name, marked as used now; null when absent.
  std::shared_ptr<const CachedSound> find(std::string_view name);
  // The data decoded whole, up to limits::kSoundEffectPcmBytes, without
  // touching any cache (a host decodes outside its lock). `log` hears the
  // decoder's warnings.
  static AudioResult<std::shared_ptr<CachedSound>> decode(Bytes data, const AudioSettings& settings,
                                                          const DecoderFactory& factory, const lcf::LogSink& log = {});
  // Caches a decoded sound under its name (an entry already there wins)
  // and runs eviction.
  std::shared_ptr<const CachedSound> insert(std::string_view name, std::shared_ptr<CachedSound> sound);

  // A playback of the sound from its start; when resampled, behind a
  // linear Resampler that still delivers the sound's own format.
  static AudioResult<std::unique_ptr<Decoder>> playback(std::shared_ptr<const CachedSound> sound, bool resampled);
  // get_or_load, then playback.
  AudioResult<std::unique_ptr<Decoder>> wrap_decoder(std::string_view name, Bytes data, const AudioSettings& settings,
                                                     bool resampled, const lcf::LogSink& log = {});

  void evict();
  // Forgets every entry; sounds playing keep their PCM to their end.
  void clear();

  // Once per game frame; saturates. The clock is atomic, so a host may
  // advance it without the lock that guards the rest (one caller at a time).
  void advance_clock();

  const DecoderFactory& factory() const { return *factory_; }
  std::uint64_t clock() const { return clock_.load(std::memory_order_relaxed); }
  std::uint64_t total_bytes() const { return total_bytes_; }
  bool contains(std::string_view name) const { return entries_.contains(name); }

 private:
  const DecoderFactory* factory_;
  std::map<std::string, std::shared_ptr<CachedSound>, std::less<>> entries_;
  std::uint64_t total_bytes_ = 0;
  std::atomic<std::uint64_t> clock_{0};
};

}  // namespace corvalen::audio
