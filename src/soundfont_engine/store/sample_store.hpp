// The streaming sample store of SF3 fonts. The file stays mapped; a large
// anonymous arena reserves one page-aligned range per sample; a sample is
// decoded into its range when a note first needs it, and a byte budget
// bounds what stays resident, dropping the least recently used samples no
// synthesiser pins. The parser sees the arena as the file's sample data,
// so regions address samples by arena position.
//
// One mutex guards the slots and counters; the parsed font and the arena's
// addresses never change after opening. Rendering reads the arena without
// the lock: a voice's sample is pinned before the voice starts, and the
// arena stays mapped for the font's whole life (a dropped range reads as
// zeros).
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <vector>

#include "soundfont_engine/api.hpp"
#include "soundfont_engine/parse/font_model.hpp"
#include "soundfont_engine/store/vorbis_memory.hpp"

namespace corvalen::soundfont_engine {

struct SfeSampleSlot {
  std::uint32_t arena_start = 0;  // frames from the arena's start
  std::uint32_t frames = 0;  // decoded length; 0 = unusable
  std::uint32_t extent = 0;  // frames the slot takes in the arena
  std::uint32_t source_offset = 0;  // bytes into the sample data
  std::uint32_t source_length = 0;
  std::int32_t pin_count = 0;
  std::uint64_t last_use = 0;
  std::uint8_t kind = 0;  // 0 unusable, 1 Ogg Vorbis, 2 16-bit PCM
  bool resident = false;
  bool loading = false;  // being decoded, outside the store's lock
};

class SfeSampleStore;

// One synthesiser's hold on the store: a pin bit per slot, and what it
// asked to have loaded ahead. Attached to the store while it lives.
struct SfePinSet {
  explicit SfePinSet(SfeSampleStore& store_in);

  SfeSampleStore* store;
  // Written under the store's mutex; read without it by the synthesiser's
  // own loads, which skip a slot they already pin.
  std::vector<std::atomic<std::uint64_t>> bits;
  // The rest under the store's mutex. Deferred: a note whose sample is not
  // resident leaves it out rather than decode it on the rendering thread,
  // and marks it missed; load_ahead loads the missed slots first, then the
  // pending ones in the order the song first needs them.
  bool deferred = false;
  std::vector<std::uint64_t> missed;
  std::vector<std::uint32_t> pending;
  std::size_t next_pending = 0;
  std::vector<bool> queued;
};

// What opening a store gives: the store, or the error and whether plain
// mode may still be tried (the file is no streaming font at all).
struct SfeStoreOpening {
  std::unique_ptr<SfeSampleStore> store;
  std::int32_t error = kSfeOk;
  bool try_plain = false;
};

class SfeSampleStore {
 public:
  // `file` stays mapped while the store lives; the store owns neither the
  // mapping nor the descriptor (its font does).
  static SfeStoreOpening open(const std::uint8_t* file, std::size_t size, std::uint64_t budget);
  SfeSampleStore(const SfeSampleStore&) = delete;
  SfeSampleStore& operator=(const SfeSampleStore&) = delete;
  ~SfeSampleStore();

  const SfeFontModel& model() const { return *model_; }
  std::uint32_t sample_count() const { return sample_count_; }

  // A pin set serves load_ahead from attach to detach; detach waits while
  // a sample is being decoded for it.
  void attach(SfePinSet& pins);
  void detach(SfePinSet& pins);
  // Makes the region's sample resident and pinned by the set: 1, or 0 when
  // the budget refused it or (deferred, or decoding elsewhere) it is not
  // resident yet. The decoding runs outside the store's lock.
  std::int32_t load_sample(SfePinSet& pins, const SfeRegion& region);
  // The same, decoding even for a deferred set.
  std::int32_t load_sample_now(SfePinSet& pins, const SfeRegion& region);
  // Queues the regions' samples for load_ahead, in order and once each,
  // and makes the set deferred.
  void queue_ahead(SfePinSet& pins, std::span<const SfeRegion* const> regions);
  // Loads what the attached sets missed or queued, for about `budget` (at
  // least one piece when any waits and the budget is not zero), a long
  // compressed sample a piece at a time over several calls; answers how
  // many samples still wait.
  std::size_t load_ahead(std::chrono::nanoseconds budget);
  void unpin_all(SfePinSet& pins);
  void purge();
  // Every field but mode and preset count, as one snapshot.
  void fill_stats(SfeFontStats& stats);
  // Loads whose sample did not decode in full (not in the statistics).
  std::uint64_t decode_failures();

 private:
  SfeSampleStore() = default;
  std::int32_t build_slots(const std::uint8_t* file, std::size_t size, bool& try_plain);
  std::int32_t reserve_arena();
  std::int32_t parse_font(const std::uint8_t* file);
  std::uint64_t page_bytes(const SfeSampleSlot& slot) const;
  void drop_pages(SfeSampleSlot& slot);
  // Whether the slot's decoded frames came out whole.
  bool fill_slot(const SfeSampleSlot& slot);
  std::optional<std::size_t> slot_of(const SfeRegion& region) const;
  // Evicts unpinned samples, least recently used first, until `need` more
  // bytes fit the budget; false when they cannot.
  bool make_room(std::uint64_t need);
  // The load and pin of one slot with the lock held; `decode` false leaves
  // a slot that is not resident missed.
  std::int32_t load_locked(SfePinSet& pins, std::size_t index, bool decode, std::unique_lock<std::mutex>& lock);
  std::size_t waiting_locked() const;
  static bool needs_load(const SfeSampleSlot& slot) { return !slot.resident && slot.frames > 0; }
  // Takes the room for the slot's decoding and marks it loading; false
  // (counted as a refusal) when the budget cannot give it.
  bool reserve(SfeSampleSlot& slot);
  void finish(SfeSampleSlot& slot, bool whole);
  void pin(SfePinSet& pins, std::size_t index);
  // Decodes pieces of the partial load until `deadline`, without the lock;
  // finishes and pins it when complete.
  void continue_partial(std::unique_lock<std::mutex>& lock, std::chrono::steady_clock::time_point deadline);
  // Gives the partial load up (its room, its slot's loading mark), once no
  // thread decodes it.
  void cancel_partial(std::unique_lock<std::mutex>& lock);

  // The compressed sample load_ahead decodes a piece per call.
  struct PartialLoad {
    SfePinSet* pins;
    std::size_t index;
    std::unique_ptr<VorbisSampleDecoder> decoder;  // opened by its first piece
    bool busy = false;  // a thread decodes a piece without the lock
  };

  std::mutex mutex_;
  std::condition_variable decoded_;  // a decode for loading_for_ ended
  SfePinSet* loading_for_ = nullptr;
  std::vector<SfePinSet*> attached_;
  std::optional<PartialLoad> partial_;
  const std::uint8_t* file_ = nullptr;
  std::size_t file_size_ = 0;
  const std::uint8_t* samples_ = nullptr;  // the "smpl" data in the mapping
  std::uint64_t samples_size_ = 0;
  std::uint64_t pdta_at_ = 0, pdta_size_ = 0;
  std::uint64_t shdr_at_ = 0;
  std::uint32_t sample_count_ = 0;
  std::uint32_t compressed_count_ = 0;
  std::vector<SfeSampleSlot> slots_;
  std::uint32_t page_frames_ = 0;
  std::uint64_t arena_frames_ = 0;
  std::int16_t* arena_ = nullptr;
  std::uint64_t arena_bytes_ = 0;
  std::uint64_t decoded_total_ = 0;
  std::unique_ptr<SfeFontModel> model_;
  std::uint64_t budget_ = 0;
  std::uint64_t resident_bytes_ = 0;
  std::uint64_t peak_ = 0;
  std::uint64_t clock_ = 0;
  std::uint64_t loads_ = 0, evictions_ = 0, refusals_ = 0;
  std::uint64_t decode_failures_ = 0;
};

}  // namespace corvalen::soundfont_engine
