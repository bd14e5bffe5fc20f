// Binary data as C++ source: compilers take megabytes of string literal
// cheaply, unlike brace-enclosed lists, so generated tables are written as
// adjacent quoted pieces that join into one literal.
#pragma once

#include <string>
#include <string_view>

namespace corvalen::tools {

// One quoted piece holding `bytes` exactly: printable ASCII as itself, every
// other byte (and '"', '\\', '?') as a three-digit octal escape, which never
// swallows a following digit.
std::string cpp_string_piece(std::string_view bytes);

// The bytes as pieces of `bytes_per_line` bytes, one per line after `indent`.
std::string cpp_string_lines(std::string_view bytes, std::size_t bytes_per_line, std::string_view indent);

}  // namespace corvalen::tools
