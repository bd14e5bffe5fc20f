// Screen transitions: turning the screen from one picture (`from`) into
// another (`to`) over a number of game frames, for the erase and show
// effects of events, scene changes and the start and end of battles.
//
// Kinds 0..37:
//   0, 1    cross-fade                 2       random dissolve of 4 x 4 cells
//   3, 4    dissolve whose front moves down (3) or up (4)
//   5, 6    blinds: rows of 8-row bands  7, 8   interleaved 3-row lines
//   9, 10   interleaved 4-column bars  11, 12  the old picture shrinks to the centre
//   13, 14  the new picture grows from the centre
//   15..22  both pictures slide up (15, 19), down (16, 20), left (17, 21), right (18, 22)
//   23..28  halves (23, 24 horizontal; 25, 26 vertical) and quarters (27, 28)
//           close over the old picture (odd) or open onto the new one (even)
//   29, 30  zoom into the old picture, or out of the new one
//   31, 32  mosaic that sharpens the new or coarsens the old picture
//   33, 34  wave over black       35  cut to the new picture
//   36      cut to the old one    37  no transition
//
// Life: idle (kind 37, or `frame` >= `frames`) -> started (`frame` -1, the old picture
// is shown) -> running (`frame` 0 .. `frames` - 1) -> finished. The player
// loop advances `frame` once per game frame while the transition runs and
// holds the scenes meanwhile; the graphics context draws it over the frame.
//
// Erasing an erased screen again does nothing visible: such a start turns
// into kind 37. A show (erase false) clears the erased state; kind 37 never
// changes it.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "gfx/bitmap/bitmap.hpp"

namespace corvalen::gfx {

inline constexpr std::uint8_t kTransitionKindCount = 38;
inline constexpr std::uint8_t kNoTransition = 37;

// A point the zoom kinds (29, 30) zoom into or out of.
struct TransitionFocus {
  std::int32_t x = 0;
  std::int32_t y = 0;
};

// The length a kind runs for when started without one: 35 frames for the
// cross-fades, 41 for kinds 2..34, 1 for the cuts, 0 for kind 37.
std::int32_t default_transition_frames(std::uint8_t kind);

class Transition {
 public:
  // Kinds above 37 start as kind 37.
  std::uint8_t kind = kNoTransition;
  // The snapshots, normally of the frame's size. The next start replaces
  // them.
  std::shared_ptr<const Bitmap> from;
  std::shared_ptr<const Bitmap> to;
  std::int32_t frame = 0;
  std::int32_t frames = 0;
  // The last started transition other than kind 37 was an erase.
  bool erased = false;

  // Kinds 2, 3 and 4: the 4 x 4 cells of the screen in the order they
  // appear, and the picture of the cells shown so far.
  std::vector<std::uint32_t> cell_order;
  std::shared_ptr<Bitmap> scratch;
  std::size_t cells_drawn = 0;
  // Kinds 31 and 32: the mosaic's offset per frame.
  std::vector<std::uint32_t> mosaic_offsets;
  // Kinds 29 and 30.
  std::int32_t focus_x = 160;
  std::int32_t focus_y = 120;
  // Never reseeded: the random orders depend on the transitions started
  // before.
  std::uint64_t shuffle_state = 0x5eedfacecafebabe;

  // Starts a transition. Without `length` the kind's default length; a
  // negative length counts as 0. The working size is the from snapshot's,
  // else the to snapshot's, else 320 x 240. Without a focus the zoom kinds
  // zoom on the centre; a focus is clamped to the working size.
  void start(std::uint8_t new_kind, std::shared_ptr<const Bitmap> from_snapshot,
             std::shared_ptr<const Bitmap> to_snapshot, std::optional<std::int32_t> length, bool erase,
             std::optional<TransitionFocus> focus = std::nullopt);

  // An erase: from the snapshot to opaque black of the snapshot's size.
  void start_erase(std::uint8_t new_kind, std::shared_ptr<const Bitmap> from_snapshot,
                   std::optional<std::int32_t> length, std::optional<TransitionFocus> focus = std::nullopt);

  // Kind 37 is never running, not even right after its start.
  bool running() const { return kind != kNoTransition && frame < frames; }
  // One game frame on; nothing once finished.
  void advance() {
    if (running()) ++frame;
  }

  // Draws the current frame of the transition over `target`; nothing once
  // it has finished.
  void draw(Bitmap& target);

 private:
  // Kinds 2, 3 and 4 at `step` of `last_step`.
  void draw_dissolve(Bitmap& target, std::int64_t step, std::int64_t last_step);
};

}  // namespace corvalen::gfx
