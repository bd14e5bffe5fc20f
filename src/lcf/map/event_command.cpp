#include "lcf/map/event_command.hpp"
#include "lcf/map/event_command_texts.hpp"

#include <algorithm>
#include <utility>

#include "lcf/propagate.hpp"
#include "lcf/xml/xml.hpp"

namespace corvalen::lcf {

// Commands carry no id: an id attribute on an "EventCommand" element is
// ignored.
template <>
struct XmlListItem<EventCommand> {
  static constexpr std::string_view kElementName = "EventCommand";
  static EventCommand make_default() { return {}; }
  static void set_id(EventCommand&, std::int32_t) {}
  static LcfResult<bool> read_field(EventCommand& command, std::string_view name, XmlPullReader& reader) {
    return command.read_xml_field(name, reader);
  }
};

namespace {

// The four zero bytes of a command with code 0, indent 0, no text and no
// parameters.
constexpr std::size_t kTerminatorSize = 4;

// Where a list is read before it moves to blocks of its exact size: one
// per thread, reused by every list the thread reads, so that reading a
// list neither regrows its blocks nor needs a first pass to size them.
EventCommandList& list_scratch() {
  thread_local EventCommandList scratch;
  return scratch;
}

// A scratch that held a list longer than this is released after it rather
// than kept for the lists to come.
constexpr std::size_t kKeptScratchCommands = 16384;

// The `length` bytes of a text item, whose length was just read, decoded
// onto the end of `texts`; a text running past the data is Eof at its
// first byte and appends nothing.
LcfResult<void> append_text_bytes(std::string& texts, std::int32_t length, LcfReader& reader) {
  CORVALEN_ASSIGN_OR_RETURN(const auto bytes, reader.read_bytes(static_cast<std::uint64_t>(length)));
  reader.append_decoded_text(bytes, texts);
  return {};
}

// A whole text item decoded onto the end of `texts`.
LcfResult<void> append_text_item(std::string& texts, LcfReader& reader) {
  std::int32_t length = 0;
  CORVALEN_RETURN_IF_ERROR(read_lcf_ber_item(length, reader));
  if (length <= 0) return {};
  return append_text_bytes(texts, length, reader);
}

// One command at the reader's position, decoded straight into the end of
// `commands`; a command that fails is not kept.
LcfResult<void> read_command_into(EventCommandList& commands, LcfReader& reader) {
  std::int32_t code = 0;
  CORVALEN_RETURN_IF_ERROR(read_lcf_ber_item(code, reader));
  if (code == 0) {
    commands.close_command(0, 0);
    return {};
  }
  std::int32_t indent = 0;
  CORVALEN_RETURN_IF_ERROR(read_lcf_ber_item(indent, reader));
  // Most commands have no text: its length is read here, and only a text
  // calls out.
  std::int32_t text_length = 0;
  CORVALEN_RETURN_IF_ERROR(read_lcf_ber_item(text_length, reader));
  if (text_length > 0) CORVALEN_RETURN_IF_ERROR(append_text_bytes(commands.text_block(), text_length, reader));
  std::int32_t count = 0;
  if (auto read = read_lcf_ber_item(count, reader); !read) {
    commands.drop_open();
    return read;
  }
  // Every parameter takes at least one byte, so a count beyond the data is
  // damage: the parameters stop with the data instead of growing zeros.
  const std::size_t wanted = std::min(static_cast<std::size_t>(std::max(count, 0)), reader.remaining());
  std::vector<std::int32_t>& values = commands.parameter_block();
  const std::size_t first = values.size();
  values.resize(first + wanted);
  std::int32_t* const parameters = values.data() + first;
  const std::span<const std::uint8_t> data = reader.data();
  std::size_t read = 0;
  while (read < wanted && !reader.at_end()) {
    // Most values take one byte: their runs are read through a local
    // cursor, the others one by one.
    std::size_t position = reader.position();
    while (read < wanted && position < data.size() && data[position] < 0x80) parameters[read++] = data[position++];
    reader.seek(position);
    if (read == wanted || reader.at_end()) break;
    if (auto value = read_lcf_ber_item(parameters[read], reader); !value) {
      commands.drop_open();
      return value;
    }
    ++read;
  }
  // Only values read stay, also when the data ends inside the list.
  values.resize(first + read);
  commands.close_command(code, indent);
  return {};
}

// The loop of a command list: `read_command()` at each command start until
// the terminator (a zero byte where a command starts, which is consumed
// with the rest of its four bytes), the list's chunk end or the end of the
// data.
template <typename ReadCommand>
LcfResult<void> read_command_list(LcfReader& reader, std::size_t end, ReadCommand&& read_command) {
  for (;;) {
    if (!reader.at_end() && reader.data()[reader.position()] == 0) {
      reader.seek(reader.position() + kTerminatorSize);
      return {};
    }
    if (reader.position() >= end || reader.at_end()) return {};
    CORVALEN_RETURN_IF_ERROR(read_command());
  }
}

// A text item stepped over undecoded; fails as read_lcf_text_item does.
LcfResult<void> skip_text_item(LcfReader& reader) {
  std::int32_t length = 0;
  CORVALEN_RETURN_IF_ERROR(read_lcf_ber_item(length, reader));
  if (length > 0) CORVALEN_RETURN_IF_ERROR(reader.read_bytes(static_cast<std::uint64_t>(length)));
  return {};
}

// The parameters stepped over: their values are read as the list reader
// reads them, so the same data fails the same way, and dropped.
LcfResult<void> skip_parameters(LcfReader& reader) {
  std::int32_t count = 0;
  CORVALEN_RETURN_IF_ERROR(read_lcf_ber_item(count, reader));
  for (std::int32_t i = 0; i < count && !reader.at_end(); ++i) CORVALEN_RETURN_IF_ERROR(reader.read_ber());
  return {};
}

}  // namespace

LcfResult<void> read_long_lcf_ber_item(std::int32_t& field, LcfReader& reader) {
  CORVALEN_ASSIGN_OR_RETURN(const auto value, reader.read_ber());
  field = static_cast<std::int32_t>(value);
  return {};
}

LcfResult<void> read_lcf_text_item(std::string& text, LcfReader& reader) {
  std::int32_t length = 0;
  CORVALEN_RETURN_IF_ERROR(read_lcf_ber_item(length, reader));
  if (length <= 0) {
    text.clear();
    return {};
  }
  return read_lcf_string_field(text, reader, length);
}

std::uint32_t text_item_lcf_size(std::string_view text, const LcfWriter& writer) {
  const std::uint32_t length = writer.text_length(text);
  return ber_length(length) + length;
}

void write_lcf_text_item(std::string_view text, LcfWriter& writer) {
  writer.write_ber(writer.text_length(text));
  writer.write_string(text);
}

LcfResult<bool> EventCommand::read_xml_field(std::string_view name, XmlPullReader& reader) {
  CORVALEN_ASSIGN_OR_RETURN(const auto text, read_xml_text(reader));
  if (name == "code") {
    parse_xml_i32(code, text);
  } else if (name == "indent") {
    parse_xml_i32(indent, text);
  } else if (name == "string") {
    string = text;
  } else if (name == "parameters") {
    std::vector<std::int32_t> values;
    parse_xml_i32_list(values, text);
    parameters.assign(values);
  }
  return true;
}

std::uint32_t event_command_lcf_size(EventCommandView command, const LcfWriter& writer) {
  std::uint32_t size = ber_length(static_cast<std::uint32_t>(command.code)) +
                       ber_length(static_cast<std::uint32_t>(command.indent)) +
                       text_item_lcf_size(command.string, writer) +
                       ber_length(static_cast<std::uint32_t>(command.parameters.size()));
  for (const std::int32_t parameter : command.parameters) size += ber_length(static_cast<std::uint32_t>(parameter));
  return size;
}

void write_lcf_event_command(EventCommandView command, LcfWriter& writer) {
  writer.write_ber(static_cast<std::uint32_t>(command.code));
  writer.write_ber(static_cast<std::uint32_t>(command.indent));
  write_lcf_text_item(command.string, writer);
  writer.write_ber(static_cast<std::uint32_t>(command.parameters.size()));
  for (const std::int32_t parameter : command.parameters) writer.write_ber(static_cast<std::uint32_t>(parameter));
}

LcfResult<void> read_lcf_event_commands(EventCommandList& commands, LcfReader& reader, std::int64_t chunk_size) {
  const std::size_t end = reader.chunk_end(reader.position(), chunk_size);
  EventCommandList& scratch = list_scratch();
  scratch.clear();
  auto read = read_command_list(reader, end, [&] { return read_command_into(scratch, reader); });
  commands = scratch;
  if (scratch.size() > kKeptScratchCommands) {
    scratch = EventCommandList();
  } else {
    scratch.clear();
  }
  return read;
}

LcfResult<void> read_lcf_event_command_texts(EventCommandList& commands, LcfReader& reader, std::int64_t chunk_size,
                                             bool (*keep)(std::int32_t code)) {
  commands.clear();
  const std::size_t end = reader.chunk_end(reader.position(), chunk_size);
  return read_command_list(reader, end, [&]() -> LcfResult<void> {
    std::int32_t code = 0;
    CORVALEN_RETURN_IF_ERROR(read_lcf_ber_item(code, reader));
    if (code == 0) {
      if (keep(0)) commands.close_command(0, 0);
      return {};
    }
    std::int32_t indent = 0;
    CORVALEN_RETURN_IF_ERROR(read_lcf_ber_item(indent, reader));
    const bool kept = keep(code);
    if (kept) {
      CORVALEN_RETURN_IF_ERROR(append_text_item(commands.text_block(), reader));
    } else {
      CORVALEN_RETURN_IF_ERROR(skip_text_item(reader));
    }
    if (auto skipped = skip_parameters(reader); !skipped) {
      commands.drop_open();
      return skipped;
    }
    if (kept) commands.close_command(code, indent);
    return {};
  });
}

LcfResult<void> read_xml_event_commands(EventCommandList& commands, XmlPullReader& reader) {
  std::vector<EventCommand> read;
  auto result = read_xml_list(read, reader);
  commands = EventCommandList(read);
  return result;
}

std::uint32_t event_commands_lcf_size(const EventCommandList& commands, const LcfWriter& writer) {
  std::uint32_t size = kTerminatorSize;
  for (const EventCommandView command : commands) size += event_command_lcf_size(command, writer);
  return size;
}

void write_lcf_event_commands(const EventCommandList& commands, LcfWriter& writer) {
  for (const EventCommandView command : commands) write_lcf_event_command(command, writer);
  for (std::size_t i = 0; i < kTerminatorSize; ++i) writer.write_byte(0);
}

}  // namespace corvalen::lcf
