// Picture pointers: picture files chosen by number. The end of a picture's
// file name is replaced by a number, so that one ShowPicture command can
// show a whole numbered series of images.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace corvalen::interpreter {

// The name with its last `count` characters (not bytes) replaced by
// `number` in decimal, zero-padded on the left to `count` characters; the
// zeros go before a minus sign ("Face0000", -5, 4 gives "Face00-5"), and a
// number longer than `count` is written whole. A `count` of 0 or less, or
// a name shorter than `count` characters, leaves the name unchanged.
std::string format_pointer_picture_name(std::string_view name, std::int32_t number, std::int32_t count);

}  // namespace corvalen::interpreter
