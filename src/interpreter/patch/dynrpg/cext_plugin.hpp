// The engine's own extension functions for event comments: logging a
// message with placeholders at a chosen level ("cext_output") and adding
// numbers into a variable ("cext_add"), each also under the engine
// family's name ("loamkin_output", "loamkin_add").
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "interpreter/patch/dynrpg/plugin.hpp"

namespace corvalen::interpreter {

// The argument at `start` with "$$" as "$" and "$1".."$9" as the argument
// at start + that number; none when a placeholder points past the last
// argument.
std::optional<std::string> format_cext_message(std::span<const std::string> args, std::size_t start);

class CExtPlugin final : public DynRpgPlugin {
 public:
  std::string_view name() const override { return "CExtPlugin"; }
  bool invoke(std::string_view function, std::span<const std::string> args, bool& repeat, DynRpgHost& host) override;
  // Keeps the first four bytes as a big-endian number; nothing reads it.
  void load_state(std::span<const std::uint8_t> bytes, DynRpgHost& host) override;
  std::vector<std::uint8_t> save_state() const override { return {0x00, 0x00, 0x03, 0x21}; }

 private:
  std::optional<std::uint32_t> state_;
};

}  // namespace corvalen::interpreter
