// The move commands a MoveEvent command carries in its parameters. Each
// entry starts with its command id; ids 32 and 33 (switch on / off) carry
// one number, 34 (change graphic) a text and a number, 35 (play a sound) a
// text and three numbers, every other id nothing. A number is spread over
// parameters in 7-bit groups, most significant first, bit 7 (128) of a
// parameter marking that another group follows; a text is its byte length
// (such a number), then one byte per parameter (the low 8 bits).
#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "lcf/map/move_route.hpp"

namespace corvalen::interpreter {

// Decodes the whole list. Nothing here fails: a list that ends inside a
// number or a text gives what was read so far, and never more commands
// than there are parameters. Texts are decoded with the named encoding
// (empty: UTF-8, invalid sequences replaced).
std::vector<lcf::MoveCommand> decode_move_commands(std::span<const std::int32_t> encoded, std::string_view encoding);

}  // namespace corvalen::interpreter
