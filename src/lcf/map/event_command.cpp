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

// Reads values into `values` from the front, counting them in `read`, until
// it is full or the data ends.
LcfResult<void> read_parameter_values(std::span<std::int32_t> values, std::size_t& read, LcfReader& reader) {
  for (; read < values.size() && !reader.at_end(); ++read) {
    CORVALEN_ASSIGN_OR_RETURN(const auto value, reader.read_ber());
    values[read] = static_cast<std::int32_t>(value);
  }
  return {};
}

LcfResult<void> read_parameters(ParameterList& parameters, LcfReader& reader) {
  std::int32_t count = 0;
  CORVALEN_RETURN_IF_ERROR(read_lcf_ber_item(count, reader));
  parameters.clear();
  if (count <= 0) return {};
  // Every parameter takes at least one byte, so a count beyond the data is
  // damage: the parameters stop with the data instead of growing zeros.
  parameters.resize_for_overwrite(std::min(static_cast<std::size_t>(count), reader.remaining()));
  std::size_t read = 0;
  auto filled = read_parameter_values(std::span(parameters.data(), parameters.size()), read, reader);
  // Only values read stay, also when the data ends inside one.
  parameters.resize(read);
  return filled;
}

// How many commands of the list at the reader's position start before
// `end`, found by stepping over their items without decoding anything, so
// that the list is allocated once. Counting stops quietly where the data is
// damaged: the figure only sizes the list, the reading decides what it
// holds. Every command counted lies in the data, so the figure never
// exceeds what the bytes can describe.
std::size_t count_commands(const LcfReader& reader, std::size_t end) {
  const std::uint8_t* next = reader.data().data() + reader.position();
  const std::uint8_t* const stop = reader.data().data() + end;
  // One BER taken as signed; false where the data ends inside it. An
  // over-long run gives some value: it only steers the count.
  const auto ber = [&next, stop](std::int32_t& value) {
    std::uint32_t bits = 0;
    while (next != stop) {
      const std::uint8_t byte = *next++;
      bits = bits << 7 | (byte & 0x7Fu);
      if (byte < 0x80) {
        value = static_cast<std::int32_t>(bits);
        return true;
      }
    }
    return false;
  };
  std::size_t count = 0;
  std::int32_t code = 0;
  std::int32_t indent = 0;
  std::int32_t length = 0;
  std::int32_t parameters = 0;
  std::int32_t parameter = 0;
  while (next != stop && *next != 0) {
    if (!ber(code)) break;
    ++count;
    if (code == 0) continue;
    if (!ber(indent) || !ber(length)) break;
    if (length > 0) {
      if (static_cast<std::size_t>(length) > static_cast<std::size_t>(stop - next)) break;
      next += length;
    }
    if (!ber(parameters)) break;
    for (std::int32_t i = 0; i < parameters && next != stop; ++i) {
      if (!ber(parameter)) break;
    }
  }
  return count;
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

// The parameters stepped over: their values are read as read_parameters
// reads them, so the same data fails the same way, and dropped.
LcfResult<void> skip_parameters(LcfReader& reader) {
  std::int32_t count = 0;
  CORVALEN_RETURN_IF_ERROR(read_lcf_ber_item(count, reader));
  for (std::int32_t i = 0; i < count && !reader.at_end(); ++i) CORVALEN_RETURN_IF_ERROR(reader.read_ber());
  return {};
}

}  // namespace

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

LcfResult<void> EventCommand::read_lcf(LcfReader& reader) {
  CORVALEN_RETURN_IF_ERROR(read_lcf_ber_item(code, reader));
  if (code == 0) return {};
  CORVALEN_RETURN_IF_ERROR(read_lcf_ber_item(indent, reader));
  CORVALEN_RETURN_IF_ERROR(read_lcf_text_item(string, reader));
  return read_parameters(parameters, reader);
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

std::uint32_t EventCommand::lcf_size(const LcfWriter& writer) const {
  std::uint32_t size = ber_length(static_cast<std::uint32_t>(code)) + ber_length(static_cast<std::uint32_t>(indent)) +
                       text_item_lcf_size(string, writer) + ber_length(static_cast<std::uint32_t>(parameters.size()));
  for (const std::int32_t parameter : parameters) size += ber_length(static_cast<std::uint32_t>(parameter));
  return size;
}

void EventCommand::write_lcf(LcfWriter& writer) const {
  writer.write_ber(static_cast<std::uint32_t>(code));
  writer.write_ber(static_cast<std::uint32_t>(indent));
  write_lcf_text_item(string, writer);
  writer.write_ber(static_cast<std::uint32_t>(parameters.size()));
  for (const std::int32_t parameter : parameters) writer.write_ber(static_cast<std::uint32_t>(parameter));
}

LcfResult<void> read_lcf_event_commands(std::vector<EventCommand>& commands, LcfReader& reader,
                                        std::int64_t chunk_size) {
  commands.clear();
  const std::size_t end = reader.chunk_end(reader.position(), chunk_size);
  commands.reserve(count_commands(reader, end));
  return read_command_list(reader, end, [&]() -> LcfResult<void> {
    // Read in place; a command that fails is not kept.
    if (auto read = commands.emplace_back().read_lcf(reader); !read) {
      commands.pop_back();
      return read;
    }
    return {};
  });
}

LcfResult<void> read_lcf_event_command_texts(std::vector<EventCommand>& commands, LcfReader& reader,
                                             std::int64_t chunk_size, bool (*keep)(std::int32_t code)) {
  commands.clear();
  const std::size_t end = reader.chunk_end(reader.position(), chunk_size);
  return read_command_list(reader, end, [&]() -> LcfResult<void> {
    EventCommand command;
    CORVALEN_RETURN_IF_ERROR(read_lcf_ber_item(command.code, reader));
    if (command.code == 0) {
      if (keep(0)) commands.push_back(std::move(command));
      return {};
    }
    CORVALEN_RETURN_IF_ERROR(read_lcf_ber_item(command.indent, reader));
    const bool kept = keep(command.code);
    if (kept) {
      CORVALEN_RETURN_IF_ERROR(read_lcf_text_item(command.string, reader));
    } else {
      CORVALEN_RETURN_IF_ERROR(skip_text_item(reader));
    }
    CORVALEN_RETURN_IF_ERROR(skip_parameters(reader));
    if (kept) commands.push_back(std::move(command));
    return {};
  });
}

LcfResult<void> read_xml_event_commands(std::vector<EventCommand>& commands, XmlPullReader& reader) {
  return read_xml_list(commands, reader);
}

std::uint32_t event_commands_lcf_size(std::span<const EventCommand> commands, const LcfWriter& writer) {
  std::uint32_t size = kTerminatorSize;
  for (const EventCommand& command : commands) size += command.lcf_size(writer);
  return size;
}

void write_lcf_event_commands(std::span<const EventCommand> commands, LcfWriter& writer) {
  for (const EventCommand& command : commands) command.write_lcf(writer);
  for (std::size_t i = 0; i < kTerminatorSize; ++i) writer.write_byte(0);
}

}  // namespace corvalen::lcf
