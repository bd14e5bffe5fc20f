// Event scripts: the command lists of map event pages, troop pages, common
// events and the interpreters a save holds. This module only stores and
// moves the four fields of a command; what a code does is the
// interpreter's business.
//
// LCF form of a list, inside the chunk the enclosing record gives it: the
// commands one after another with no chunk ids (BER code, BER indent, BER
// text length and the text's bytes, BER parameter count and one BER per
// parameter), closed by the four zero bytes of a command with code 0. So a
// code of 0 never stands inside a list: a zero byte where a command starts
// ends it. Lengths and counts are read as signed 32-bit numbers, and zero
// or negative means none. The writer is the byte-exact counterpart of the
// reader, since saves write the scripts of running interpreters.
//
// XML form: the list element ("event_commands") holds one "EventCommand"
// element per command with the children code, indent, string and
// parameters (decimal numbers separated by white space). It has no
// terminator: a command with code 0 is a command like any other.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "lcf/map/event_command_list.hpp"
#include "lcf/map/parameter_list.hpp"
#include "lcf/propagate.hpp"
#include "lcf/reader/lcf_error.hpp"
#include "lcf/reader/lcf_reader.hpp"
#include "lcf/reader/lcf_writer.hpp"
#include "lcf/xml/xml_pull_reader.hpp"

namespace corvalen::lcf {

// A command with its own text and parameters, for code that builds or
// changes one (tests, commands the interpreter assembles at run time). It
// converts to the view a list stores and its readers take.
struct EventCommand {
  std::int32_t code = 0;
  std::int32_t indent = 0;  // depth in the script's branches and loops
  std::string string;
  ParameterList parameters;

  // A copy of a command read from a list.
  static EventCommand copy_of(EventCommandView command) {
    return {command.code, command.indent, std::string(command.string), ParameterList(command.parameters)};
  }

  // A child of an "EventCommand" element: code, indent, string (unchanged)
  // or parameters. The child's text is read whatever its name, and every
  // name reports handled: unknown children are dropped.
  LcfResult<bool> read_xml_field(std::string_view name, XmlPullReader& reader);

  operator EventCommandView() const noexcept {  // NOLINT(google-explicit-constructor): a command is read as a view
    return {code, indent, string, std::span(parameters.data(), parameters.size())};
  }

  friend bool operator==(const EventCommand&, const EventCommand&) = default;
};

// One command's LCF form. Texts are measured in the writer's encoding, so
// the length prefix always equals the bytes written.
std::uint32_t event_command_lcf_size(EventCommandView command, const LcfWriter& writer);
void write_lcf_event_command(EventCommandView command, LcfWriter& writer);

// Items of the chunk-less layouts that event commands and move steps share.

// One BER into `field`, its 32 bits taken as signed; 0 at the end of the
// data. Scripts are mostly such items, so the one- and two-byte values are
// read inline and only longer ones call out.
LcfResult<void> read_long_lcf_ber_item(std::int32_t& field, LcfReader& reader);
inline LcfResult<void> read_lcf_ber_item(std::int32_t& field, LcfReader& reader) {
  std::uint32_t value = 0;
  if (!reader.read_short_ber(value)) return read_long_lcf_ber_item(field, reader);
  field = static_cast<std::int32_t>(value);
  return {};
}

// A text item: BER byte length, then the bytes in the reader's or writer's
// encoding. A length of 0 or less (as a signed 32-bit number) is an empty
// text and consumes nothing; bytes running past the data are Eof at the
// text's first byte and leave `text` unchanged.
LcfResult<void> read_lcf_text_item(std::string& text, LcfReader& reader);
std::uint32_t text_item_lcf_size(std::string_view text, const LcfWriter& writer);
void write_lcf_text_item(std::string_view text, LcfWriter& writer);

// Replaces `commands` with the list in the chunk of `chunk_size` bytes that
// starts at the reader's position, in storage sized by a first pass over
// the chunk. A chunk or data that ends without the terminator is no error;
// the commands read so far stay. On an error the commands before it stay
// too, and the caller drops the whole record. A code of 0 completes a
// command at once. A text running past the data is Eof at its first byte;
// items cut off by the end of the data read as 0, and the parameters end
// with the data whatever their count says.
LcfResult<void> read_lcf_event_commands(EventCommandList& commands, LcfReader& reader, std::int64_t chunk_size);

// The reader stands inside the list element; replaces `commands` with its
// "EventCommand" children, up to the list's end tag. Other children are
// skipped.
LcfResult<void> read_xml_event_commands(EventCommandList& commands, XmlPullReader& reader);

// The list body: every command, then the four zero bytes. No chunk id or
// size: the enclosing writer writes the chunk header with
// event_commands_lcf_size.
std::uint32_t event_commands_lcf_size(const EventCommandList& commands, const LcfWriter& writer);
void write_lcf_event_commands(const EventCommandList& commands, LcfWriter& writer);

}  // namespace corvalen::lcf
