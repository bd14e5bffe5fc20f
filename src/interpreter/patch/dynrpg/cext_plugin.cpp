/*
 * Handles two script functions, each under two names: one writes a formatted message to the host's
 * log, the other stores a sum in a variable. A handled name reports true even when its arguments
 * were unusable and nothing was done. Names are compared exactly, so they must arrive lower-cased.
 * The saved state is one 32-bit number.
 */
#include "interpreter/patch/dynrpg/cext_plugin.hpp"

#include <fmt/format.h>

#include "interpreter/patch/dynrpg/call_parser.hpp"
#include "interpreter/patch/patch_hosts.hpp"
#include "lcf/arith.hpp"
#include "lcf/text/unicode.hpp"

namespace corvalen::interpreter {
namespace {

void output(std::span<const std::string> args, DynRpgHost& host) {
  if (args.size() < 2) {
    host.log_warn(fmt::format("output: Got {} args (needs 2 or more)", args.size()));
    return;
  }
  const std::string level = lcf::ascii_lower(args[0]);
  // The text is args[1], so "$1" stands for args[2]. A placeholder without an argument empties the
  // whole message, which is still logged.
  const std::string message = format_cext_message(args, 1).value_or("");
  if (level == "info") {
    host.log_info(message);
  } else if (level == "warning") {
    host.log_warn(message);
  } else if (level == "debug") {
    host.log_debug(message);
  } else if (level == "error") {
    host.log_error(message);
  }
}

void add(std::span<const std::string> args, DynRpgHost& host) {
  if (args.size() < 2) {
    host.log_warn(fmt::format("cext_add: Got {} args (needs 2 or more)", args.size()));
    return;
  }
  std::int32_t sum = 0;
  std::int32_t target = 0;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const auto value = parse_dynrpg_int(args[i]);
    // One unreadable argument ends the call before any variable is written.
    if (!value) return;
    if (i == 0) {
      target = *value;
    } else {
      // Overflow wraps: 2147483647 plus 1 gives -2147483648.
      sum = lcf::wrapping_add(sum, *value);
    }
  }
  host.set_variable(target, sum);
}

}  // namespace

std::optional<std::string> format_cext_message(std::span<const std::string> args, std::size_t start) {
  // `start` must be a valid index; it is not checked here.
  const std::string_view text = args[start];
  std::string message;
  for (std::size_t at = 0; at < text.size(); ++at) {
    const char next = at + 1 < text.size() ? text[at + 1] : '\0';
    // A "$" before anything but "$" or 1 to 9 stays as written, as in "$0" or at the end.
    if (text[at] != '$' || !(next == '$' || (next >= '1' && next <= '9'))) {
      message += text[at];
      continue;
    }
    ++at;
    if (next == '$') {
      message += '$';
      continue;
    }
    const std::size_t index = start + static_cast<std::size_t>(next - '0');
    if (index >= args.size()) return std::nullopt;
    message += args[index];
  }
  return message;
}

bool CExtPlugin::invoke(std::string_view function, std::span<const std::string> args, bool&, DynRpgHost& host) {
  if (function == "cext_output" || function == "loamkin_output") {
    output(args, host);
    return true;
  }
  if (function == "cext_add" || function == "loamkin_add") {
    add(args, host);
    return true;
  }
  return false;
}

void CExtPlugin::load_state(std::span<const std::uint8_t> bytes, DynRpgHost&) {
  // Shorter data leaves the state as it was. The first byte is the highest: 0, 0, 1, 2 gives 258.
  if (bytes.size() < 4) return;
  state_ = (std::uint32_t{bytes[0]} << 24) | (std::uint32_t{bytes[1]} << 16) | (std::uint32_t{bytes[2]} << 8) |
           std::uint32_t{bytes[3]};
}

}  // namespace corvalen::interpreter
