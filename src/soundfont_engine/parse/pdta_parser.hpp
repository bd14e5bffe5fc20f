// Reads a whole RIFF "sfbk" form into the parsed font. Every bag,
// generator, instrument and sample index of the file is checked: a range
// past its array or running backwards is cut to what exists, and a zone
// naming a sample past the headers gives no region.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "soundfont_engine/parse/font_model.hpp"
#include "soundfont_engine/parse/sfe_stream.hpp"

namespace corvalen::soundfont_engine {

enum class SfeParseStatus : std::uint8_t {
  kOk,
  kMalformed,  // bad chunks, a missing array or no sample data
  kTooManyRegions,
  kNoMemory,
};

struct SfeParseResult {
  SfeParseStatus status = SfeParseStatus::kMalformed;
  std::unique_ptr<SfeFontModel> model;
  // A sample header (the terminal one aside) marks compressed data, which
  // only the streaming store can decode.
  bool compressed_samples = false;
};

// Never throws; an allocation failure gives kNoMemory.
SfeParseResult sfe_parse_pdta(SfeStream& stream) noexcept;

}  // namespace corvalen::soundfont_engine
