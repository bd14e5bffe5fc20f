// Named limits for untrusted input: game folders, archives, saves, images,
// audio and host options. Every cap that guards an allocation or a loop
// driven by data lives here, so the bounds of the engine can be read in one
// place. Ids beyond a cap are ignored on write and read as the default.
#pragma once

#include <cstddef>
#include <cstdint>

namespace corvalen::limits {

// A list announced by a file reserves at most this many bytes of records
// up front (besides what the bytes left could hold); the rest grows only as
// records are actually read. Enough for the 5,000-name switch and variable
// tables of large games, which then never grow by copying.
inline constexpr std::size_t kListReserveBytes = std::size_t{4} << 20;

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
// which is lengthened to the highest id it names, and of the same list in a
// binary save, whose skip markers can ask for 3 * 10^10 empty texts. Entries
// past the cap are dropped, so a hostile id or marker costs at most this
// many empty texts (2 MiB); games number their string variables far below
// it, like their switches and variables.
inline constexpr std::size_t kMaxIndexedStrings = 65536;

// Switch and variable ids, whether named by event commands, computed by
// them or counted by a save's lists. A write above the cap is ignored and a
// read gives OFF or 0; range operations stop at it. A store at the cap takes
// 4 MiB of variables and 128 KiB of switches.
inline constexpr std::int32_t kMaxSwitchId = 1048576;
inline constexpr std::int32_t kMaxVariableId = 1048576;

// Picture ids, and the ids of the text windows pictures carry, whether
// named by event commands, taken from variables or counted by a save's
// lists. Show, move, erase and swap beyond it are ignored; a save's lists
// keep their first this many entries.
inline constexpr std::int32_t kMaxPictureId = 10000;

// The highest level an actor can reach, whatever the database or the limit
// overrides ask for. It bounds each actor's EXP table, whose build grows
// with the square of the level on the 2000 curve.
inline constexpr std::int32_t kMaxActorLevel = 999;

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

// A translation's file read whole (a catalogue, a language's "meta.ini")
// holds at most this many bytes. The catalogues of a whole game stay far
// below it, and a parsed catalogue costs a few times its size in memory.
inline constexpr std::size_t kTranslationFileBytes = 32u * 1024 * 1024;

// A game's meta file ("Meta.ini") is a few lines of text; one larger than
// this is ignored like an unreadable one.
inline constexpr std::size_t kMetaFileBytes = 1024u * 1024;

// A text file an event command reads into a string variable. A larger file
// reads as none: no game keeps more text than this in one variable.
inline constexpr std::size_t kTextFileBytes = 16u * 1024 * 1024;

// Files that event commands write into the save folder (text files,
// screenshots, pictures) in one session. Real games keep a few files per
// save slot and some logs: dozens, a hundred slots with a screenshot and
// a text each at most. A new sub-folder counts as a file, so a script
// cannot spread its writes over endless folders either. Past the limit a
// write is refused; the player's own saves never count.
inline constexpr std::size_t kEventFileEntries = 512;
// The bytes of those files together, each at its last written size: four
// texts as long as a string variable may be, or a few hundred screenshots,
// and still little beside a phone's free storage.
inline constexpr std::size_t kEventFileBytes = 64u * 1024 * 1024;

// The registry files of a Wine prefix are scanned line by line. A line
// longer than this is skipped, and a scan stops after this many bytes of
// file, so a damaged file or a device posing as one cannot make the
// run-time package search hold or read without end.
inline constexpr std::size_t kRegistryLineBytes = 64u * 1024;
inline constexpr std::size_t kRegistryFileBytes = 256u * 1024 * 1024;

// One resource read from a game's executable (the glyph sheet, the
// version resource) holds at most this many bytes. Real ones take a few
// KiB; the size comes from the file, so a hostile one is refused here
// rather than allocated.
inline constexpr std::size_t kExeResourceBytes = 4u * 1024 * 1024;

// A font file the host names is read whole, at most this many bytes. The
// largest CJK collections take about 30 MiB; a larger file is refused
// instead of read into memory.
inline constexpr std::size_t kFontFileBytes = 64u * 1024 * 1024;

// A save file the host asks to have described holds at most this many
// bytes; a larger one is refused before any parsing. Real saves take a
// few KiB to a few hundred.
inline constexpr std::size_t kDescribedSaveBytes = 16u * 1024 * 1024;

// A resampler reads at most this many source frames per output frame. The
// rates, the tempo and the channel count come from the decoded file; real
// ones need 96 at most (192 kHz into 8 kHz at tempo 400), while a hostile
// header could otherwise make one output block read for ever.
inline constexpr double kResamplerMaxStep = 256.0;

// A resampler interpolates and buffers at most this many source channels;
// a source announcing more is refused when it is opened.
inline constexpr std::size_t kResamplerMaxChannels = 8;

// A sound effect is decoded into the cache up to this many bytes of PCM
// and plays as far as that. Decoding happens under the host's audio lock,
// so a long or endlessly looping file must not decode for ever.
inline constexpr std::size_t kSoundEffectPcmBytes = 32u * 1024 * 1024;

// An Ogg Opus file indexes at most this many audio packets (5.8 hours of
// 20 ms packets); the rest does not play. Each costs an index entry, and a
// hostile file of empty packets could otherwise ask for one per few bytes.
inline constexpr std::size_t kOpusPackets = 1048576;

// A tracker song holds at most this many pattern cells: 256 patterns of
// 256 rows x 64 channels. Headers may ask for empty 64 x 64 patterns by the
// hundred and for XM rows up to 65535, so a small file could otherwise ask
// for gigabytes; patterns past the budget load empty.
inline constexpr std::size_t kTrackerCells = 4194304;

// A tracker song decodes at most this many bytes of samples (32 M float
// frames, far above real modules). Decoding quadruples 8-bit samples, so a
// file within the whole-file cap could otherwise ask for a gigabyte;
// samples past the budget load empty.
inline constexpr std::size_t kTrackerSampleBytes = 128u * 1024 * 1024;

// A map layer holds at most this many cells: over four times the largest
// map the editors make. Map sizes come straight from map files, so a layer
// whose width x height (computed in 64 bits) passes it draws nothing and
// allocates no cells.
inline constexpr std::size_t kMaxMapCells = 1024u * 1024;

// Events of one map, whether stored in its file or added by the clone
// command. A map file with more builds its first this many; the editors
// stay far below it.
inline constexpr std::size_t kMaxMapEvents = 10000;

// The branch states and loop data of a running event list are kept per
// indent level, and indents come from game data: positions above this are
// clamped to it, so a hostile indent of 2^31 costs a few KiB, not
// gigabytes. The editors nest far below it.
inline constexpr std::int32_t kMaxCommandIndent = 1024;

// A command built at run time from variables (Maniac_CallCommand) takes at
// most this many parameters, whatever count its variables give.
inline constexpr std::int32_t kMaxBuiltCommandParameters = 65536;

// Before a step the passability test updates the characters standing on
// the target cell, and their updates may step toward further occupied
// cells, so the nesting follows a chain of events. Beyond this depth a
// character is tested where it stands, without being updated first; real
// chains are far shorter, and a thread of 1 MiB of stack keeps its room.
inline constexpr std::int32_t kMaxNestedCharacterUpdates = 128;

// JSON documents held in string variables nest at most this many arrays
// and objects: a deeper text counts as invalid JSON, and a set or append
// that would nest the document deeper is refused. Reading and writing a
// document recurses once per level, so this bounds the stack they take.
inline constexpr std::size_t kMaxJsonDepth = 256;

// A JSON set may name an array index at most this far past the array's end
// (the gap is filled with nulls); an index further out drops the value, so
// a path such as "/a/4000000000" cannot make the engine allocate gigabytes.
inline constexpr std::uint64_t kMaxJsonIndexGap = 65536;

// A Maniac expression nests operands by recursion; deeper than this it
// yields 0 and reading stops, which keeps a hostile nesting on a thread's
// stack (a 1 MiB one included). The editors nest far below it.
inline constexpr std::int32_t kMaxExpressionDepth = 256;

// One evaluation of a Maniac expression produces at most this many values
// (ranges, lists, assignments) and reads at most this many variables in its
// sum, minimum and maximum functions, all counted together. Once it is
// spent the expression yields 0 and reading stops, so a range over all of
// i32 or a list of 2^31 entries ends at once.
inline constexpr std::uint64_t kMaxExpressionValues = 1048576;

// One text value (a string variable, a string command's result, a
// script's string, a DynText line) holds at most this many bytes; a longer
// one is cut on a character boundary.
inline constexpr std::size_t kMaxTextValueBytes = 16u * 1024 * 1024;

// All the texts one store keeps together (the string variables, a script
// state's string slots, the DynText lines of one interpreter) hold at most
// this many bytes; writes past it are ignored with a warning.
inline constexpr std::size_t kMaxStoredTextBytes = 256u * 1024 * 1024;

// The "$" comment scripts: every nested evaluation (parentheses, unary
// chains, slot indices, nested ifs) counts toward this depth, beyond which
// the rest of the script is given up, so a script of 100,000 "(" costs no
// stack. Real scripts nest a few levels.
inline constexpr std::int32_t kMaxScriptDepth = 64;

// A script's own dword, float and string slots: indices above this are
// ignored on write and read the default, so "d[2147483647] = 1" allocates
// nothing.
inline constexpr std::int32_t kMaxDestinySlots = 65536;

// One script run builds at most this many bytes of text in all; then it
// ends, so a doubling loop such as "s = s + s" stops early.
inline constexpr std::size_t kMaxScriptTextWork = 64u * 1024 * 1024;

// Named DynText entries of one interpreter, and lines of one entry; more
// are ignored with a warning.
inline constexpr std::size_t kMaxDynTextEntries = 4096;

// A game's "RPG_RT.ini" sets its screen size ("WinW", "WinH") with no upper
// bound; each side is kept in the host's resolution range, so a typo cannot
// ask for a frame of gigabytes.
inline constexpr std::int32_t kMinScreenSide = 16;
inline constexpr std::int32_t kMaxScreenSide = 4096;

// A SoundFont yields at most this many playable regions (about 24 MiB of
// them): preset zones times instrument zones let a small file ask for
// billions, while big General MIDI fonts need a few thousand.
inline constexpr std::size_t kSoundFontRegions = 131072;

// The Maniac global save ("Save.lgs"): a bigger file is not read, and
// nothing is written over it until a good read.
inline constexpr std::size_t kGlobalSaveBytes = 16u * 1024 * 1024;

// Key patch scripts: key-down events, key-up events and cheats each hold
// at most this many entries; more are ignored with one warning.
inline constexpr std::size_t kMaxKeyPatchEvents = 4096;

// The key patch's output stack keeps this many values; a push beyond drops
// the oldest.
inline constexpr std::size_t kMaxKeyPatchOutput = 4096;

}  // namespace corvalen::limits
