// The random orders of the screen transitions: which 4 x 4 cells of the new
// picture appear when (the dissolves) and how far each frame of a mosaic is
// shifted. All of them draw from one xorshift64 state that the transition
// keeps for its whole life, so a run of transitions from a fresh start always
// gives the same orders.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace corvalen::gfx {

// One xorshift64 step (shifts 13 left, 7 right, 17 left); the new state is
// the drawn value.
std::uint64_t next_shuffle_value(std::uint64_t& state);

// Shuffles the entries: for i from the last index down to 1, swaps entry i
// with entry (next value mod (i + 1)).
void shuffle_entries(std::span<std::uint32_t> entries, std::uint64_t& state);

// The cell indices 0 .. cell count - 1 of a width x height screen cut into
// 4 x 4 cells, in the order in which a dissolve shows them.
// `Random`: a plain shuffle. `TopDown` and `BottomUp`: a dissolve whose front
// of shown cells moves down (or up) the screen in bands of cell rows.
enum class DissolveOrder : std::uint8_t { Random, TopDown, BottomUp };
std::vector<std::uint32_t> dissolve_cell_order(DissolveOrder order, std::int32_t width, std::int32_t height,
                                               std::uint64_t& state);

// The mosaic's offset per frame: entry 0 is 0, entry j (1 .. count - 1) is
// next value mod (j + 1). At least one entry.
std::vector<std::uint32_t> make_mosaic_offsets(std::int32_t count, std::uint64_t& state);

}  // namespace corvalen::gfx
