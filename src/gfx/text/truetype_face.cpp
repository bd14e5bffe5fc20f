/*
 * Wraps FreeType so that fonts can be opened from memory, queried and rasterised into white
 * bitmaps with coverage as alpha. One process-wide library object makes and drops every face under
 * a mutex, while calls on an open face take no lock. `load` must succeed before any query, since
 * the other methods use the face unchecked. Advance and render both load into the face's single
 * glyph slot, so each overwrites what the previous one left there.
 */
#include "gfx/text/truetype_face.hpp"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_SFNT_NAMES_H

#include <cmath>
#include <mutex>
#include <string_view>
#include <utility>

#include "lcf/text/codec/text_codec.hpp"

namespace corvalen::gfx {
namespace {

// Debian's FreeType has no FT_Error_String: the message comes from
// FreeType's own error list.
std::string_view freetype_message(FT_Error error) {
#undef FTERRORS_H_
// These macros turn the error list into a switch: the header expands `FT_ERRORDEF` for each error,
// and each expansion becomes a case returning its message.
#define FT_ERROR_START_LIST switch (error) {
#define FT_ERRORDEF(e, v, s) \
  case v:                    \
    return s;
#define FT_ERROR_END_LIST }
#include FT_ERRORS_H
  return "unknown error";
}

// One FreeType library for every face: setting up its modules cost more
// than loading a small font. FreeType lets the faces of one library live
// on different threads as long as making and dropping faces is serialised.
class SharedLibrary {
 public:
  static SharedLibrary& instance() {
    // Built on first use; C++ makes this initialisation thread-safe.
    static SharedLibrary shared;
    return shared;
  }
  ~SharedLibrary() {
    // Faces must be dropped before this runs, because `FT_Done_FreeType` also destroys those still
    // open.
    if (library_ != nullptr) FT_Done_FreeType(library_);
  }
  SharedLibrary(const SharedLibrary&) = delete;
  SharedLibrary& operator=(const SharedLibrary&) = delete;

  FT_Error new_face(std::span<const std::uint8_t> bytes, FT_Face* face) {
    // A failed set-up is reported again for each face, so `load` can pass on its message.
    if (library_ == nullptr) return init_error_;
    const std::lock_guard lock(mutex_);
    return FT_New_Memory_Face(library_, bytes.data(), static_cast<FT_Long>(bytes.size()), 0, face);
  }
  void done_face(FT_Face face) {
    const std::lock_guard lock(mutex_);
    FT_Done_Face(face);
  }

 private:
  SharedLibrary() {
    init_error_ = FT_Init_FreeType(&library_);
    if (init_error_ != 0) library_ = nullptr;
  }

  FT_Library library_ = nullptr;
  FT_Error init_error_ = 0;
  std::mutex mutex_;
};

}  // namespace

// FreeType reads from `bytes` for as long as the face is open, so the two are kept together and
// the buffer must not change.
struct TrueTypeFace::Impl {
  std::vector<std::uint8_t> bytes;
  FT_Face face = nullptr;

  ~Impl() {
    // The destructor body runs before the members are destroyed, so the face is closed while its
    // bytes still exist.
    if (face != nullptr) SharedLibrary::instance().done_face(face);
  }
};

TrueTypeFace::TrueTypeFace(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
// Defaulted here because `std::unique_ptr` needs the complete `Impl` to delete it.
TrueTypeFace::~TrueTypeFace() = default;

std::expected<std::unique_ptr<TrueTypeFace>, std::string> TrueTypeFace::load(std::span<const std::uint8_t> bytes,
                                                                              std::int32_t pixel_size) {
  auto impl = std::make_unique<Impl>();
  impl->bytes.assign(bytes.begin(), bytes.end());
  if (const FT_Error error = SharedLibrary::instance().new_face(impl->bytes, &impl->face)) {
    // Keeps the destructor from closing a face that was never opened.
    impl->face = nullptr;
    return std::unexpected(std::string(freetype_message(error)));
  }
  const auto size = static_cast<FT_UInt>(pixel_size < 1 ? 1 : pixel_size);
  // A width of 0 means the same as the height. On failure `impl` goes out of scope and closes the
  // face.
  if (const FT_Error error = FT_Set_Pixel_Sizes(impl->face, 0, size)) {
    return std::unexpected(std::string(freetype_message(error)));
  }
  // The constructor is private, so `std::make_unique` cannot call it.
  return std::unique_ptr<TrueTypeFace>(new TrueTypeFace(std::move(impl)));
}

std::vector<std::string> TrueTypeFace::family_names() const {
  std::vector<std::string> names;
  const FT_UInt count = FT_Get_Sfnt_Name_Count(impl_->face);
  for (FT_UInt i = 0; i < count; ++i) {
    FT_SfntName record{};
    // An unreadable record is skipped, while a platform above 4 ends the whole search.
    if (FT_Get_Sfnt_Name(impl_->face, i, &record) != 0) continue;
    if (record.platform_id > 4) break;
    if (record.name_id != 1) continue;
    const bool unicode = record.platform_id == 0 || (record.platform_id == 3 && record.encoding_id <= 1);
    if (!unicode) continue;
    // UTF-16BE; an odd length or a lone surrogate reads as U+FFFD.
    names.push_back(lcf::codec::encoding(lcf::codec::EncodingId::Utf16Be).decode({record.string, record.string_len}));
  }
  return names;
}

// This and the next two values are in unscaled font units, not pixels; divide by the units per em
// and multiply by the pixel size to convert.
std::uint16_t TrueTypeFace::units_per_em() const { return impl_->face->units_per_EM; }
std::int16_t TrueTypeFace::ascender() const { return impl_->face->ascender; }
std::int16_t TrueTypeFace::descender() const { return impl_->face->descender; }

std::uint32_t TrueTypeFace::glyph_index(char32_t code_point) const {
  return FT_Get_Char_Index(impl_->face, code_point);
}

std::int32_t TrueTypeFace::advance(std::uint32_t glyph) const {
  // A glyph that fails to load counts as zero width. For the others, a linear advance of 0x78000
  // is 7.5 pixels and rounds to 8.
  if (FT_Load_Glyph(impl_->face, glyph, FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP) != 0) return 0;
  // The unrounded advance, 16.16 pixels.
  return static_cast<std::int32_t>(std::lround(static_cast<double>(impl_->face->glyph->linearHoriAdvance) / 65536.0));
}

FaceGlyph TrueTypeFace::render(std::uint32_t glyph) const {
  // Starts with an empty bitmap instead of a null pointer, so callers can read `coverage` even
  // after a failure.
  FaceGlyph result{Bitmap::create(0, 0, true), 0, 0};
  if (FT_Load_Glyph(impl_->face, glyph, FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP | FT_LOAD_RENDER) != 0) return result;
  const FT_GlyphSlot slot = impl_->face->glyph;
  const FT_Bitmap& source = slot->bitmap;
  // Set before the blank test, so a glyph without pixels, such as a space, still reports its
  // bearings.
  result.left = slot->bitmap_left;
  result.top = slot->bitmap_top;
  if (source.pixel_mode != FT_PIXEL_MODE_GRAY || source.width == 0 || source.rows == 0) return result;
  auto bitmap = Bitmap::create(source.width, source.rows, true);
  if (bitmap->empty()) return result;
  for (unsigned int y = 0; y < source.rows; ++y) {
    // Rows are `pitch` bytes apart, which may differ from the width and may be negative, hence the
    // signed arithmetic.
    const unsigned char* line = source.buffer + static_cast<std::ptrdiff_t>(y) * source.pitch;
    const std::span<Pixel> row = bitmap->row(y);
    for (unsigned int x = 0; x < source.width; ++x) {
      // The coverage byte, 1 to 255, becomes the alpha of a white pixel; zero coverage leaves the
      // pixel untouched.
      if (line[x] > 0) row[x] = with_alpha(0x00ffffffu, line[x]);
    }
  }
  result.coverage = std::move(bitmap);
  return result;
}

}  // namespace corvalen::gfx
