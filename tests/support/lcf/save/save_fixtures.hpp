// The engine section of a save and the whole save with every field of
// every section holding a value other than its default (the RPG Maker
// 2003-only fields included), in both stored forms made from one table of
// values per section, and as the record those forms must read as. The
// sections are laid out exactly as the writer lays them out with the RPG
// Maker 2003 setting and UTF-8 texts, in the writer's order, so the LCF form
// is both reader input and the writer's expected bytes.
#pragma once

#include <vector>

#include "lcf/save/save.hpp"
#include "lcf/save/save_extension.hpp"
#include "support/lcf/fixture_fields.hpp"

namespace corvalen::test {

// Fields of the "SaveCExtText", "SaveCExtWindow" and "SaveCExtData"
// elements. The engine section stores code page 65001, which names UTF-8:
// a stored code page that keeps the texts as they are.
std::vector<FixtureField> save_cext_text_fields();
std::vector<FixtureField> save_cext_window_fields();
std::vector<FixtureField> save_cext_data_fields();

// The engine section those tables describe.
lcf::SaveCExtData nondefault_save_cext_data();

// One field per section of the save: the LCF chunks are the sections (the
// closing 0 that record_fixture adds ends the section loop), the XML
// elements the children of the "Save" element.
std::vector<FixtureField> save_section_fields();

// The save those sections read as, assembled from each section's record.
lcf::Save nondefault_save();

// The whole file in both forms: "LcfSaveData" and the sections (without
// the closing 0, as the writer leaves it), and the XML document.
lcf::Bytes nondefault_save_lsd();
std::string nondefault_save_xml();

}  // namespace corvalen::test
