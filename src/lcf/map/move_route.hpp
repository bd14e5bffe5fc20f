// Move routes: the movement pattern of a map event page, the routes
// characters follow in a save, and the routes the interpreter's move
// command sets. A route is a list of steps plus two options; the game state
// carries the steps out.
//
// LCF form of a step, with no chunk ids: the BER command id, then only the
// items the id carries:
//   32, 33 (switch on/off)  parameter_a (switch id)
//   34 (change graphic)     parameter_string (BER length, bytes), parameter_a
//   35 (play a sound)       parameter_string, parameter_a, _b, _c
//                           (volume, tempo, balance)
// A field the id does not carry is not written, so it is lost in the LCF
// form; the XML form stores every field it finds.
//
// XML form: the holding record's element (an event page's "move_route")
// holds a "MoveRoute" element whose children are move_commands (one
// "MoveCommand" element per step), repeat and skippable.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "lcf/reader/lcf_error.hpp"
#include "lcf/reader/lcf_reader.hpp"
#include "lcf/reader/lcf_writer.hpp"
#include "lcf/xml/xml_pull_reader.hpp"

namespace corvalen::lcf {

struct MoveCommand {
  std::int32_t command_id = 0;
  std::string parameter_string;
  std::int32_t parameter_a = 0;
  std::int32_t parameter_b = 0;
  std::int32_t parameter_c = 0;

  // One step at the reader's position, into a fresh step. A text running
  // past the data is Eof at its first byte; items cut off by the end of the
  // data read as 0.
  LcfResult<void> read_lcf(LcfReader& reader);

  // A child of a "MoveCommand" element: command_id, parameter_string
  // (unchanged), parameter_a, parameter_b, parameter_c, whatever the id.
  // The child's text is read whatever its name, and every name reports
  // handled: unknown children are dropped.
  LcfResult<bool> read_xml_field(std::string_view name, XmlPullReader& reader);

  std::uint32_t lcf_size(const LcfWriter& writer) const;
  void write_lcf(LcfWriter& writer) const;

  friend bool operator==(const MoveCommand&, const MoveCommand&) = default;
};

struct MoveRoute {
  std::vector<MoveCommand> move_commands;
  bool repeat = true;  // start again after the last step
  bool skippable = false;  // pass over a step that cannot be carried out

  // 11 (the steps' byte length: read and dropped), 12 (the steps), 21, 22.
  LcfResult<bool> read_lcf_field(std::int32_t id, std::int64_t size, LcfReader& reader);
  // move_commands, repeat, skippable.
  LcfResult<bool> read_xml_field(std::string_view name, XmlPullReader& reader);

  // The route's chunks and the closing 0; the enclosing writer writes the
  // route's chunk id and this size before them. Chunk 12 is always
  // written, chunk 11 only with steps, the flags only when not default.
  std::uint32_t lcf_size(const LcfWriter& writer) const;
  void write_lcf(LcfWriter& writer) const;

  friend bool operator==(const MoveRoute&, const MoveRoute&) = default;
};

// Replaces `steps` with the steps filling the chunk of `chunk_size` bytes at
// the reader's position (no count, no terminator). A chunk running past the
// data ends with the data, without error.
LcfResult<void> read_lcf_move_commands(std::vector<MoveCommand>& steps, LcfReader& reader, std::int64_t chunk_size);

// The reader stands inside the move_commands element; replaces `steps` with
// its "MoveCommand" children. Other children are skipped.
LcfResult<void> read_xml_move_commands(std::vector<MoveCommand>& steps, XmlPullReader& reader);

// The enclosing chunk's data, at its start: the route's chunks up to id 0
// or the end of the data, over the values already in the route.
LcfResult<void> read_lcf_move_route(MoveRoute& route, LcfReader& reader);

// Inside the holding record's route element: every "MoveRoute" child is
// read into the same route, later values over earlier ones.
LcfResult<void> read_xml_move_route(MoveRoute& route, XmlPullReader& reader);

}  // namespace corvalen::lcf
