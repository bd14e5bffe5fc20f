// Surgery on PNG files for tests: a chunk's data replaced or the chunk
// removed, with its CRC made right again, to make files that no encoder
// writes (a palette shorter than the indexes used, no palette at all, a
// header announcing another size).
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace corvalen::test {

// The file with the first chunk of `type` given `data`, or removed when
// `data` is empty; unchanged when there is no such chunk.
std::vector<std::uint8_t> replace_png_chunk(std::span<const std::uint8_t> png, std::string_view type,
                                            std::optional<std::vector<std::uint8_t>> data);

// The data of the first chunk of `type`; empty when there is none.
std::vector<std::uint8_t> png_chunk_data(std::span<const std::uint8_t> png, std::string_view type);

}  // namespace corvalen::test
