/*
 * Keeps decoded sound effects by name and hands out decoders that play them. A request looks the
 * name up, decodes on a miss and inserts the result, which ends in an eviction pass; the playback
 * then reads the shared PCM. Each playback holds a reference to its sound, and eviction uses the
 * reference count to tell idle sounds from playing ones. The byte total has to change together
 * with the map, because the budget test relies on it.
 */
#include "audio/mixer/sound_cache.hpp"

#include <algorithm>
#include <limits>
#include <vector>

#include "audio/resample/resampler.hpp"
#include "lcf/limits.hpp"
#include "lcf/propagate.hpp"

namespace corvalen::audio {
namespace {

std::uint64_t saturating_add(std::uint64_t a, std::uint64_t b) {
  return b > std::numeric_limits<std::uint64_t>::max() - a ? std::numeric_limits<std::uint64_t>::max() : a + b;
}

std::uint64_t saturating_sub(std::uint64_t a, std::uint64_t b) { return a > b ? a - b : 0; }

}  // namespace

SoundCache::SoundCache(const DecoderFactory& factory) : factory_(&factory) {}

AudioResult<std::shared_ptr<const CachedSound>> SoundCache::get_or_load(std::string_view name, Bytes data,
                                                                        const AudioSettings& settings,
                                                                        const lcf::LogSink& log) {
  if (auto found = find(name)) return found;
  CORVALEN_ASSIGN_OR_RETURN(auto sound, decode(std::move(data), settings, *factory_, log));
  return insert(name, std::move(sound));
}

std::shared_ptr<const CachedSound> SoundCache::find(std::string_view name) {
  const auto found = entries_.find(name);
  if (found == entries_.end()) return nullptr;
  found->second->last_used = clock();
  return found->second;
}

AudioResult<std::shared_ptr<CachedSound>> SoundCache::decode(Bytes data, const AudioSettings& settings,
                                                             const DecoderFactory& factory, const lcf::LogSink& log) {
  CORVALEN_ASSIGN_OR_RETURN(auto decoder, open_decoder(std::move(data), settings, false, factory, log));
  auto sound = std::make_shared<CachedSound>();
  sound->format = decoder->format();
  sound->pcm = read_all(*decoder, limits::kSoundEffectPcmBytes);
  return sound;
}

std::shared_ptr<const CachedSound> SoundCache::insert(std::string_view name, std::shared_ptr<CachedSound> sound) {
  // A host decodes outside its lock, so the name may have been filled since the first lookup.
  // Going on would add this PCM to total_bytes_ although emplace keeps the old entry.
  if (auto found = find(name)) return found;
  sound->last_used = clock();
  total_bytes_ = saturating_add(total_bytes_, sound->pcm.size());
  entries_.emplace(std::string(name), sound);
  // The local `sound` is a second reference, so this pass cannot evict the new entry, even when it
  // exceeds the budget by itself.
  evict();
  return sound;
}

AudioResult<std::unique_ptr<Decoder>> SoundCache::playback(std::shared_ptr<const CachedSound> sound, bool resampled) {
  auto playback = std::make_unique<MemoryPcmDecoder>(std::move(sound));
  if (!resampled) return playback;
  auto resampler = std::make_unique<Resampler>(std::move(playback), false);
  // The PCM is already in the inner decoder, so there is no data to pass. The call is still
  // needed: it settles the sample format and reserves the buffers.
  CORVALEN_RETURN_IF_ERROR(resampler->open({}));
  return resampler;
}

AudioResult<std::unique_ptr<Decoder>> SoundCache::wrap_decoder(std::string_view name, Bytes data,
                                                               const AudioSettings& settings, bool resampled,
                                                               const lcf::LogSink& log) {
  CORVALEN_ASSIGN_OR_RETURN(auto sound, get_or_load(name, std::move(data), settings, log));
  return playback(std::move(sound), resampled);
}

void SoundCache::evict() {
  const auto idle_and_due = [this](const CachedSound& sound) {
    return total_bytes_ > kBudgetBytes || saturating_sub(clock(), sound.last_used) >= kAgeLimit;
  };
  // Only the cache holds a candidate: no playback shares it.
  std::vector<decltype(entries_)::iterator> candidates;
  for (auto it = entries_.begin(); it != entries_.end(); ++it) {
    if (it->second.use_count() == 1 && idle_and_due(*it->second)) candidates.push_back(it);
  }
  // Least recently used first; equal stamps keep the map's name order.
  std::stable_sort(candidates.begin(), candidates.end(),
                   [](const auto& a, const auto& b) { return a->second->last_used < b->second->last_used; });
  for (const auto& it : candidates) {
    // Tested again because each erase lowers the total. With idle sounds of 2 MiB and 1.5 MiB
    // against the 3 MiB budget, dropping the older 2 MiB one leaves 1.5 MiB, so the newer stays
    // unless it has reached the age limit.
    if (!idle_and_due(*it->second)) continue;
    total_bytes_ = saturating_sub(total_bytes_, it->second->pcm.size());
    entries_.erase(it);
  }
}

void SoundCache::clear() {
  entries_.clear();
  total_bytes_ = 0;
}

// Load and store are separate steps, so two callers at once could lose a tick.
void SoundCache::advance_clock() { clock_.store(saturating_add(clock(), 1), std::memory_order_relaxed); }

}  // namespace corvalen::audio
