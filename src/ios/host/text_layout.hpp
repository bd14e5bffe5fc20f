// The text on screen as the host reads it, for its own text selection over
// the game's. Two views: the layout the top scene's windows publish, with
// a box for every character, refreshed into the runtime's registry; and
// the plain text of the message being shown with the face shown beside it,
// kept after the message closes and counted by a serial on every change.
//
// The HostRuntime members named here are defined in text_layout.cpp:
// refresh_text_layout, set_text_layout_tracking, snapshot_visible_text and
// record_visible_text.
#pragma once

#include <optional>
#include <string>

namespace corvalen::runtime {
class GameState;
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

}  // namespace corvalen::ios
