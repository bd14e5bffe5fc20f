// What an interpreter asks of the scene that owns it; the owner reads and
// serves it after each update. The variant's index is the request number.
#pragma once

#include <cstdint>
#include <string>
#include <variant>

namespace corvalen::interpreter {

namespace requests {

struct None {};
struct ShowScreen {
  std::int32_t transition_type = 0;
};
struct EraseScreen {
  std::int32_t transition_type = 0;
};
struct CallInn {};
struct QuickTeleport {
  std::int32_t map_id = 0;
  std::int32_t x = 0;
  std::int32_t y = 0;
};
struct ToTitle {};
struct ExitGame {};
struct TerminateBattle {
  std::int32_t result = 0;
};
struct Save {
  std::int32_t save_slot = 0;
  std::int32_t save_result_var = 0;
};
struct Load {
  std::int32_t save_slot = 0;
};
// Stop running commands for this update.
struct Yield {};
// Stop, and run the posting command again on the next update.
struct YieldRepeat {};
struct CloneMapEvent {
  std::string name;
  std::int32_t src_event_id = 0;
  std::int32_t target_event_id = 0;
  std::int32_t map_id = 0;
  std::int32_t x = 0;
  std::int32_t y = 0;
};
struct DestroyMapEvent {
  std::int32_t target_event_id = 0;
};

}  // namespace requests

using InterpreterRequest =
    std::variant<requests::None, requests::ShowScreen, requests::EraseScreen, requests::CallInn,
                 requests::QuickTeleport, requests::ToTitle, requests::ExitGame, requests::TerminateBattle,
                 requests::Save, requests::Load, requests::Yield, requests::YieldRepeat, requests::CloneMapEvent,
                 requests::DestroyMapEvent>;

// "Name { field: value, ... }" with texts quoted; a bare name without
// payload ("None").
std::string to_debug_text(const InterpreterRequest& request);

}  // namespace corvalen::interpreter
