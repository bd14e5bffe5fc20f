/*
 * Turns the lines of golden codec files into GoldenVector values for tests. golden_vector_files
 * picks the files and read_golden_vectors splits each line into four fields; the direction of the
 * operation decides which of the two parsers gets the input and which the output. A line that
 * fails to parse is reported through a gtest expectation and left out, and reading goes on with
 * the next one.
 */
#include "support/lcf/golden_vectors.hpp"

#include "support/base/test_paths.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <charconv>
#include <fstream>
#include <sstream>

namespace corvalen::test {
namespace {

// Takes two digits at a time, so 82a0 gives 0x82 and 0xA0. from_chars stops at the first character
// that is not a hex digit, so in 4g it ends one short and the check on end refuses the pair.
bool parse_hex_bytes(std::string_view text, std::vector<std::uint8_t>& out) {
  if (text == "-") return true;
  if (text.size() % 2 != 0) return false;
  for (std::size_t i = 0; i < text.size(); i += 2) {
    unsigned value = 0;
    auto [end, ec] = std::from_chars(text.data() + i, text.data() + i + 2, value, 16);
    if (ec != std::errc{} || end != text.data() + i + 2) return false;
    out.push_back(static_cast<std::uint8_t>(value));
  }
  return true;
}

bool parse_code_points(std::string_view text, std::vector<char32_t>& out) {
  if (text == "-") return true;
  while (!text.empty()) {
    const auto comma = text.find(',');
    const auto item = text.substr(0, comma);
    std::uint32_t value = 0;
    auto [end, ec] = std::from_chars(item.data(), item.data() + item.size(), value, 16);
    if (ec != std::errc{} || end != item.data() + item.size()) return false;
    out.push_back(static_cast<char32_t>(value));
    // Without this exit npos + 1 would wrap to 0, nothing would be removed and the last item would
    // be parsed forever.
    if (comma == std::string_view::npos) break;
    text.remove_prefix(comma + 1);
  }
  return true;
}

}  // namespace

std::vector<GoldenVector> read_golden_vectors(const std::filesystem::path& file) {
  std::vector<GoldenVector> vectors;
  std::ifstream in(file);
  EXPECT_TRUE(in) << "cannot open " << file;
  std::string line;
  for (int number = 1; std::getline(in, line); ++number) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream fields(line);
    std::string op, input, output;
    GoldenVector v;
    fields >> op >> v.encoding >> input >> output;
    v.location = file.filename().string() + ":" + std::to_string(number);
    // A line with fewer than four fields leaves output empty, and the && below then skips the
    // parsers.
    bool ok = !output.empty();
    if (op == "decode" || op == "decode-fatal") {
      v.op = op == "decode" ? GoldenVector::Op::Decode : GoldenVector::Op::DecodeFatal;
      v.refused = output == "!";
      ok = ok && parse_hex_bytes(input, v.bytes) && (v.refused || parse_code_points(output, v.code_points));
    } else if (op == "encode") {
      v.op = GoldenVector::Op::Encode;
      v.refused = output == "!";
      ok = ok && parse_code_points(input, v.code_points) && (v.refused || parse_hex_bytes(output, v.bytes));
    } else {
      ok = false;
    }
    EXPECT_TRUE(ok) << "malformed golden line " << v.location;
    if (ok) vectors.push_back(std::move(v));
  }
  return vectors;
}

std::vector<std::filesystem::path> golden_vector_files() {
  std::vector<std::filesystem::path> files;
  for (const auto& entry : std::filesystem::directory_iterator(test_data_dir() / "encoding")) {
    const auto name = entry.path().filename().string();
    if (name.starts_with("golden_") && name.ends_with(".txt")) files.push_back(entry.path());
  }
  // directory_iterator gives no fixed order.
  std::sort(files.begin(), files.end());
  return files;
}

}  // namespace corvalen::test
