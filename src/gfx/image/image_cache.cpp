/*
 * Keeps decoded bitmaps by folder, name, transparency and variant within a byte budget. `load`
 * tries the held images, then the remembered failures, and only then reads and decodes a file. An
 * entry has a strong and a weak pointer: eviction drops the strong one, and the weak one finds the
 * bitmap again while someone else holds it. `resident_bytes_` is the sum of the sizes of entries
 * with a strong pointer, so each change to one must go with a change to the other.
 */
#include "gfx/image/image_cache.hpp"

#include <string>
#include <vector>

#include "gfx/image/builtin_bitmaps.hpp"
#include "gfx/image/decode_image.hpp"
#include "gfx/image/picture_source.hpp"
#include "lcf/propagate.hpp"
#include "vfs/discovery/game_fs.hpp"

namespace corvalen::gfx {
namespace {

// The single-byte name that stands for the built-in System graphic.
constexpr std::string_view kBuiltinSystemName = "\x01";

std::uint64_t byte_size(const Bitmap& bitmap) { return std::uint64_t{bitmap.width()} * bitmap.height() * sizeof(Pixel); }

}  // namespace

ImageCache::ImageCache(std::uint64_t budget)
    : system_graphic_(builtin_system_graphic()), exfont_(builtin_exfont()), budget_(budget) {}

ImageResult<std::shared_ptr<Bitmap>> ImageCache::load(const vfs::GameFileSystem& files, ImageFolder folder,
                                                      std::string_view name, bool transparent, std::uint8_t variant) {
  // Returns the one shared bitmap whatever the transparency or variant, outside the budget and the
  // table.
  if (folder == ImageFolder::System && name == kBuiltinSystemName) return system_graphic_;

  ++clock_;
  const ImageKeyView key{name, transparent, variant, folder};
  if (const auto found = images_.find(key); found != images_.end()) {
    Entry& entry = found->second;
    if (entry.resident) {
      entry.stamp = clock_;
      return entry.resident;
    }
    // Evicted but still in use elsewhere: handing out the same object spares a decode and keeps
    // its holders on one bitmap.
    if (auto alive = entry.weak.lock()) {
      entry.stamp = clock_;
      entry.resident = alive;
      resident_bytes_ += entry.size;
      // A revived image counts against the budget like a new one: one that
      // does not fit stays weak, so it goes once its last holder drops it.
      evict_to_budget();
      return alive;
    }
  }

  const std::string_view folder_text = folder_name(folder);
  // Failures are kept by folder and name alone, so one covers both transparencies and all
  // variants, without a second read or warning. Images are looked up first, so a picture put in by
  // `store` is found even under a name that failed before.
  if (const ImageError* failed = failures_.find(folder_text, name)) return std::unexpected(*failed);
  auto bitmap = read_image(files, folder, name, transparent);
  if (!bitmap) {
    failures_.remember(folder_text, name, bitmap.error());
    lcf::log(log_sink_, lcf::LogLevel::Warning,
             vfs::failed_asset_message(folder_text, name, bitmap.error().format_message()));
    return bitmap;
  }
  insert(ImageKey{std::string(name), transparent, variant, folder}, *bitmap);
  return bitmap;
}

ImageResult<std::shared_ptr<Bitmap>> ImageCache::load_picture(const vfs::GameFileSystem& files,
                                                              std::string_view name, bool transparent) {
  // `store` maps names the same way, which is how an edited picture is found here.
  const PictureSource source = picture_source(name);
  return load(files, source.folder, source.name, transparent, source.variant);
}

ImageResult<std::shared_ptr<Bitmap>> ImageCache::read_image(const vfs::GameFileSystem& files, ImageFolder folder,
                                                            std::string_view name, bool transparent) const {
  static const std::vector<std::string> kExtensions = {".bmp", ".png", ".xyz"};
  const std::string_view folder_text = folder_name(folder);
  auto opened = files.find_asset_or_saved(folder_text, name, kExtensions);
  if (!opened) return std::unexpected(ImageError::decode(fmt::format("asset not found in VFS: {}/{}", folder_text, name)));
  const auto bytes = vfs::read_all_bytes(*opened);
  if (!bytes)
    return std::unexpected(
        ImageError::decode(fmt::format("VFS read failed for {}/{}: {}", folder_text, name, bytes.error())));
  return decode_image(*bytes, transparent, folder_decode_flags(folder));
}

void ImageCache::store(std::string_view name, bool transparent, std::shared_ptr<Bitmap> bitmap) {
  // An edited picture lives only here: room is made before it goes in, so
  // the edit stays resident even when the cache is over its budget.
  const PictureSource source = picture_source(name);
  ImageKey key{std::string(source.name), transparent, source.variant, source.folder};
  // The old entry goes first so that its bytes don't count. With a budget of 100, 90 resident and
  // 40 of them the old picture, a new one of 40 fits without evicting others.
  remove(key);
  evict_to_fit(byte_size(*bitmap));
  place(std::move(key), bitmap);
}

// Unlike `store`, evicts after placing. The new image has the latest stamp and goes last, but one
// larger than the whole budget loses its strong pointer at once and lives on through the caller's.
void ImageCache::insert(ImageKey key, const std::shared_ptr<Bitmap>& bitmap) {
  remove(key);
  place(std::move(key), bitmap);
  evict_to_budget();
}

void ImageCache::remove(const ImageKey& key) {
  if (const auto found = images_.find(key); found != images_.end()) {
    drop_resident(found->second);
    images_.erase(found);
  }
}

void ImageCache::place(ImageKey key, const std::shared_ptr<Bitmap>& bitmap) {
  ++clock_;
  const std::uint64_t size = byte_size(*bitmap);
  // Overwriting an entry would not subtract its size, so both callers remove the key beforehand.
  images_.insert_or_assign(std::move(key), Entry{bitmap, bitmap, size, clock_});
  resident_bytes_ += size;
}

void ImageCache::drop_resident(Entry& entry) {
  if (!entry.resident) return;
  entry.resident.reset();
  // The minimum keeps the unsigned total from wrapping below zero.
  resident_bytes_ -= std::min(resident_bytes_, entry.size);
}

void ImageCache::evict_to_budget() { evict_to_fit(0); }

void ImageCache::evict_to_fit(std::uint64_t incoming) {
  // Each pass drops the resident image with the lowest stamp. With a budget of 100, 80 resident
  // and 30 incoming, dropping one of 20 leaves 60 + 30 and ends the loop; it also ends when
  // nothing is resident, even if the incoming size alone is over.
  while (resident_bytes_ + incoming > budget_) {
    auto oldest = images_.end();
    for (auto it = images_.begin(); it != images_.end(); ++it) {
      if (it->second.resident && (oldest == images_.end() || it->second.stamp < oldest->second.stamp)) oldest = it;
    }
    if (oldest == images_.end()) return;
    drop_resident(oldest->second);
    // An entry whose bitmap is still held elsewhere stays, so that `load` can revive it.
    if (oldest->second.weak.expired()) images_.erase(oldest);
  }
}

// Bitmaps still held elsewhere keep their entries and can be revived; the System graphic and
// ExFont are untouched. Forgetting the failures lets those names be read again.
void ImageCache::clear() {
  for (auto& [key, entry] : images_) drop_resident(entry);
  std::erase_if(images_, [](const auto& item) { return item.second.weak.expired(); });
  tiles_.clear();
  failures_.clear();
}

ImageResult<void> ImageCache::set_game_exfont(std::span<const std::uint8_t> bytes) {
  // A decoding error returns before the assignment, so the previous sheet stays in use.
  CORVALEN_ASSIGN_OR_RETURN(exfont_, decode_image(bytes, true, kAnalyzeAlpha));
  return {};
}

}  // namespace corvalen::gfx
