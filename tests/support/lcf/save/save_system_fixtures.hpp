// The title, system and screen sections of a save with every field holding
// a value other than its default (the RPG Maker 2003-only battle mode
// included), each in both stored forms made from one table of values. The
// chunks are laid out exactly as the writer lays out that record with the
// RPG Maker 2003 setting and UTF-8 texts, so the LCF form is both reader
// input and the writer's expected bytes. The tables are open so that a
// test can leave fields out.
#pragma once

#include <gtest/gtest.h>

#include <string_view>
#include <vector>

#include "lcf/reader/lcf_writer.hpp"
#include "lcf/save/save_screen.hpp"
#include "lcf/save/save_system.hpp"
#include "lcf/save/save_title.hpp"
#include "lcf/text/encoding.hpp"
#include "support/lcf/fixture_fields.hpp"

namespace corvalen::test {

// Fields of the "SaveTitle", "SaveSystem" and "SaveScreen" elements.
std::vector<FixtureField> save_title_fields();
std::vector<FixtureField> save_system_fields();
std::vector<FixtureField> save_screen_fields();

// The records those tables describe, read from their LCF form.
lcf::SaveTitle nondefault_save_title();
lcf::SaveSystem nondefault_save_system();
lcf::SaveScreen nondefault_save_screen();

// The bytes a save record's writer appends, after checking that its size
// function announced exactly that many.
template <typename Record>
lcf::Bytes write_save_record(const Record& record, bool engine_2003, std::string_view encoding = "") {
  lcf::LcfWriter writer(engine_2003, encoding);
  record.write_lcf(writer);
  lcf::Bytes bytes = std::move(writer).into_bytes();
  EXPECT_EQ(record.lcf_size(lcf::LcfWriter(engine_2003, encoding)), bytes.size());
  return bytes;
}

}  // namespace corvalen::test
