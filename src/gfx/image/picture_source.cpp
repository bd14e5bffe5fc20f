/*
 * Splits a picture's image name into folder, name and cache variant by testing for one fixed
 * prefix, without copying text.
 */
#include "gfx/image/picture_source.hpp"

#include <cstddef>

namespace corvalen::gfx {
namespace {

constexpr std::string_view kFaceSetPrefix = "../faceset/";
constexpr std::uint8_t kFaceAsPicture = 1;

bool is_separator(char c) { return c == '/' || c == '\\'; }
char ascii_lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool has_face_set_prefix(std::string_view name) {
  if (name.size() < kFaceSetPrefix.size()) return false;
  for (std::size_t i = 0; i < kFaceSetPrefix.size(); ++i) {
    const char wanted = kFaceSetPrefix[i];
    // A '/' in the prefix accepts either separator; the name's letters are lowered before
    // comparing, so the prefix itself must stay lower case.
    if (wanted == '/' ? !is_separator(name[i]) : ascii_lower(name[i]) != wanted) return false;
  }
  return true;
}

}  // namespace

PictureSource picture_source(std::string_view image_name) {
  if (!has_face_set_prefix(image_name)) return {ImageFolder::Picture, image_name, 0};
  // "..\FaceSet\Hero" gives FaceSet, "Hero" and 1; the returned name is a view into the caller's
  // text.
  return {ImageFolder::FaceSet, image_name.substr(kFaceSetPrefix.size()), kFaceAsPicture};
}

}  // namespace corvalen::gfx
