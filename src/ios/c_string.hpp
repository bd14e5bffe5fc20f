// Texts handed to the host: C strings without inner NUL bytes, copied into
// buffers the host lends, whole or cut to what fits.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace corvalen::ios {

// A copy of `text` with every NUL byte replaced by a space, so the C string
// (c_str) ends where the text ends.
std::string to_c_string(std::string_view text);

// Copies to_c_string(text) and its terminating NUL into `buffer` when both
// fit in `capacity` bytes and reports whether it did; otherwise the buffer
// (which may be null) is left untouched.
bool copy_c_string(std::string_view text, char* buffer, std::size_t capacity);

// Copies the longest prefix of to_c_string(text) that leaves room for the
// terminating NUL and does not end inside a character, then the NUL. A
// null buffer or a capacity of 0 is left untouched.
void copy_c_string_prefix(std::string_view text, char* buffer, std::size_t capacity);

}  // namespace corvalen::ios
