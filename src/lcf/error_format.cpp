/*
 * Writes error text through fmt's string formatter, keeping the caller's width, fill and
 * alignment.
 */
#include "lcf/error_format.hpp"

#include <fmt/format.h>

namespace corvalen {

fmt::format_context::iterator write_error_text(const fmt::formatter<std::string_view>& spec, std::string_view text,
                                               fmt::format_context& ctx) {
  return spec.format(text, ctx);
}

}  // namespace corvalen
