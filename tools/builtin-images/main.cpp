// Draws the three built-in pictures and writes their PNG bytes into
// src/gfx/builtin/images.cpp, with review copies (the pictures as stored
// and enlarged four times) in the build tree. Run by hand (see the README,
// "Built-in glyphs and images"): corvalen-builtin-images
#include <fmt/format.h>

#include <filesystem>

#include "exfont_sheet.hpp"
#include "images_source.hpp"
#include "logo.hpp"
#include "support/base/file_bytes.hpp"
#include "system_graphic.hpp"
#include "text_files.hpp"

namespace {

using namespace corvalen;
using namespace corvalen::tools::images;

const std::filesystem::path kSourceDir = CORVALEN_SOURCE_DIR;
const std::filesystem::path kSheetDir = CORVALEN_CONTACT_SHEET_DIR;

[[noreturn]] void fail(const std::string& message) {
  fmt::print(stderr, "corvalen-builtin-images: {}\n", message);
  std::exit(1);
}

template <typename T>
T checked(std::expected<T, std::string> value) {
  if (!value) fail(value.error());
  return std::move(*value);
}

test::RgbaImage enlarged(const test::RgbaImage& image, std::uint32_t factor) {
  test::RgbaImage out;
  out.width = image.width * factor;
  out.height = image.height * factor;
  for (std::uint32_t y = 0; y < out.height; ++y)
    for (std::uint32_t x = 0; x < out.width; ++x) out.pixels.push_back(image.pixels[y / factor * image.width + x / factor]);
  return out;
}

// The stored PNG and a copy four times the size, for review.
std::vector<std::uint8_t> encode_and_review(const test::PngImage& image, const std::string& name) {
  auto bytes = checked(test::encode_png(image));
  const auto stored = kSheetDir / (name + ".png");
  if (auto written = test::write_whole_file(stored, bytes); !written) fail(written.error());
  const auto large = kSheetDir / (name + "-4x.png");
  if (auto written = test::write_png_rgba(large, enlarged(test::to_rgba(image), 4)); !written) fail(written.error());
  fmt::print("{}: {} bytes; review copies {} and {}\n", name, bytes.size(), stored.string(), large.string());
  return bytes;
}

}  // namespace

int main() {
  const auto exfont = encode_and_review(checked(exfont_sheet(kSourceDir / "tools/builtin-images/exfont_icons.txt")), "exfont");
  const auto system = encode_and_review(checked(system_graphic()), "system");
  const auto logo = encode_and_review(checked(tools::images::logo()), "logo");
  const auto output = kSourceDir / "src/gfx/builtin/images.cpp";
  if (auto written = tools::write_text_file(output, images_source(exfont, system, logo)); !written) fail(written.error());
  fmt::print("wrote {}\n", output.string());
  return 0;
}
