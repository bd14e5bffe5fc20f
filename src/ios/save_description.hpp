// The host's save browser asks what a save file holds without any running
// game: the bytes of one file (the host reads it), optionally its name and
// a text encoding, in; a compact JSON description out, with the keys of
// every object in ascending byte order:
//   {"badges":[...],"excerpt":{"text":...},"kind":...,"location":{"text":...},
//    "playtime":{"seconds":...},"savedAt":{"epoch":...},
//    "slot":{"name":...,"number":...},"status":"ok","title":{"text":...}}
// "excerpt", "location", "playtime", "savedAt" and the slot's "number"
// appear only when known. Any thread; nothing is kept between calls.
#pragma once

#include <cstddef>
#include <cstdint>

namespace corvalen::ios {

// `options` is a JSON object text or null: "fileName" (else "file_name";
// any string is the name, the empty one too, and a "fileName" that is not
// a string means no name) and "encoding" are read, anything else, or text
// that is not an object, is ignored.
//
// 1: described; the answer and its NUL are written when `buffer` is not
// null and `capacity` is not 0. -2: the answer does not fit, nothing
// written. -1: no data, or not a save this engine reads; the answer
// {"status":"unsupported"} is written when it fits (25 bytes). The buffer
// is never written in part.
std::int32_t describe_save(const std::uint8_t* data, std::size_t length, const char* options, char* buffer,
                           std::size_t capacity) noexcept;

}  // namespace corvalen::ios
