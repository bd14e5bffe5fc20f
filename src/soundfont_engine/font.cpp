/*
 * Opens SoundFonts from a path or from memory and manages their shared lifetime. Both ways fill an
 * SfeFontData with the bytes and pass it to open_mapped, which tries the streaming store and falls
 * back to plain mode only when the store allows it. An opened font therefore has either a store or
 * a plain model, and the stats and purge calls branch on that. Failures go through finish, which
 * reports the code and lets the partly built font clean up after itself.
 */
#include "soundfont_engine/font.hpp"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <new>
#include <string_view>

#include "soundfont_engine/parse/pdta_parser.hpp"
#include "soundfont_engine/riff_bytes.hpp"

namespace corvalen::soundfont_engine {
namespace {

// Offset from the start of the file and length of the sample data; both 0 when none was found.
struct SampleChunk {
  std::uint64_t at = 0, size = 0;
};

// The lenient walk of plain mode: where the first "smpl" of the first
// "sdta" list lies, so the parser can use it in place.
SampleChunk find_sample_chunk(const std::uint8_t* file, std::size_t size) {
  if (size < 12 || !id_is(file, "RIFF") || !id_is(file + 8, "sfbk")) return {};
  // The RIFF size leaves out its own 8-byte header: a stored 1000 ends at 1008, or at the file's
  // end if that comes first. Using 64 bits keeps the sum from wrapping.
  const std::uint64_t riff_end = std::min<std::uint64_t>(std::uint64_t{read_u32(file + 4)} + 8, size);
  for (std::uint64_t at = 12; at + 8 <= riff_end;) {
    const std::uint64_t chunk_size = read_u32(file + at + 4);
    const std::uint64_t end = at + 8 + chunk_size;
    // A chunk reaching past its container ends the search with nothing found; reading on would
    // trust a broken size.
    if (end > riff_end) return {};
    // At least 4 bytes are required so that the list type read at offset 8 belongs to this chunk.
    if (chunk_size >= 4 && id_is(file + at, "LIST") && id_is(file + at + 8, "sdta")) {
      // Skips the 8-byte chunk header and the 4-byte list type to reach the first inner chunk.
      for (std::uint64_t sub = at + 12; sub + 8 <= end;) {
        const std::uint64_t sub_size = read_u32(file + sub + 4);
        if (sub + 8 + sub_size > end) return {};
        if (id_is(file + sub, "smpl")) return {sub + 8, sub_size};
        sub = next_chunk_at(file, sub + 8 + sub_size, sub_size, end);
      }
      // Only the first such list counts; later ones are not searched.
      return {};
    }
    at = next_chunk_at(file, end, chunk_size, riff_end);
  }
  return {};
}

// Plain mode plays 16-bit samples only: a compressed sample would play its
// Ogg bytes as noise, so any font with one is refused, whatever the reason
// the streaming store turned it down.
std::int32_t open_plain(SfeFontData& data) {
  const SampleChunk chunk = find_sample_chunk(data.file, data.file_size);
  SfeMemoryStream stream(data.file, data.file_size, chunk.at, chunk.size);
  SfeParseResult parsed = sfe_parse_pdta(stream);
  if (parsed.status == SfeParseStatus::kNoMemory) return kSfeNoMemory;
  // A null model is tested first, since the checks after it read the model. A font without presets
  // is refused too.
  if (!parsed.model || parsed.model->presets.empty() || parsed.compressed_samples) return kSfeUnusable;
  data.plain_model = std::move(parsed.model);
  data.mode = kSfeModePlain;
  return kSfeOk;
}

// Streaming first; plain mode when the file is no streaming font at all.
std::int32_t open_mapped(SfeFontData& data, std::uint64_t budget) {
  // Twelve bytes are the RIFF header and form type, the least that can be recognised. Fonts from
  // memory get their only length check here.
  if (data.file_size < 12) return kSfeUnusable;
  SfeStoreOpening opening = SfeSampleStore::open(data.file, data.file_size, budget);
  if (opening.store) {
    data.store = std::move(opening.store);
    data.mode = kSfeModeStreaming;
    return kSfeOk;
  }
  // The store decides whether plain mode may be tried; otherwise its own error is the answer.
  if (!opening.try_plain) return opening.error;
  return open_plain(data);
}

// Takes ownership of the font. On success the caller receives it; on failure it is destroyed on
// return, which releases any mapping and descriptor it already holds. The error pointer may be
// null.
SfeFont* finish(std::unique_ptr<SfeFont> font, std::int32_t status, std::int32_t* error) {
  if (error != nullptr) *error = status;
  return status == kSfeOk ? font.release() : nullptr;
}

SfeFont* open_path(const char* path, std::uint64_t budget, std::int32_t* error) {
  std::unique_ptr<SfeFont> font(new (std::nothrow) SfeFont());
  if (!font) return finish(nullptr, kSfeNoMemory, error);
  SfeFontData& data = font->data;
  // A signal can interrupt open before it finishes, so EINTR means trying again, not a missing
  // file.
  do {
    data.descriptor = ::open(path, O_RDONLY | O_CLOEXEC);
  } while (data.descriptor < 0 && errno == EINTR);
  if (data.descriptor < 0) return finish(std::move(font), kSfeMissing, error);
  struct stat status {};
  if (fstat(data.descriptor, &status) != 0) return finish(std::move(font), kSfeReadError, error);
  // Checked before the cast and the mapping, because mmap rejects a length of 0.
  if (status.st_size < 12) return finish(std::move(font), kSfeUnusable, error);
  const auto size = static_cast<std::size_t>(status.st_size);
  void* map = mmap(nullptr, size, PROT_READ, MAP_PRIVATE, data.descriptor, 0);
  if (map == MAP_FAILED) return finish(std::move(font), kSfeReadError, error);
  data.file = static_cast<const std::uint8_t*>(map);
  data.file_size = size;
  // Tells the destructor that the bytes are a mapping to release; opening from memory does not set
  // it.
  data.unmap = true;
  const std::int32_t status_code = open_mapped(data, budget);
  // Plain mode needs only the mapping.
  if (status_code == kSfeOk && data.mode == kSfeModePlain) {
    ::close(data.descriptor);
    // Marks the descriptor as gone so the destructor does not close it a second time. In streaming
    // mode it stays open for the font's lifetime.
    data.descriptor = -1;
  }
  return finish(std::move(font), status_code, error);
}

}  // namespace

SfeFontData::~SfeFontData() {
  // The store and the model were built over the file's bytes, so they go before the mapping does.
  store.reset();
  plain_model.reset();
  if (unmap && file != nullptr) munmap(const_cast<std::uint8_t*>(file), file_size);
  if (descriptor >= 0) ::close(descriptor);
}

// The font keeps the caller's pointer and does not free it, so the bytes must stay valid until the
// last reference is released.
SfeFont* sfe_open_font_memory(const std::uint8_t* bytes, std::size_t size, std::uint64_t budget,
                              std::int32_t* error) noexcept {
  try {
    if (bytes == nullptr) return finish(nullptr, kSfeBadArgument, error);
    std::unique_ptr<SfeFont> font(new SfeFont());
    font->data.file = bytes;
    font->data.file_size = size;
    const std::int32_t status = open_mapped(font->data, budget);
    return finish(std::move(font), status, error);
  } catch (const std::bad_alloc&) {
    return finish(nullptr, kSfeNoMemory, error);
  }
}

SfeFont* sfe_open_font(const char* path, std::uint64_t budget, std::int32_t* error) noexcept {
  if (path == nullptr || path[0] == '\0') return finish(nullptr, kSfeBadArgument, error);
  // Allocations further down may throw; unwinding destroys the partly opened font, and the
  // exception becomes a code here.
  try {
    return open_path(path, budget, error);
  } catch (const std::bad_alloc&) {
    return finish(nullptr, kSfeNoMemory, error);
  }
}

void sfe_retain_font(SfeFont* font) noexcept {
  // Relaxed order is enough, because the caller must already hold a reference that keeps the font
  // alive.
  if (font != nullptr) font->references.fetch_add(1, std::memory_order_relaxed);
}

void sfe_release_font(SfeFont* font) noexcept {
  if (font == nullptr) return;
  // fetch_sub returns the count before the decrease, so 1 means this was the last reference. The
  // acquire-release order makes other threads' earlier work on the font visible before it is
  // deleted.
  if (font->references.fetch_sub(1, std::memory_order_acq_rel) == 1) delete font;
}

std::int32_t sfe_get_font_stats(const SfeFont* font, SfeFontStats* stats) noexcept {
  if (font == nullptr || stats == nullptr) return kSfeBadArgument;
  const SfeFontData& data = font->data;
  *stats = SfeFontStats{};
  stats->mode = data.mode;
  stats->preset_count = static_cast<std::int32_t>(data.model().presets.size());
  stats->file_size = data.file_size;
  if (data.store) {
    data.store->fill_stats(*stats);
  } else {
    // Plain mode counts the whole file as mapped, also for a font opened from memory.
    stats->mapped_bytes = data.file_size;
    stats->sample_memory = data.plain_model->private_bytes;
  }
  return kSfeOk;
}

void sfe_purge_font(SfeFont* font) noexcept {
  if (font != nullptr && font->data.store) font->data.store->purge();
}

}  // namespace corvalen::soundfont_engine
