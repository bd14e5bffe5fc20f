// Whole save files: the bytes of a file, as the caller read them, become a
// Save, and a Save becomes the bytes of a binary save file. The binary form
// is the header text "LcfSaveData" and the save's sections; the XML form
// has the root "LSD" holding a "Save" element. Every failure is one
// LcfError and no partly read Save is ever returned.
//
// Code pages: a save may store the Windows code page of its texts (the
// engine section's `codepage`). When it does, that code page wins over the
// encoding the caller names, both when the save is written and when it is
// read: the reader reads the body once to find the code page, then again
// with it, so a save comes back with its own texts whatever the game's
// encoding setting.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "lcf/text/encoding.hpp"
#include "lcf/reader/lcf_error.hpp"
#include "lcf/save/save.hpp"

namespace corvalen::lcf {

// The texts are decoded with the named encoding unless the save stores a
// code page. A name that is not recognised fails at once, before anything
// is read, and so does a stored code page without a codec (after the first
// reading); offsets in errors of the second reading count from the first
// byte after the header.
LcfResult<Save> read_lsd(std::span<const std::uint8_t> bytes, std::string_view encoding_name);

// XML is read as UTF-8; a stored code page plays no part.
LcfResult<Save> read_lsd_xml(std::span<const std::uint8_t> bytes);

// The texts are written in the save's stored code page, or when it stores
// none in the named encoding; fails only when that encoding is not
// recognised. `engine_2003` writes the fields and flags that only RPG Maker
// 2003 saves carry.
LcfResult<Bytes> write_lsd(const Save& save, bool engine_2003, std::string_view encoding_name);

}  // namespace corvalen::lcf
