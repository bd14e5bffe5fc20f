/*
 * Serves decoded samples out of one reserved address range while holding memory to a byte budget.
 * Opening runs in a fixed order: build_slots lays out the arena, reserve_arena maps it, and
 * parse_font rewrites a copy of the preset data so that the parsed regions point into it. After
 * that a region's offset leads through slot_of to a slot, and load_locked or load_ahead reserves
 * room, decodes with the mutex released, then finishes and pins with it held. Pins and the budget
 * meet in make_room, which evicts only slots with no pin.
 */
#include "soundfont_engine/store/sample_store.hpp"

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cstring>
#include <new>

#include "soundfont_engine/parse/generators.hpp"
#include "soundfont_engine/parse/pdta_parser.hpp"
#include "soundfont_engine/riff_bytes.hpp"
#include "soundfont_engine/store/riff_layout.hpp"
#include "soundfont_engine/store/vorbis_memory.hpp"

namespace corvalen::soundfont_engine {
namespace {

// Every slot is followed by this many frames that stay zero, so
// interpolation past a sample's end reads silence.
constexpr std::uint32_t kGuardFrames = 46;
// The arena stays below 2^31 frames.
constexpr std::uint64_t kArenaFrameLimit = std::uint64_t{0xFFFFF} * 2048;


std::uint64_t round_up(std::uint64_t value, std::uint64_t unit) { return (value + unit - 1) / unit * unit; }

// The file the parser reads in streaming mode: a RIFF header whose sample
// data is the arena, then the rewritten preset data. Only the arena is
// handed out in place; the header and the preset data are read.
class SyntheticStream final : public SfeStream {
 public:
  // The header is 32 bytes, so the RIFF size, which leaves out its own first 8, is the arena plus
  // the preset data plus 24. The list size adds 12 for its type and the inner chunk's header. The
  // stream keeps a reference to pdta, which must outlive it.
  SyntheticStream(const std::int16_t* arena, std::uint64_t arena_bytes, const std::vector<std::uint8_t>& pdta)
      : arena_(arena), arena_bytes_(arena_bytes), pdta_(pdta) {
    // build_slots keeps the arena below 2147481600 frames, so its byte count stays under 2^32 and
    // fits the chunk's size field.
    const auto bytes = static_cast<std::uint32_t>(arena_bytes);
    std::memcpy(header_, "RIFF", 4);
    write_u32(header_ + 4, static_cast<std::uint32_t>(arena_bytes + pdta.size() + 24));
    std::memcpy(header_ + 8, "sfbkLIST", 8);
    write_u32(header_ + 16, bytes + 12);
    std::memcpy(header_ + 20, "sdtasmpl", 8);
    write_u32(header_ + 28, bytes);
  }

  // A read lies wholly in the header or wholly in the preset data. One that starts in the arena or
  // runs over an end fails and leaves the position where it was.
  bool read(void* destination, std::size_t count) override {
    auto* out = static_cast<std::uint8_t*>(destination);
    if (position_ < kHeader) {
      if (count > kHeader - position_) return false;
      std::memcpy(out, header_ + position_, count);
    } else {
      if (position_ < pdta_at()) return false;
      const std::uint64_t at = position_ - pdta_at();
      if (at >= pdta_.size() && count > 0) return false;
      if (count > pdta_.size() - at) return false;
      if (count > 0) std::memcpy(out, pdta_.data() + at, count);
    }
    position_ += count;
    return true;
  }

  // Passing over the arena or landing exactly on the end is allowed. Unlike read, this moves the
  // position even when it answers false.
  bool skip(std::size_t count) override {
    position_ += count;
    return position_ <= pdta_at() + pdta_.size();
  }

  // The arena is given only as a whole and only from the byte right after the header, so sample
  // positions the parser works out are arena positions.
  const std::uint8_t* map_samples(std::size_t count) override {
    if (position_ != kHeader || count != arena_bytes_) return nullptr;
    position_ += count;
    return reinterpret_cast<const std::uint8_t*>(arena_);
  }

 private:
  static constexpr std::uint64_t kHeader = 32;
  std::uint64_t pdta_at() const { return kHeader + arena_bytes_; }

  const std::int16_t* arena_;
  std::uint64_t arena_bytes_;
  const std::vector<std::uint8_t>& pdta_;
  std::uint8_t header_[kHeader];
  std::uint64_t position_ = 0;
};

}  // namespace

SfeStoreOpening SfeSampleStore::open(const std::uint8_t* file, std::size_t size, std::uint64_t budget) {
  std::unique_ptr<SfeSampleStore> store(new (std::nothrow) SfeSampleStore());
  if (!store) return {nullptr, kSfeNoMemory, false};
  bool try_plain = false;
  // Once build_slots succeeds try_plain is false, so a failure in the later steps is final.
  // Returning early destroys the store, and with it an arena already mapped.
  std::int32_t error = store->build_slots(file, size, try_plain);
  if (error == kSfeOk) error = store->reserve_arena();
  if (error == kSfeOk) {
    store->budget_ = budget == 0 ? kSfeDefaultBudget : budget;
    error = store->parse_font(file);
  }
  if (error != kSfeOk) return {nullptr, error, try_plain};
  return {std::move(store), kSfeOk, false};
}

SfeSampleStore::~SfeSampleStore() {
  if (arena_ != nullptr) munmap(arena_, arena_bytes_);
}

std::int32_t SfeSampleStore::build_slots(const std::uint8_t* file, std::size_t size, bool& try_plain) {
  // Stays true through the returns that concern the file's content, and is cleared before those
  // caused by the system: an unusable page size or no memory.
  try_plain = true;
  const std::optional<SfeRiffLayout> layout = check_riff_layout(file, size);
  if (!layout) return kSfeUnusable;
  file_ = file;
  file_size_ = size;
  samples_ = file + layout->smpl_at;
  samples_size_ = layout->smpl_size;
  pdta_at_ = layout->pdta_at;
  pdta_size_ = layout->pdta_size;
  shdr_at_ = layout->shdr_at;
  sample_count_ = layout->sample_count();

  const long page = sysconf(_SC_PAGESIZE);
  if (page < 64 || (page & (page - 1)) != 0) {
    try_plain = false;
    return kSfeReadError;
  }
  page_frames_ = static_cast<std::uint32_t>(page / 2);
  try {
    slots_.assign(std::max<std::uint32_t>(sample_count_, 1), SfeSampleSlot{});
  } catch (const std::bad_alloc&) {
    try_plain = false;
    return kSfeNoMemory;
  }
  std::uint64_t total = 0;
  for (std::uint32_t i = 0; i < sample_count_; ++i) {
    const std::uint8_t* h = sample_header_at(file, *layout, i);
    const std::uint32_t start = read_u32(h + 20), end = read_u32(h + 24);
    const std::uint16_t type = static_cast<std::uint16_t>(h[44] | h[45] << 8);
    SfeSampleSlot& slot = slots_[i];
    if ((type & kSampleTypeRom) != 0) {
      // A ROM sample has no data in the file.
    } else if ((type & kSampleTypeCompressed) != 0) {
      ++compressed_count_;
      // For a compressed sample the header's start and end count bytes of the sample data; in the
      // 16-bit branch below they count frames, hence the limit of half the size there and the
      // doubling. A slot that fails its range check keeps kind 0 and no frames.
      if (start < end && end <= samples_size_) {
        slot.source_offset = start;
        slot.source_length = end - start;
        if (auto frames = vorbis_sample_frames(samples_ + start, slot.source_length)) {
          slot.frames = *frames;
          slot.kind = 1;
        }
      }
    } else if (start < end && end <= samples_size_ / 2) {
      slot.kind = 2;
      slot.frames = end - start;
      slot.source_offset = start * 2;
      slot.source_length = slot.frames * 2;
    }
    // With 4096-byte pages a unit is 2048 frames: 2000 frames plus 46 take 2048, while 2010 plus
    // 46 take 4096. An unusable slot still takes a page for its guard, so starts rise strictly
    // from slot to slot, which the search in slot_of relies on.
    const std::uint64_t extent = round_up(std::uint64_t{slot.frames} + kGuardFrames, page_frames_);
    // The clamp never shows in an opened store: an extent that large also takes the total past the
    // limit below, and the build fails.
    slot.extent = static_cast<std::uint32_t>(std::min<std::uint64_t>(extent, UINT32_MAX));
    slot.arena_start = static_cast<std::uint32_t>(std::min<std::uint64_t>(total, UINT32_MAX));
    total += extent;
    if (total >= kArenaFrameLimit) return kSfeUnusable;
    decoded_total_ += std::uint64_t{slot.frames} * 2;
  }
  // A font with no compressed sample gains nothing from the arena, so it is turned down while
  // try_plain is still true.
  if (compressed_count_ == 0) return kSfeUnusable;
  arena_frames_ = total;
  try_plain = false;
  return kSfeOk;
}

std::int32_t SfeSampleStore::reserve_arena() {
  arena_bytes_ = arena_frames_ * 2;
  // This claims addresses rather than memory: a page costs something only once it is written, and
  // reads as zeros until then. The guard frames and samples not yet loaded depend on that.
  void* arena = mmap(nullptr, arena_bytes_, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
  // arena_ is set only after a successful mapping, because the destructor unmaps whatever it
  // holds.
  if (arena == MAP_FAILED) return kSfeNoMemory;
  arena_ = static_cast<std::int16_t*>(arena);
  return kSfeOk;
}

std::int32_t SfeSampleStore::parse_font(const std::uint8_t* file) {
  std::vector<std::uint8_t> pdta;
  try {
    // The file's bytes are const, so the headers are rewritten in a copy. The copy is needed only
    // while the parser runs.
    pdta.assign(file + pdta_at_, file + pdta_at_ + pdta_size_);
  } catch (const std::bad_alloc&) {
    return kSfeNoMemory;
  }
  // Every header now names its slot's range of the arena, loop points
  // inside it, as 16-bit data.
  std::uint8_t* headers = pdta.data() + (shdr_at_ - pdta_at_);
  for (std::uint32_t i = 0; i < sample_count_; ++i) {
    std::uint8_t* h = headers + std::uint64_t{i} * 46;
    const SfeSampleSlot& slot = slots_[i];
    std::uint32_t loop_start = read_u32(h + 28), loop_end = read_u32(h + 32);
    // Loop points of 16-bit samples count from the start of all sample data, those of compressed
    // ones from the sample's own start. With start 1000 and loop start 1200 the offset is 200, and
    // a slot at 4096 gives 4296. A loop point before the start becomes 0, and one past the end is
    // cut to the slot's length.
    if (slot.kind == 2) {
      const std::uint32_t start = read_u32(h + 20);
      loop_start = loop_start < start ? 0 : loop_start - start;
      loop_end = loop_end < start ? 0 : loop_end - start;
    }
    write_u32(h + 20, slot.arena_start);
    write_u32(h + 24, slot.arena_start + slot.frames);
    write_u32(h + 28, slot.arena_start + std::min(loop_start, slot.frames));
    write_u32(h + 32, slot.arena_start + std::min(loop_end, slot.frames));
    h[44] &= static_cast<std::uint8_t>(~0x30);
  }
  // The closing record is not among the sample_count_ rewritten above, so its four position fields
  // would still hold the file's values.
  std::memset(headers + std::uint64_t{sample_count_} * 46 + 20, 0, 16);

  SyntheticStream stream(arena_, arena_bytes_, pdta);
  SfeParseResult parsed = sfe_parse_pdta(stream);
  if (parsed.status == SfeParseStatus::kNoMemory) return kSfeNoMemory;
  // A model that made its own copy of the samples would not see what is later decoded into the
  // arena, so it is refused.
  if (!parsed.model || parsed.model->samples != arena_ || !parsed.model->private_copy.empty()) return kSfeUnusable;
  model_ = std::move(parsed.model);
  return kSfeOk;
}

// The word count is rounded up with one to spare: 100 samples give 163 / 64 + 1 = 3 words. missed
// takes its size from bits, so bits must be declared before it.
SfePinSet::SfePinSet(SfeSampleStore& store_in)
    : store(&store_in),
      bits((store_in.sample_count() + 63) / 64 + 1),
      missed(bits.size(), 0),
      queued(store_in.sample_count(), false) {}

void SfeSampleStore::attach(SfePinSet& pins) {
  const std::lock_guard lock(mutex_);
  attached_.push_back(&pins);
}

void SfeSampleStore::detach(SfePinSet& pins) {
  std::unique_lock lock(mutex_);
  decoded_.wait(lock, [&] { return loading_for_ != &pins; });
  // The partial load keeps a pointer to its set and pins through it on completion, so it must go
  // before the set does. Pins already held are not released here; that is the work of unpin_all.
  if (partial_ && partial_->pins == &pins) cancel_partial(lock);
  std::erase(attached_, &pins);
}

void SfeSampleStore::cancel_partial(std::unique_lock<std::mutex>& lock) {
  // The wait lets go of the mutex, and the thread that was decoding may complete the load and
  // clear partial_ in the meantime, hence the second look.
  decoded_.wait(lock, [&] { return !partial_ || !partial_->busy; });
  if (!partial_) return;
  SfeSampleSlot& slot = slots_[partial_->index];
  slot.loading = false;
  resident_bytes_ -= page_bytes(slot);
  // What was decoded so far is dropped with the pages' contents.
  drop_pages(slot);
  partial_.reset();
  decoded_.notify_all();
}

// Only pages that hold decoded frames are charged. With 4096-byte pages, 2040 frames cost 4096
// bytes although the guard makes the slot's extent 8192; the guard's page is never written. A slot
// without frames costs 0.
std::uint64_t SfeSampleStore::page_bytes(const SfeSampleSlot& slot) const {
  return round_up(std::uint64_t{slot.frames} * 2, std::uint64_t{page_frames_} * 2);
}

void SfeSampleStore::drop_pages(SfeSampleSlot& slot) {
  const std::uint64_t bytes = page_bytes(slot);
  // mmap fails on a length of zero.
  if (bytes == 0) return;
  void* at = arena_ + slot.arena_start;
  // A fresh mapping discards the pages and reads as zeros.
  if (mmap(at, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_FIXED | MAP_NORESERVE, -1, 0) ==
      MAP_FAILED) {
    // The pages are not given back in this case, but the range still reads as zeros.
    std::memset(at, 0, bytes);
  }
}

// Runs without the mutex and writes only inside the slot's own range. When decoding stops early
// the rest of the range is still zero, since it was either never used or dropped before.
bool SfeSampleStore::fill_slot(const SfeSampleSlot& slot) {
  std::int16_t* out = arena_ + slot.arena_start;
  if (slot.kind == 2) {
    std::memcpy(out, samples_ + slot.source_offset, slot.source_length);
    return true;
  }
  return decode_vorbis_sample(samples_ + slot.source_offset, slot.source_length, out, slot.frames);
}

std::optional<std::size_t> SfeSampleStore::slot_of(const SfeRegion& region) const {
  // Finds the first slot that starts after the offset and steps back one. With starts 0, 2048 and
  // 6144, offset 3000 stops at the third slot and gives index 1.
  const auto after = std::upper_bound(slots_.begin(), slots_.begin() + sample_count_, region.offset,
                                      [](std::uint32_t at, const SfeSampleSlot& slot) { return at < slot.arena_start; });
  if (after == slots_.begin()) return std::nullopt;
  return static_cast<std::size_t>(after - slots_.begin() - 1);
}

std::int32_t SfeSampleStore::load_sample(SfePinSet& pins, const SfeRegion& region) {
  const std::optional<std::size_t> index = slot_of(region);
  if (!index) return 1;
  // The acquire pairs with the release in pin, so a thread that sees the bit also sees the decoded
  // frames, and a sample already held costs no lock.
  if ((pins.bits[*index / 64].load(std::memory_order_acquire) & (std::uint64_t{1} << (*index % 64))) != 0) return 1;
  std::unique_lock lock(mutex_);
  return load_locked(pins, *index, !pins.deferred, lock);
}

std::int32_t SfeSampleStore::load_sample_now(SfePinSet& pins, const SfeRegion& region) {
  const std::optional<std::size_t> index = slot_of(region);
  if (!index) return 1;
  std::unique_lock lock(mutex_);
  return load_locked(pins, *index, true, lock);
}

bool SfeSampleStore::make_room(std::uint64_t need) {
  // A sample larger than the whole budget is refused before anything is evicted for it.
  if (need > budget_) return false;
  while (resident_bytes_ + need > budget_) {
    SfeSampleSlot* victim = nullptr;
    for (std::uint32_t i = 0; i < sample_count_; ++i) {
      SfeSampleSlot& s = slots_[i];
      // A slot being decoded is not resident yet, so it cannot be chosen. Empty slots are passed
      // over because dropping them frees nothing.
      if (s.resident && s.pin_count == 0 && s.frames > 0 && (victim == nullptr || s.last_use < victim->last_use)) {
        victim = &s;
      }
    }
    // Everything left is pinned or still loading. Evictions made before this point stand.
    if (victim == nullptr) return false;
    drop_pages(*victim);
    victim->resident = false;
    resident_bytes_ -= page_bytes(*victim);
    ++evictions_;
  }
  return true;
}

bool SfeSampleStore::reserve(SfeSampleSlot& slot) {
  const std::uint64_t need = page_bytes(slot);
  if (!make_room(need)) {
    ++refusals_;
    return false;
  }
  // The room is taken now; the decoding writes only the slot's own pages,
  // which nothing reads until it is resident.
  resident_bytes_ += need;
  // Makes load_locked wait for this decode instead of starting a second one into the same range.
  slot.loading = true;
  return true;
}

void SfeSampleStore::finish(SfeSampleSlot& slot, bool whole) {
  slot.loading = false;
  if (!whole) ++decode_failures_;
  // Set even when the decode fell short, so a damaged sample plays what came out, then silence,
  // and is not decoded again at each note.
  slot.resident = true;
  peak_ = std::max(peak_, resident_bytes_);
  ++loads_;
  decoded_.notify_all();
}

void SfeSampleStore::pin(SfePinSet& pins, std::size_t index) {
  SfeSampleSlot& slot = slots_[index];
  ++slot.pin_count;
  // Age is counted from the latest pin, not from the release, so eviction prefers samples whose
  // last new pin lies furthest back.
  slot.last_use = ++clock_;
  pins.bits[index / 64].fetch_or(std::uint64_t{1} << (index % 64), std::memory_order_release);
}

std::int32_t SfeSampleStore::load_locked(SfePinSet& pins, std::size_t index, bool decode,
                                         std::unique_lock<std::mutex>& lock) {
  const std::uint64_t bit = std::uint64_t{1} << (index % 64);
  if ((pins.bits[index / 64].load(std::memory_order_relaxed) & bit) != 0) return 1;
  SfeSampleSlot& slot = slots_[index];
  // A resident sample is pinned even for a deferred set; only one that would need decoding is left
  // to load_ahead.
  if (!decode && needs_load(slot)) {
    pins.missed[index / 64] |= bit;
    return 0;
  }
  // A sample decoded a piece at a time is wanted whole now; another
  // synthesiser's whole decode of it ends soon.
  if (partial_ && partial_->index == index) cancel_partial(lock);
  // The other decode may have made the slot resident or been cancelled, so needs_load is asked
  // again afterwards.
  decoded_.wait(lock, [&] { return !slot.loading; });
  if (needs_load(slot)) {
    // A refusal is not noted in missed, so nothing retries it until the sample is asked for again.
    if (!reserve(slot)) return 0;
    loading_for_ = &pins;
    lock.unlock();
    const bool whole = fill_slot(slot);
    lock.lock();
    loading_for_ = nullptr;
    finish(slot, whole);
  }
  // The mutex has been held since the slot was found or made resident, so make_room cannot evict
  // it before the pin counts.
  pin(pins, index);
  return 1;
}

void SfeSampleStore::continue_partial(std::unique_lock<std::mutex>& lock,
                                      std::chrono::steady_clock::time_point deadline) {
  // A piece is about a third of a second of a sample at 44.1 kHz.
  constexpr std::uint32_t kPieceFrames = 16384;
  PartialLoad& load = *partial_;
  // While busy is set cancel_partial waits and load_ahead turns back, which keeps load valid once
  // the lock is released.
  load.busy = true;
  lock.unlock();
  if (!load.decoder) {
    const SfeSampleSlot& slot = slots_[load.index];
    load.decoder = std::make_unique<VorbisSampleDecoder>(samples_ + slot.source_offset, slot.source_length,
                                                         arena_ + slot.arena_start, slot.frames);
  }
  bool complete = false;
  // At least one piece is decoded even when the deadline has passed, so a very small budget still
  // makes progress.
  do {
    complete = load.decoder->step(kPieceFrames);
  } while (!complete && std::chrono::steady_clock::now() < deadline);
  lock.lock();
  load.busy = false;
  if (complete) {
    // Both happen under one hold of the lock, so the slot is never resident and unpinned where
    // another thread could evict it.
    finish(slots_[load.index], load.decoder->whole());
    pin(*load.pins, load.index);
    partial_.reset();
  }
  // Needed after an unfinished piece too, because cancel_partial waits for busy to clear.
  decoded_.notify_all();
}

void SfeSampleStore::queue_ahead(SfePinSet& pins, std::span<const SfeRegion* const> regions) {
  const std::lock_guard lock(mutex_);
  pins.deferred = true;
  for (const SfeRegion* region : regions) {
    const std::optional<std::size_t> index = slot_of(*region);
    // queued is not cleared when the sample is loaded, so a slot enters this set's pending list
    // once at most.
    if (!index || pins.queued[*index]) continue;
    pins.queued[*index] = true;
    pins.pending.push_back(static_cast<std::uint32_t>(*index));
  }
}

std::size_t SfeSampleStore::waiting_locked() const {
  std::size_t waiting = 0;
  for (const SfePinSet* pins : attached_) {
    // Entries before next_pending have been taken already. Ten pending with next_pending at 4 and
    // a missed word of binary 101 make 6 + 2 = 8.
    waiting += pins->pending.size() - pins->next_pending;
    for (const std::uint64_t word : pins->missed) waiting += static_cast<std::size_t>(std::popcount(word));
  }
  return waiting;
}

std::size_t SfeSampleStore::load_ahead(std::chrono::nanoseconds budget) {
  const auto start = std::chrono::steady_clock::now();
  std::unique_lock lock(mutex_);
  for (bool loaded = false;; loaded = true) {
    // With a positive budget the clock is not consulted until one round has been made. A zero
    // budget returns here at once and only counts.
    if ((loaded || budget <= std::chrono::nanoseconds::zero()) && std::chrono::steady_clock::now() - start >= budget) {
      return waiting_locked() + (partial_ ? 1 : 0);
    }
    if (partial_) {
      // Another thread decodes its piece: this turn has nothing to do.
      if (partial_->busy) return waiting_locked() + 1;
      continue_partial(lock, start + budget);
      continue;
    }
    // What notes missed comes before what the song will need later.
    SfePinSet* pins = nullptr;
    std::size_t index = 0;
    for (SfePinSet* candidate : attached_) {
      const auto word = std::find_if(candidate->missed.begin(), candidate->missed.end(),
                                     [](std::uint64_t w) { return w != 0; });
      if (word == candidate->missed.end()) continue;
      // Takes the lowest set bit, which the next statement clears. Bit 3 of word 1 is slot 1 * 64
      // + 3 = 67.
      const auto bit = static_cast<std::size_t>(std::countr_zero(*word));
      *word &= *word - 1;
      pins = candidate;
      index = static_cast<std::size_t>(word - candidate->missed.begin()) * 64 + bit;
      break;
    }
    // Reached with pins still null only when no attached set has a missed slot. Sets are served in
    // the order they were attached, one entry a round.
    for (auto it = attached_.begin(); pins == nullptr && it != attached_.end(); ++it) {
      SfePinSet& candidate = **it;
      if (candidate.next_pending == candidate.pending.size()) continue;
      pins = &candidate;
      index = candidate.pending[candidate.next_pending++];
    }
    if (pins == nullptr) return 0;
    if (index >= sample_count_) continue;
    SfeSampleSlot& slot = slots_[index];
    const bool pinned = (pins->bits[index / 64].load(std::memory_order_relaxed) & (std::uint64_t{1} << (index % 64))) != 0;
    // A compressed sample is decoded in pieces, over several turns.
    if (slot.kind == 1 && !pinned && !slot.loading && needs_load(slot)) {
      // The request has already left its queue, so a refusal drops it and the loop goes on to the
      // next.
      if (!reserve(slot)) continue;
      partial_.emplace(PartialLoad{pins, index, nullptr});
      continue_partial(lock, start + budget);
      continue;
    }
    // Handles 16-bit samples, which are a plain copy, and slots already resident, pinned or being
    // decoded by another thread.
    load_locked(*pins, index, true, lock);
  }
}

void SfeSampleStore::unpin_all(SfePinSet& pins) {
  const std::lock_guard lock(mutex_);
  for (std::size_t w = 0; w < pins.bits.size(); ++w) {
    // The exchange takes a word and clears it in one step, and each bit found gives back one pin.
    // The samples stay resident until make_room or purge drops them, so no voice may still be
    // reading them through this set's pins.
    for (std::uint64_t bits = pins.bits[w].exchange(0); bits != 0; bits &= bits - 1) {
      const std::size_t index = w * 64 + static_cast<std::size_t>(std::countr_zero(bits));
      if (index < slots_.size() && slots_[index].pin_count > 0) --slots_[index].pin_count;
    }
  }
}

// Drops every unpinned resident sample whatever the budget. Slots still loading are not resident
// and keep their room.
void SfeSampleStore::purge() {
  const std::lock_guard lock(mutex_);
  for (std::uint32_t i = 0; i < sample_count_; ++i) {
    SfeSampleSlot& slot = slots_[i];
    if (!slot.resident || slot.pin_count != 0 || slot.frames == 0) continue;
    drop_pages(slot);
    slot.resident = false;
    resident_bytes_ -= page_bytes(slot);
    ++evictions_;
  }
}

void SfeSampleStore::fill_stats(SfeFontStats& stats) {
  const std::lock_guard lock(mutex_);
  stats.file_size = file_size_;
  stats.mapped_bytes = file_size_;
  // Includes room reserved for decodes in progress, so it can be above zero while resident_count
  // is 0.
  stats.sample_memory = resident_bytes_;
  stats.budget = budget_;
  stats.peak = peak_;
  stats.decoded_total = decoded_total_;
  stats.sample_count = sample_count_;
  // slots_ holds at least one entry even for a font without samples, so the range ends at
  // sample_count_ and not at the vector's end.
  stats.resident_count = static_cast<std::uint32_t>(
      std::count_if(slots_.begin(), slots_.begin() + sample_count_, [](const SfeSampleSlot& s) {
        return s.resident && s.frames > 0;
      }));
  stats.loads = loads_;
  stats.evictions = evictions_;
  stats.refusals = refusals_;
}

std::uint64_t SfeSampleStore::decode_failures() {
  const std::lock_guard lock(mutex_);
  return decode_failures_;
}

}  // namespace corvalen::soundfont_engine
