#pragma once
// Error types render their message text through fmt: every type with a
// `format_message()` text formats as that text, so each error type states
// its texts once. Only fmt's core is included here: nearly every file sees
// this header, and the full formatting library is half again as many lines
// to parse; the text is written by one function compiled once.
#include <fmt/core.h>

#include <concepts>
#include <string>
#include <string_view>

namespace corvalen {

template <typename T>
concept FormattedError = requires(const T& error) {
  { error.format_message() } -> std::convertible_to<std::string>;
};

// `text` written as `spec` (width, fill, alignment) asks.
fmt::format_context::iterator write_error_text(const fmt::formatter<std::string_view>& spec, std::string_view text,
                                               fmt::format_context& ctx);

}  // namespace corvalen

template <corvalen::FormattedError Error>
struct fmt::formatter<Error> : fmt::formatter<std::string_view> {
  auto format(const Error& error, fmt::format_context& ctx) const {
    return corvalen::write_error_text(*this, error.format_message(), ctx);
  }
};
