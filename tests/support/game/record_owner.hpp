// A game record owned behind a pointer, for the fixtures that hand a test
// the record's parts: the fixture derives from the owner first and from
// runtime::GameParts second, so the record is made before the view of it,
// and a test that works on the parts compiles without the record's header.
// The few tests that need the whole record take it from the view
// (`record()`) and include its header themselves.
#pragma once

#include <memory>

#include "runtime/state/game_parts.hpp"

namespace corvalen::test {

struct RecordOwner {
  // A record with its defaults.
  RecordOwner();
  RecordOwner(const RecordOwner&) = delete;
  RecordOwner& operator=(const RecordOwner&) = delete;
  ~RecordOwner();

  std::unique_ptr<runtime::GameState> owned_record;
};

// A record with its defaults, seen by its parts.
struct OwnedGame : RecordOwner, runtime::GameParts {
  OwnedGame() : runtime::GameParts(*owned_record) {}
};

}  // namespace corvalen::test
