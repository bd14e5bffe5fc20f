/*
 * Makes and destroys the record here, where `runtime::GameState` is complete, as the
 * `std::unique_ptr` deleter requires.
 */
#include "support/game/record_owner.hpp"

#include "runtime/state/game_state.hpp"

namespace corvalen::test {

RecordOwner::RecordOwner() : owned_record(std::make_unique<runtime::GameState>()) {}

RecordOwner::~RecordOwner() = default;

}  // namespace corvalen::test
