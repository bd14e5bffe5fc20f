// Breaking one line of a battle message to a width in pixels: at spaces,
// or before any character of the Japanese and CJK blocks, which may break
// anywhere. A word longer than the width stays whole.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace corvalen::battle {

// The width one character takes.
using GlyphWidth = std::function<std::int32_t(char32_t)>;

// Characters before which a line may break without a space.
bool breaks_anywhere(char32_t code_point);

// The pieces of `text`, each as wide as `limit` where a break allows. A
// space that ends a piece is dropped with the spaces after it.
std::vector<std::string> wrap_line(std::string_view text, std::int32_t limit, const GlyphWidth& width);

}  // namespace corvalen::battle
