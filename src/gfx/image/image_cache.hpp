// The one place game images are found, read, decoded and kept. Images stay
// resident up to a byte budget; past it the least recently used lose the
// cache's reference but are revived without decoding while anything else
// still holds them. The cache also makes the 16 x 16 bitmaps of single
// chipset tiles and holds the built-in System graphic and the ExFont
// sheet.
//
// Names from game data go only to the file system's asset search, which
// validates them; the cache never builds a path. Every failure is returned
// and the caller decides what to draw instead. A failed load is also
// remembered by folder and name and logged once: asset folders do not
// change while a game runs, so the same failure is answered from memory
// until `clear`.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>

#include "gfx/bitmap/bitmap.hpp"
#include "gfx/image/image_error.hpp"
#include "gfx/image/image_folder.hpp"
#include "gfx/image/image_key.hpp"
#include "lcf/log_sink.hpp"
#include "vfs/discovery/failed_assets.hpp"

namespace corvalen::vfs {
class GameFileSystem;
}

namespace corvalen::gfx {

class ImageCache {
 public:
  // `budget` bytes of pixels (4 a pixel) stay resident.
  explicit ImageCache(std::uint64_t budget);

  // The image `name` of `folder` (".bmp", ".png" then ".xyz"), decoded with
  // the folder's flags. A System image named by the single byte 0x01 is the
  // built-in System graphic. Not found: "asset not found in VFS: {}/{}";
  // unreadable: "VFS read failed for {}/{}: {}"; a decode error as it
  // came. A failed load changes no entry; its error is remembered for the
  // folder and name (whatever the transparency and variant) and logged as
  // one warning, and later loads of them answer it without a look at the
  // files.
  ImageResult<std::shared_ptr<Bitmap>> load(const vfs::GameFileSystem& files, ImageFolder folder,
                                            std::string_view name, bool transparent, std::uint8_t variant = 0);

  // The image a picture's image name points to (picture_source.hpp),
  // loaded as above.
  ImageResult<std::shared_ptr<Bitmap>> load_picture(const vfs::GameFileSystem& files, std::string_view name,
                                                    bool transparent);

  // Puts an edited picture where load_picture finds it for the same name
  // and transparency, so later loads of that picture return it. Older entries are evicted
  // first to make room, so the edited picture is resident when the call
  // returns, even on a cache over its budget.
  void store(std::string_view name, bool transparent, std::shared_ptr<Bitmap> bitmap);

  // Drops the resident references of the least recently used entries
  // until the resident bytes are within the budget; entries whose bitmap
  // died with that go. May leave the newest entry non-resident. Runs after
  // every insertion and revival.
  void evict_to_budget();

  // Drops every resident reference and every entry whose bitmap died, the
  // tile bitmaps and the remembered failures. Bitmaps held elsewhere can
  // still be revived.
  void clear();

  // The 16 x 16 bitmap of upper-layer tile `tile_id` (10000 .. 10143) of a
  // chipset, made once per chipset name and id and kept until `clear`.
  std::shared_ptr<Bitmap> tile_bitmap(std::string_view chipset_name, const Bitmap& chipset, std::int32_t tile_id);

  // Makes a game's ExFont image (decoded with transparency) the ExFont
  // sheet; on a decode error the sheet stays as it was.
  ImageResult<void> set_game_exfont(std::span<const std::uint8_t> bytes);

  const std::shared_ptr<Bitmap>& system_graphic() const { return system_graphic_; }
  const std::shared_ptr<Bitmap>& exfont() const { return exfont_; }
  std::uint64_t resident_bytes() const { return resident_bytes_; }

  // Where the warning of a failed load goes; none: nowhere.
  void set_log_sink(lcf::LogSink sink) { log_sink_ = std::move(sink); }

 private:
  struct Entry {
    std::weak_ptr<Bitmap> weak;
    // Present while the entry counts against the budget.
    std::shared_ptr<Bitmap> resident;
    std::uint64_t size = 0;
    // The clock at the last use; unique.
    std::uint64_t stamp = 0;
  };

  struct TileKey {
    std::string chipset;
    std::int32_t tile_id = 0;
  };
  struct TileKeyView {
    std::string_view chipset;
    std::int32_t tile_id = 0;
  };
  struct TileKeyHash {
    using is_transparent = void;
    std::size_t operator()(const TileKeyView& key) const;
    std::size_t operator()(const TileKey& key) const { return (*this)(TileKeyView{key.chipset, key.tile_id}); }
  };
  struct TileKeyEqual {
    using is_transparent = void;
    static TileKeyView view(const TileKeyView& key) { return key; }
    static TileKeyView view(const TileKey& key) { return {key.chipset, key.tile_id}; }
    template <typename A, typename B>
    bool operator()(const A& a, const B& b) const {
      return view(a).chipset == view(b).chipset && view(a).tile_id == view(b).tile_id;
    }
  };

  // Finds, reads and decodes an image that is not in the table.
  ImageResult<std::shared_ptr<Bitmap>> read_image(const vfs::GameFileSystem& files, ImageFolder folder,
                                                  std::string_view name, bool transparent) const;
  // Replaces any entry under the key with a resident one, then evicts.
  void insert(ImageKey key, const std::shared_ptr<Bitmap>& bitmap);
  void remove(const ImageKey& key);
  // Adds a resident entry; the key must be absent.
  void place(ImageKey key, const std::shared_ptr<Bitmap>& bitmap);
  // Evicts until `incoming` more bytes fit within the budget, or nothing
  // resident is left.
  void evict_to_fit(std::uint64_t incoming);
  void drop_resident(Entry& entry);

  std::unordered_map<ImageKey, Entry, ImageKeyHash, ImageKeyEqual> images_;
  std::unordered_map<TileKey, std::shared_ptr<Bitmap>, TileKeyHash, TileKeyEqual> tiles_;
  vfs::FailedAssets<ImageError> failures_;
  lcf::LogSink log_sink_;
  std::shared_ptr<Bitmap> system_graphic_;
  std::shared_ptr<Bitmap> exfont_;
  std::uint64_t clock_ = 0;
  std::uint64_t resident_bytes_ = 0;
  std::uint64_t budget_;
};

}  // namespace corvalen::gfx
