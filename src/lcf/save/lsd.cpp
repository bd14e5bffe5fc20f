#include "lcf/save/lsd.hpp"

#include <string>
#include <utility>

#include <fmt/format.h>

#include "lcf/propagate.hpp"
#include "lcf/reader/data_file.hpp"
#include "lcf/reader/lcf_writer.hpp"
#include "lcf/text/unicode.hpp"

namespace corvalen::lcf {
namespace {

// The encoding name a stored code page stands for: its decimal digits,
// which find_encoding takes as a Windows code page.
std::string code_page_name(std::int32_t codepage) { return fmt::format("{}", codepage); }

LcfResult<Save> read_save_body(LcfReader& reader) {
  Save save;
  CORVALEN_RETURN_IF_ERROR(save.read_lcf(reader));
  return save;
}

}  // namespace

LcfResult<Save> read_lsd(std::span<const std::uint8_t> bytes, std::string_view encoding_name) {
  CORVALEN_ASSIGN_OR_RETURN(auto reader, open_lcf_reader(bytes, encoding_name));
  CORVALEN_RETURN_IF_ERROR(read_lcf_header(reader, kSaveHeader));
  const auto body = bytes.subspan(reader.position());
  CORVALEN_ASSIGN_OR_RETURN(auto first, read_save_body(reader));
  const std::int32_t codepage = first.cext_data.codepage;
  if (codepage <= 0) return first;
  // Texts of the first reading were decoded with the caller's encoding:
  // read everything again in the save's own code page.
  CORVALEN_ASSIGN_OR_RETURN(auto stored, open_lcf_reader(body, code_page_name(codepage)));
  return read_save_body(stored);
}

LcfResult<Save> read_lsd_xml(std::span<const std::uint8_t> bytes) {
  Save save;
  CORVALEN_RETURN_IF_ERROR(read_xml_file_record(bytes, "LSD", "Save", save, &Save::read_xml));
  return save;
}

LcfResult<Bytes> write_lsd(const Save& save, bool engine_2003, std::string_view encoding_name) {
  const std::int32_t codepage = save.cext_data.codepage;
  const std::string name = codepage > 0 ? code_page_name(codepage) : std::string(encoding_name);
  LcfWriter writer(engine_2003, name);
  if (!writer.encoding().recognised) {
    return std::unexpected(LcfError{LcfError::Encoding{fmt::format("unsupported encoding: {}", name)}});
  }
  // The header is the same 11 ASCII bytes whatever the texts' encoding.
  writer.write_ber(static_cast<std::uint32_t>(kSaveHeader.size()));
  writer.write_bytes(as_bytes(kSaveHeader));
  save.write_lcf(writer);
  return std::move(writer).into_bytes();
}

}  // namespace corvalen::lcf
