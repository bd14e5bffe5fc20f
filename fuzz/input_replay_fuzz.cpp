// Reads any bytes as an input recording and plays it back frame by frame,
// the frame numbers taken from the text's own range so pending lines are
// reached. Crashes, leaks, hangs and runaway memory are findings.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "runtime/input/input_replay.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace corvalen::runtime;
  InputReplay replay = InputReplay::parse(std::string_view(reinterpret_cast<const char*>(data), size));
  ButtonFlags pressed{};
  // Every call consumes a line or waits on a pending one; frames climb by a
  // step from the input, so lines for later frames are met.
  const std::int32_t step = size > 0 ? 1 + data[0] % 8 : 1;
  std::int32_t frame = -2;
  for (std::size_t calls = 0; calls < 2 * size + 8 && !replay.finished(); ++calls) {
    replay.buttons_for_frame(frame, pressed);
    frame += step;
  }
  return 0;
}
