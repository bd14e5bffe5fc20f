// The key of a cached image: name (compared byte for byte), transparency,
// variant and folder. Look-ups take the name as a view, so a hit copies no
// text.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "gfx/image/image_folder.hpp"

namespace corvalen::gfx {

struct ImageKeyView {
  std::string_view name;
  bool transparent = false;
  // Only separates entries; the System graphic's loader sets it.
  std::uint8_t variant = 0;
  ImageFolder folder = ImageFolder::Picture;

  friend bool operator==(const ImageKeyView&, const ImageKeyView&) = default;
};

struct ImageKey {
  std::string name;
  bool transparent = false;
  std::uint8_t variant = 0;
  ImageFolder folder = ImageFolder::Picture;

  ImageKeyView view() const { return {name, transparent, variant, folder}; }
  friend bool operator==(const ImageKey&, const ImageKey&) = default;
};

// Hash and equality over both forms, for the table's look-up by view.
struct ImageKeyHash {
  using is_transparent = void;
  std::size_t operator()(const ImageKeyView& key) const {
    const std::size_t extra = std::size_t{key.transparent} | std::size_t{key.variant} << 1 |
                              static_cast<std::size_t>(key.folder) << 9;
    return std::hash<std::string_view>{}(key.name) ^ (extra * 0x9E3779B97F4A7C15ull);
  }
  std::size_t operator()(const ImageKey& key) const { return (*this)(key.view()); }
};

struct ImageKeyEqual {
  using is_transparent = void;
  static ImageKeyView view(const ImageKeyView& key) { return key; }
  static ImageKeyView view(const ImageKey& key) { return key.view(); }
  template <typename A, typename B>
  bool operator()(const A& a, const B& b) const {
    return view(a) == view(b);
  }
};

}  // namespace corvalen::gfx
