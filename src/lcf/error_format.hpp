#pragma once
// Error types render their message text through fmt: every type with a
// `format_message()` text formats as that text, so each error type states
// its texts once.
#include <fmt/format.h>

#include <concepts>
#include <string>
#include <string_view>

namespace corvalen {

template <typename T>
concept FormattedError = requires(const T& error) {
  { error.format_message() } -> std::convertible_to<std::string>;
};

}  // namespace corvalen

template <corvalen::FormattedError Error>
struct fmt::formatter<Error> : fmt::formatter<std::string_view> {
  auto format(const Error& error, fmt::format_context& ctx) const {
    return fmt::formatter<std::string_view>::format(error.format_message(), ctx);
  }
};
