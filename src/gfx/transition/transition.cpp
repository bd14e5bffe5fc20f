/*
 * Sets up a transition between two pictures, or from one picture to black, ready to be advanced
 * and drawn. `start_erase` supplies the black picture and hands over to `start`, which rewinds the
 * frame counter, stores the snapshots and prepares the data that the kind's drawing reads. The
 * `erased` flag it leaves behind decides whether a following erase is dropped.
 */
#include "gfx/transition/transition.hpp"

#include <algorithm>

#include "gfx/transition/black_screen.hpp"
#include "gfx/transition/transition_order.hpp"

namespace corvalen::gfx {

std::int32_t default_transition_frames(std::uint8_t kind) {
  if (kind <= 1) return 35;
  if (kind <= 34) return 41;
  if (kind <= 36) return 1;
  return 0;
}

void Transition::start(std::uint8_t new_kind, std::shared_ptr<const Bitmap> from_snapshot,
                       std::shared_ptr<const Bitmap> to_snapshot, std::optional<std::int32_t> length, bool erase,
                       std::optional<TransitionFocus> focus) {
  kind = std::min(new_kind, kNoTransition);
  frame = -1;
  frames = 0;
  if (kind != kNoTransition && erased && erase) {
    // The screen is black already; the stored snapshots stay.
    kind = kNoTransition;
    return;
  }
  frames = std::max(length.value_or(default_transition_frames(kind)), 0);
  from = std::move(from_snapshot);
  to = std::move(to_snapshot);
  const Bitmap* sized = from ? from.get() : to.get();
  const auto width = static_cast<std::int32_t>(sized ? sized->width() : 320);
  const auto height = static_cast<std::int32_t>(sized ? sized->height() : 240);
  // Kind 37 has replaced the snapshots by now but leaves before `erased` is touched.
  if (kind == kNoTransition) return;
  erased = erase;

  switch (kind) {
    case 2:
    case 3:
    case 4: {
      static constexpr DissolveOrder kOrders[] = {DissolveOrder::Random, DissolveOrder::TopDown,
                                                  DissolveOrder::BottomUp};
      cell_order = dissolve_cell_order(kOrders[kind - 2], width, height, shuffle_state);
      scratch = Bitmap::create(static_cast<std::uint32_t>(width), static_cast<std::uint32_t>(height), true);
      // `draw_dissolve` adds only the cells from `cells_drawn` on, so this count must restart
      // together with the fresh `scratch`.
      cells_drawn = 0;
      break;
    }
    case 29:
    case 30:
      focus_x = focus ? std::clamp(focus->x, 0, width) : width / 2;
      focus_y = focus ? std::clamp(focus->y, 0, height) : height / 2;
      break;
    case 31:
    case 32:
      mosaic_offsets = make_mosaic_offsets(frames, shuffle_state);
      break;
    default:
      break;
  }
}

void Transition::start_erase(std::uint8_t new_kind, std::shared_ptr<const Bitmap> from_snapshot,
                             std::optional<std::int32_t> length, std::optional<TransitionFocus> focus) {
  std::shared_ptr<const Bitmap> black;
  // The size is read before the snapshot is moved away below. Without a snapshot both pictures
  // stay null and `draw` leaves the target as it is.
  if (from_snapshot) black = black_screen(from_snapshot->width(), from_snapshot->height());
  start(new_kind, std::move(from_snapshot), std::move(black), length, true, focus);
}

}  // namespace corvalen::gfx
