/*
 * Turns the flat parameter list of a move route into separate move commands. The decoder loop
 * reads an id, then lets the reader take the operands that id calls for, all through one shared
 * position that only moves forward. Each operand must therefore be read in exactly the order it
 * was written, or every later command is misread.
 */
#include "interpreter/commands/map/move_route_decoder.hpp"

#include <algorithm>
#include <string>

#include "lcf/text/encoding.hpp"

namespace corvalen::interpreter {

namespace {

constexpr std::int32_t kSwitchOn = 32;
constexpr std::int32_t kSwitchOff = 33;
constexpr std::int32_t kChangeGraphic = 34;
constexpr std::int32_t kPlaySound = 35;

// Keeps views of the parameters and the encoding name, not copies, so both must outlive the
// reader.
class EncodedReader {
 public:
  EncodedReader(std::span<const std::int32_t> encoded, std::string_view encoding)
      : encoded_(encoded), encoding_(encoding) {}

  bool at_end() const { return position_ >= encoded_.size(); }
  // Has no bounds check; callers test at_end first.
  std::int32_t next() { return encoded_[position_++]; }

  std::int32_t number() { return static_cast<std::int32_t>(read_groups().value); }

  // Bit 24 is the one to test because a further group multiplies by 128, which turns 2^24 into
  // 2^31.
  std::string text() {
    const Groups length = read_groups();
    // A length whose last group would push it to 2^31 or more is no length.
    if (length.value == 0 || (length.before_last & (1u << 24)) != 0) return {};
    // Cuts the length to the parameters that are left, so a text that is broken off gives the
    // bytes present.
    const std::size_t count = std::min<std::size_t>(length.value, encoded_.size() - position_);
    lcf::Bytes bytes(count);
    for (auto& byte : bytes) byte = static_cast<std::uint8_t>(encoded_[position_++] & 0xFF);
    return lcf::decode_with_encoding_name(bytes, encoding_);
  }

 private:
  struct Groups {
    std::uint32_t value = 0;
    // The value before the last group was added.
    std::uint32_t before_last = 0;
  };

  // 32-bit arithmetic: groups past the fifth shift the high bits out.
  Groups read_groups() {
    // For 129, 2 the first group gives 1 and its bit 7 asks for more; the second gives 1 * 128 + 2
    // = 130.
    Groups groups;
    while (!at_end()) {
      const auto group = static_cast<std::uint32_t>(next());
      groups.before_last = groups.value;
      groups.value = groups.value * 128u + (group & 127u);
      if ((group & 128u) == 0) break;
    }
    return groups;
  }

  std::span<const std::int32_t> encoded_;
  std::string_view encoding_;
  std::size_t position_ = 0;
};

}  // namespace

std::vector<lcf::MoveCommand> decode_move_commands(std::span<const std::int32_t> encoded, std::string_view encoding) {
  std::vector<lcf::MoveCommand> commands;
  EncodedReader reader(encoded, encoding);
  // Each round consumes at least the id, so the loop ends.
  while (!reader.at_end()) {
    lcf::MoveCommand& command = commands.emplace_back();
    command.command_id = reader.next();
    switch (command.command_id) {
      case kSwitchOn:
      case kSwitchOff: command.parameter_a = reader.number(); break;
      case kChangeGraphic:
        command.parameter_string = reader.text();
        command.parameter_a = reader.number();
        break;
      case kPlaySound:
        command.parameter_string = reader.text();
        command.parameter_a = reader.number();
        command.parameter_b = reader.number();
        command.parameter_c = reader.number();
        break;
      default: break;
    }
  }
  return commands;
}

}  // namespace corvalen::interpreter
