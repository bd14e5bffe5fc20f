/*
 * Builds the draw orders from one random state passed by reference, so each draw moves it on and
 * the order of calls decides what later calls produce. A dissolve starts from the cell indices in
 * rising order, reversed when the front climbs, and is then shuffled either whole or in
 * overlapping bands of rows. The mosaic offsets take their values from the same state.
 */
#include "gfx/transition/transition_order.hpp"

#include <algorithm>
#include <functional>
#include <numeric>

namespace corvalen::gfx {

// The state must not start at 0: shifts and xors of 0 give 0, so every draw would be 0.
std::uint64_t next_shuffle_value(std::uint64_t& state) {
  state ^= state << 13;
  state ^= state >> 7;
  state ^= state << 17;
  return state;
}

void shuffle_entries(std::span<std::uint32_t> entries, std::uint64_t& state) {
  // Takes size - 1 draws; with 0 or 1 entries the test fails at once and the state stays as it
  // was.
  for (std::size_t i = entries.size(); i-- > 1;) {
    const std::size_t j = next_shuffle_value(state) % (i + 1);
    std::swap(entries[i], entries[j]);
  }
}

namespace {

// Shuffles each band of cell rows, then pulls a few of the band's earliest
// cells (smallest indices for a top-down front, largest for bottom-up) to a
// fixed place near the band's start, so the front keeps moving in its
// direction while the rest stays random.
void order_bands(std::vector<std::uint32_t>& order, bool top_down, std::int64_t cols, std::int64_t rows,
                 std::uint64_t& state) {
  const auto n = static_cast<std::int64_t>(order.size());
  const std::int64_t late_start = std::max<std::int64_t>(rows - 10, 0);
  for (std::int64_t b = 0; b <= rows - 2; ++b) {
    // Neighbouring bands overlap, so a cell can be carried on by several shuffles. With 60 rows,
    // band 5 covers rows 5 to 10, band 20 rows 20 to 29 and band 55 rows 55 and 56.
    std::int64_t end = 0;
    if (b < 10) {
      end = 2 * b + 1;
    } else if (b > late_start) {
      end = (b + rows) / 2;
    } else {
      end = b + 10;
    }
    const std::int64_t lo = b * cols;
    const std::int64_t hi = std::min(n, end * cols);
    if (hi <= lo) continue;
    shuffle_entries(std::span(order).subspan(static_cast<std::size_t>(lo), static_cast<std::size_t>(hi - lo)), state);
    // Odd bands place their sorted cells two positions later; past two thirds of the rows four
    // cells are pulled forward instead of one.
    const std::int64_t k0 = lo + 2 * (b % 2);
    const std::int64_t k1 = std::min(hi, k0 + 1 + (b > (2 * rows) / 3 ? 3 : 0));
    if (k1 <= k0) continue;
    const auto first = order.begin() + k0;
    const auto middle = order.begin() + k1;
    const auto last = order.begin() + hi;
    if (top_down) {
      std::partial_sort(first, middle, last);
    } else {
      std::partial_sort(first, middle, last, std::greater<>());
    }
  }
}

}  // namespace

std::vector<std::uint32_t> dissolve_cell_order(DissolveOrder order, std::int32_t width, std::int32_t height,
                                               std::uint64_t& state) {
  // Leftover pixels make no cell: a width of 322 gives 80 columns.
  const std::int64_t cols = std::max(width, 0) / 4;
  const std::int64_t rows = std::max(height, 0) / 4;
  std::vector<std::uint32_t> cells(static_cast<std::size_t>(cols * rows));
  std::iota(cells.begin(), cells.end(), 0u);
  switch (order) {
    case DissolveOrder::Random:
      shuffle_entries(cells, state);
      break;
    case DissolveOrder::BottomUp:
      std::reverse(cells.begin(), cells.end());
      [[fallthrough]];
    case DissolveOrder::TopDown:
      if (height >= 8) order_bands(cells, order == DissolveOrder::TopDown, cols, rows, state);
      break;
  }
  return cells;
}

std::vector<std::uint32_t> make_mosaic_offsets(std::int32_t count, std::uint64_t& state) {
  std::vector<std::uint32_t> offsets(static_cast<std::size_t>(std::max(count, 1)));
  for (std::size_t j = 1; j < offsets.size(); ++j) {
    offsets[j] = static_cast<std::uint32_t>(next_shuffle_value(state) % (j + 1));
  }
  return offsets;
}

}  // namespace corvalen::gfx
