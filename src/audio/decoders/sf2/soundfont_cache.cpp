/*
 * Keeps the last opened font with its path behind one mutex and hands out counted references to
 * it. An open first looks for the same path, and only on a miss reads the file, outside the lock,
 * then swaps the new font in. Loading takes a reference under the lock and works after letting it
 * go, so a slow decode does not block an open.
 */
#include "audio/decoders/sf2/soundfont_cache.hpp"

#include <fmt/format.h>

#include <atomic>
#include <cstring>
#include <mutex>
#include <new>
#include <string_view>
#include <vector>

#include "lcf/propagate.hpp"

namespace corvalen::audio {
namespace se = soundfont_engine;
namespace {

// Path and font belong together and change only under the mutex; the flag is atomic because it is
// also read without it.
struct CacheState {
  std::mutex mutex;
  // Set when an allocation failed under the lock: the cache may be half
  // updated, so it is bypassed from then on.
  std::atomic<bool> poisoned{false};
  std::string path;
  se::SfeFont* font = nullptr;
};

CacheState& cache() {
  static CacheState state;
  return state;
}

// The components of a path without empty and "." ones.
std::vector<std::string_view> components(std::string_view path) {
  // The parts are views into the caller's path and live no longer than it. "a//b/./c" gives a, b,
  // c; ".." is kept as an ordinary part, and links are not resolved.
  std::vector<std::string_view> parts;
  while (!path.empty()) {
    const std::size_t slash = path.find('/');
    const std::string_view part = path.substr(0, slash);
    if (!part.empty() && part != ".") parts.push_back(part);
    if (slash == std::string_view::npos) break;
    path.remove_prefix(slash + 1);
  }
  return parts;
}

bool same_path(std::string_view a, std::string_view b) {
  if (a == b) return true;
  // Splitting drops the empty part before a leading slash, so "/a" and "a" would otherwise compare
  // equal.
  if (a.starts_with('/') != b.starts_with('/')) return false;
  return components(a) == components(b);
}

}  // namespace

std::string soundfont_engine_error_text(std::int32_t code) {
  switch (code) {
    case se::kSfeMissing:
      return "SoundFont file is missing";
    case se::kSfeUnusable:
      return "not a supported SoundFont (SF2/SF3) or MIDI file";
    case se::kSfeNoMemory:
      return "out of memory";
    case se::kSfeReadError:
      return "read error";
    case se::kSfeBadArgument:
      return "invalid argument";
    default:
      return "unknown error";
  }
}

AudioResult<se::SfeFont*> SoundFontCache::open(const std::string& path) {
  CacheState& state = cache();
  const bool bypass = state.poisoned.load();
  if (!bypass) {
    const std::lock_guard lock(state.mutex);
    if (state.font != nullptr && same_path(state.path, path)) {
      se::sfe_retain_font(state.font);
      return state.font;
    }
  }
  // This stays the error when a path with a NUL inside is never passed on: c_str() would end at
  // the NUL and name another file.
  std::int32_t error = se::kSfeBadArgument;
  se::SfeFont* font = nullptr;
  if (std::memchr(path.data(), '\0', path.size()) == nullptr) font = se::sfe_open_font(path.c_str(), kSoundFontSampleBudget, &error);
  if (font == nullptr) {
    return std::unexpected(
        AudioError::decode(fmt::format("soundfont open failed ({}): {}", path, soundfont_engine_error_text(error))));
  }
  // Uncached, the font carries just the caller's reference.
  if (bypass || state.poisoned.load()) return font;
  const std::lock_guard lock(state.mutex);
  se::SfeFont* previous = state.font;
  try {
    // The copy is the step that can throw, so it comes before any reference changes hands.
    state.path = path;
  } catch (const std::bad_alloc&) {
    state.poisoned.store(true);
    return font;
  }
  // The reference from opening goes to the caller and this one to the cache. Two threads that miss
  // together both open the file, and the later one replaces the earlier font.
  se::sfe_retain_font(font);
  state.font = font;
  se::sfe_release_font(previous);
  return font;
}

void purge_soundfont_cache() {
  CacheState& state = cache();
  if (state.poisoned.load()) return;
  const std::lock_guard lock(state.mutex);
  se::sfe_purge_font(state.font);
}

SoundFontLoading load_soundfont_samples(std::chrono::nanoseconds budget) {
  CacheState& state = cache();
  if (state.poisoned.load()) return {};
  se::SfeFont* font = nullptr;
  {
    const std::lock_guard lock(state.mutex);
    font = state.font;
    // This reference keeps the font alive through the decoding below, even if another open
    // replaces it in the cache meanwhile.
    se::sfe_retain_font(font);
  }
  if (font == nullptr) return {};
  SoundFontLoading loading;
  loading.waiting = se::sfe_load_ahead(font, budget.count());
  se::sfe_get_font_stats(font, &loading.stats);
  se::sfe_release_font(font);
  return loading;
}

AudioResult<bool> probe_soundfont(const std::string& path) {
  CORVALEN_ASSIGN_OR_RETURN(se::SfeFont* const font, SoundFontCache::open(path));
  se::SfeFontStats stats{};
  se::sfe_get_font_stats(font, &stats);
  // The stats are copied out before the release, which may drop the last reference.
  se::sfe_release_font(font);
  return stats.mode == se::kSfeModeStreaming;
}

}  // namespace corvalen::audio
