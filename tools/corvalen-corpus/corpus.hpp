// The corpus check: every game folder under the given folders has each of
// its data files read (database, map tree, maps, saves) and each save
// written back, compared with its file and read again, so a folder of real
// games shows at once which files the library cannot take and why.
#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace corvalen::corpus {

struct CorpusOptions {
  // Folders to search; a folder holding a database (RPG_RT.ldb or
  // LOAM_RT.ndb) is a game, any other is searched for games.
  std::vector<std::string> folders;
  // Also report how fast each game's data files were read.
  bool time = false;
};

// Writes one line per game (its encoding and the maps and saves read), a
// line with how many of its binary saves are rewritten byte-exact and how
// many differ (not a failure), a warning line with the number of its texts
// (database, map tree, maps) that decode with U+FFFD or private-use
// characters, one line per file that failed (its path and the error) or
// whose texts did not decode cleanly, and "N passed, N failed" counting
// files. Gives the exit status: 0 when no file failed and some game was
// found, 1 otherwise.
int run_corpus(const CorpusOptions& options, std::ostream& out);

}  // namespace corvalen::corpus
