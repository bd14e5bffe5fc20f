// What a SoundFont path must look like before anything opens it.
#pragma once

#include <string_view>

namespace corvalen::ios {

// Whether the path's extension is "sf2" or "sf3", in any ASCII case.
bool is_soundfont_extension(std::string_view path);

}  // namespace corvalen::ios
