// Named limits for untrusted input: game folders, archives, saves, images,
// audio and host options. Every cap that guards an allocation or a loop
// driven by data lives here, so the bounds of the engine can be read in one
// place. Ids beyond a cap are ignored on write and read as the default.
#pragma once

#include <cstddef>

namespace corvalen::limits {

// A list announced by a file reserves at most this many records up front;
// the rest grows only as records are actually read.
inline constexpr std::size_t kListReserve = 4096;

// Default records made past the end of the data (a count larger than what
// the bytes hold) are capped at this many over one read of a file.
inline constexpr std::size_t kDefaultElementsPastEnd = 4096;

// A damaged LCF record or list reads on past its chunk and the reader then
// goes back to the chunk's end, reading bytes again; nested damage makes
// that cost grow as a power of the file size. Well-formed files never go
// back. Over one read, going back may cover at most this many times the
// data's length; after that the data counts as exhausted, so the worst read
// costs (and allocates) a small multiple of a clean one.
inline constexpr std::size_t kLcfRereadFactor = 1;

// Positions of an indexed text list in XML (a save's string variables),
// which is lengthened to the highest id it names. Ids above the cap are
// skipped, so a hostile id costs at most this many empty texts (2 MiB)
// instead of 2^31; games number their string variables far below it, like
// their switches and variables.
inline constexpr std::size_t kMaxIndexedStrings = 65536;

// A decoded image holds at most this many bytes of RGBA.
inline constexpr std::size_t kDecodedImageBytes = 64u * 1024 * 1024;

// A whole file read into memory (a stream read to its end, a backend's
// read_file) holds at most this many bytes: enough for the largest music
// a game ships, and a bound on what a hostile folder or device file can
// make the engine allocate.
inline constexpr std::size_t kWholeFileBytes = 256u * 1024 * 1024;

// One archive entry, packed or unpacked, holds at most this many bytes.
// Its sizes come from the archive's headers and are checked before
// anything is allocated, and a decoder stops at the recorded size, so a
// few hostile bytes cannot make the engine reserve or expand to gigabytes.
inline constexpr std::size_t kArchiveEntryBytes = 256u * 1024 * 1024;

// Every ancestor of every name in an archive becomes a directory key of its
// index, so one deep name costs the square of its length; an index whose
// directory keys pass this many bytes is refused instead of filling memory.
inline constexpr std::size_t kArchiveDirectoryKeyBytes = 16u * 1024 * 1024;

}  // namespace corvalen::limits
