// The text on screen as the host reads it, for its own text selection over
// the game's. Two views: the text layout the top scene's windows publish,
// with a box for every character, refreshed into a registry the host
// copies; and the visible text, the plain text of the message being shown
// with the face shown beside it, kept after the message closes and
// counted by a serial on every change.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "gfx/context/text_layout_registry.hpp"
#include "ios/host/host_counters.hpp"

namespace corvalen::runtime {
class GameState;
}

namespace corvalen::player {
class Player;
}

namespace corvalen::ios {

struct VisibleText {
  // The face graphic shown with the message; empty when none.
  std::string source;
  // The message's lines that hold more than white space, without their
  // trailing form feeds, joined by line feeds.
  std::string text;

  friend bool operator==(const VisibleText&, const VisibleText&) = default;
};

// The message pending in the game's mailbox; none when no message is
// pending or all its lines are blank.
std::optional<VisibleText> visible_text_of(const runtime::GameState& game);

class VisibleTextTracker {
 public:
  // The registry's blocks: the top scene's when `player` (that of a
  // started game) is given and the screen is not erased, else none.
  void refresh_text_layout(player::Player* player);
  // On: every presented frame refreshes the layout, and this call does at
  // once from `player`. Off: the registry is emptied.
  void set_text_layout_tracking(bool on, player::Player* player);
  bool text_layout_tracking() const { return tracking_; }
  gfx::TextLayoutRegistry& text_layout() { return layout_; }

  // One fixed step's snapshots, before and after the game's update: the
  // later one when there is one, else the earlier, is stored when it
  // differs from the stored pair, and the serial counts the change. A
  // message that closes within the step is thus still taken.
  void record_visible_text(std::optional<VisibleText> before, std::optional<VisibleText> after);
  const std::string& visible_text() const { return text_.text; }
  const std::string& visible_text_source() const { return text_.source; }
  std::uint64_t visible_text_serial() const { return serial_.value(); }

 private:
  bool tracking_ = false;
  gfx::TextLayoutRegistry layout_;
  VisibleText text_;
  SaturatingCount serial_;
};

}  // namespace corvalen::ios
