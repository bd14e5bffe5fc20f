// The test games under tests/data/games, made here with the test LCF
// builder: the demo game in both forms, "demo-lcf" and "demo" (see
// demo_game.hpp), and its 2003 form as XML, "demo-2003"; "shift-jis"
// (Japanese texts in Shift_JIS) and "windows-1252" (French texts in code
// page 1252). None of them names its encoding, so reading them runs the
// encoding detection on files.
//
// The files are committed; tools/make-test-games writes them again and a
// test checks that the committed ones are what this code makes.
#pragma once

#include <string>
#include <vector>

#include "lcf/text/encoding.hpp"

namespace corvalen::test {

struct TestGameFile {
  // Relative to tests/data/games, "/"-separated.
  std::string path;
  lcf::Bytes bytes;
};

std::vector<TestGameFile> generated_test_game_files();

}  // namespace corvalen::test
