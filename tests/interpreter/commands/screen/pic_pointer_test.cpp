// The picture pointers' file names: the last characters of a name
// replaced by a zero-padded number.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "interpreter/commands/screen/pic_pointer.hpp"

namespace corvalen::interpreter {
namespace {

struct NameCase {
  std::string name;
  std::int32_t number = 0;
  std::int32_t count = 0;
  std::string expected;
};

TEST(PicPointer, FormatsTheNumberIntoTheName) {
  const std::vector<NameCase> cases = {
      {"Face0000", 12, 4, "Face0012"},
      {"Face0000", 123456, 4, "Face123456"},
      {"Face0000", -5, 4, "Face00-5"},
      {"Face0000", std::numeric_limits<std::int32_t>::min(), 4, "Face-2147483648"},
      {"Ab", 7, 4, "Ab"},
      {"Abcd", 7, 4, "0007"},
      {"Face0000", 12, 0, "Face0000"},
      {"Face0000", 12, -3, "Face0000"},
      // Characters, not bytes: two three-byte characters and two ASCII ones.
      {"顔絵ab", 7, 3, "顔007"},
      {"画像一二三四", 42, 4, "画像0042"},
      // A stray byte counts as one character.
      {"ab\xFF", 5, 1, "ab5"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name + " " + std::to_string(c.count));
    EXPECT_EQ(format_pointer_picture_name(c.name, c.number, c.count), c.expected);
  }
}

}  // namespace
}  // namespace corvalen::interpreter
