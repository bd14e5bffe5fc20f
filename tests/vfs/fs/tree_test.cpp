/*
 * Checks how files are found regardless of case: a DirListing sorts one folder's entries by folded
 * key, and a DirectoryTree resolves a path folder by folder and remembers the listings it took.
 * MemoryFs counts its listings, so the tests can tell a remembered answer from a fresh one.
 * Several tests change the backend behind the tree's back, since the tree must go on giving its
 * old answer until invalidate() is called for the folder. Wildcard matching is checked through the
 * tree and on its own.
 */
#include "vfs/fs/tree.hpp"

#include <gtest/gtest.h>

#include "vfs/vfs_fixtures.hpp"

namespace corvalen::vfs {
namespace {

using test::file;
using test::folder;
using test::MemoryFs;

// Shortens the queries below; the extra separator is left unset.
FileQuery query(std::string name, std::vector<std::string> extensions = {}, bool wildcard = false) {
  return FileQuery{std::nullopt, std::move(name), std::move(extensions), wildcard};
}

TEST(DirListing, SortsByKeyAndFindsTheFirstFileOfAKey) {
  // Two pairs share a key here. Entries with equal keys keep the order they were given in, so
  // TITLE.PNG stays ahead of Title.png and is the one a lookup returns.
  const DirListing listing({file("b"), file("TITLE.PNG"), folder("a"), file("Title.png"), folder("x.png"), file("X.PNG")});
  std::vector<std::string> names;
  for (const auto& entry : listing.entries()) names.push_back(entry.name);
  EXPECT_EQ(names, (std::vector<std::string>{"a", "b", "TITLE.PNG", "Title.png", "x.png", "X.PNG"}));
  EXPECT_EQ(listing.lookup("title.png", false)->name, "TITLE.PNG");
  EXPECT_EQ(listing.lookup("x.png", false)->name, "X.PNG");  // the folder of the same key is passed over
  EXPECT_FALSE(listing.lookup("a", false).has_value());      // never a directory
  EXPECT_FALSE(listing.lookup("c", false).has_value());
}

TEST(DirectoryTree, ResolvesFoldersSpelledDifferentlyAndListsEachOnce) {
  MemoryFs backend;
  backend.add_folder("", {folder("Title"), file("RPG_RT.ldb")});
  backend.add_folder("Title", {file("Title.png")});
  DirectoryTree tree;
  EXPECT_EQ(tree.find(backend, query("TITLE/title")), std::nullopt);  // no extension tried
  // The extension is compared without case too, so ".PNG" finds "Title.png". The result carries
  // the stored spelling of both the folder and the file, not the query's.
  EXPECT_EQ(tree.find(backend, query("TITLE/title", {".bmp", ".PNG"})), "Title/Title.png");
  EXPECT_EQ(tree.find(backend, query("title\\.\\TITLE.png")), "Title/Title.png");
  EXPECT_EQ(tree.find(backend, query("rpg_rt.LDB")), "RPG_RT.ldb");
  // Four lookups under several spellings took two listings, one for the top folder and one for
  // Title. Listing "tItLe" afterwards must not add a third.
  EXPECT_EQ(backend.listings(), 2);
  const auto listed = tree.list(backend, "tItLe");
  ASSERT_TRUE(listed.has_value());
  EXPECT_EQ(listed->real_path, "Title");
  EXPECT_EQ(listed->entries, (std::vector<TreeEntry>{{"title.png", "Title.png", false}}));
  EXPECT_EQ(backend.listings(), 2);
}

TEST(DirectoryTree, ExtensionsAreTriedInOrder) {
  MemoryFs backend;
  backend.add_folder("", {file("Fanfare"), file("FANFARE.WAV"), file("fanfare.ogg")});
  DirectoryTree tree;
  // The order of the extensions decides, not that of the folder: ".ogg" wins although FANFARE.WAV
  // was listed earlier.
  EXPECT_EQ(tree.find(backend, query("Fanfare", {".ogg", ".wav"})), "fanfare.ogg");
  EXPECT_EQ(tree.find(backend, query("Fanfare", {".mp3", ".wav"})), "FANFARE.WAV");
  // An empty extension stands for the bare name, tried at its place in the list: after ".mp3"
  // fails, "Fanfare" is taken before ".wav" gets its turn. A list without it never tries the bare
  // name, as the last check shows.
  EXPECT_EQ(tree.find(backend, query("Fanfare", {".mp3", "", ".wav"})), "Fanfare");
  EXPECT_EQ(tree.find(backend, query("Fanfare")), "Fanfare");
  EXPECT_EQ(tree.find(backend, query("Fanfare", {".mp3"})), std::nullopt);
}

TEST(DirectoryTree, AFileShadowingAFolderMakesItMissing) {
  MemoryFs backend;
  backend.add_folder("", {file("music"), folder("Music")});
  backend.add_folder("Music", {file("a.ogg")});
  DirectoryTree tree;
  // MUSIC does not exist as spelled; the parent's first entry of key
  // "music" is the file, whose listing fails.
  EXPECT_EQ(tree.find(backend, query("MUSIC/a.ogg")), std::nullopt);
  // The count is taken after the first failure, so the repeated query must be answered without
  // asking the backend again.
  const int listings = backend.listings();
  EXPECT_EQ(tree.find(backend, query("MUSIC/a.ogg")), std::nullopt);
  EXPECT_EQ(backend.listings(), listings);  // known missing now
}

TEST(DirectoryTree, MissingFoldersStayMissingUntilInvalidated) {
  MemoryFs backend;
  backend.add_folder("", {});
  DirectoryTree tree;
  // This first failure is what the tree remembers; the folder added next stays hidden until the
  // entry is dropped.
  EXPECT_FALSE(tree.list(backend, "Save").has_value());
  backend.add_folder("", {folder("Save")});
  backend.add_folder("Save", {file("Save01.lsd")});
  EXPECT_FALSE(tree.list(backend, "Save").has_value());
  EXPECT_EQ(tree.find(backend, query("Save/Save01.lsd")), std::nullopt);
  // "Saves" is longer than the remembered key "save" and so is not a prefix of it; nothing is
  // dropped.
  tree.invalidate("Saves");
  EXPECT_FALSE(tree.list(backend, "Save").has_value());
  // Any byte prefix of the missing key drops it.
  tree.invalidate("Sav");
  EXPECT_EQ(tree.find(backend, query("Save/Save01.lsd")), "Save/Save01.lsd");
}

TEST(DirectoryTree, InvalidateForgetsOneFolder) {
  MemoryFs backend;
  backend.add_folder("", {folder("A"), file("x")});
  backend.add_folder("A", {file("old")});
  DirectoryTree tree;
  ASSERT_EQ(tree.find(backend, query("a/old")), "A/old");
  backend.add_folder("A", {file("new")});
  // The tree still holds the old listing of A, so the new file is not found yet.
  EXPECT_EQ(tree.find(backend, query("a/new")), std::nullopt);
  tree.invalidate("a");
  // Counting starts after the invalidation, so the difference below covers just the two lookups
  // that follow.
  const int listings = backend.listings();
  EXPECT_EQ(tree.find(backend, query("a/new")), "A/new");
  EXPECT_EQ(tree.find(backend, query("x")), "x");
  EXPECT_EQ(backend.listings(), listings + 1);  // only A was listed again
}

TEST(DirectoryTree, FindsNamesReadInTheWrongCodePageUnderTheirRepairs) {
  MemoryFs backend;
  // テスト.png and the folder 音楽 ("\x89\xB9\x8A\x79"), stored in
  // Shift_JIS and listed as code page 437.
  backend.add_folder("", {file("\u00E2e\u00E2X\u00E2g.png"), folder("\u00EB\u2563\u00E8y")});
  backend.add_folder("\u00EB\u2563\u00E8y", {file("a.ogg")});
  DirectoryTree tree;
  // The query uses the name as it was meant, and the answer is the name as the backend lists it,
  // which is the one needed to open the file. The listed form also still finds itself, and folders
  // on the way are matched in the same manner.
  EXPECT_EQ(tree.find(backend, query("\u30C6\u30B9\u30C8", {".png"})), "\u00E2e\u00E2X\u00E2g.png");
  EXPECT_EQ(tree.find(backend, query("\u00E2e\u00E2X\u00E2g.png")), "\u00E2e\u00E2X\u00E2g.png");
  EXPECT_EQ(tree.find(backend, query("\u97F3\u697D/a.ogg")), "\u00EB\u2563\u00E8y/a.ogg");
}

TEST(DirectoryTree, WildcardQueries) {
  MemoryFs backend;
  backend.add_folder("", {file("Game.RPG"), folder("System")});
  backend.add_folder("System", {file("RGSS3010.dll"), file("RGSS301.dll")});
  DirectoryTree tree;
  EXPECT_EQ(tree.find(backend, query("*.rpg", {}, true)), "Game.RPG");
  // "?" stands for exactly one character, so RGSS301.dll fits and RGSS3010.dll, with two in that
  // place, does not.
  EXPECT_EQ(tree.find(backend, query("System/RGSS30?.dll", {}, true)), "System/RGSS301.dll");
  EXPECT_EQ(tree.find(backend, query("System/RGSS30?.dll")), std::nullopt);  // "?" is literal without the flag
  EXPECT_EQ(tree.find(backend, query("*", {}, true)), "Game.RPG");       // never the folder
}

TEST(WildcardMatch, Patterns) {
  struct Case {
    std::string_view pattern, key;
    bool matches;
  };
  const Case cases[] = {
      {"", "", true},
      {"*", "a", true},
      {"*", "", false},
      {"*.rpg", "game.rpg", true},
      {"*.rpg", ".rpg", true},
      {"*.rpg", "game.rpgx", false},
      {"rgss10??.dll", "rgss104e.dll", true},
      {"rgss10??.dll", "rgss104.dll", false},
      {"rgss*", "rgss1.dll", true},
      {"rgss*", "rgs", false},
      {"*?.dll", "a.dll", false},  // no "?" with a star
      {"*ab*", "*abc", true},      // the leading star read as a byte
      {"*ab*", "xab", false},
      {"a?c", "abc", true},
  };
  for (const auto& c : cases) EXPECT_EQ(wildcard_match(c.pattern, c.key), c.matches) << c.pattern << " ~ " << c.key;
}

}  // namespace
}  // namespace corvalen::vfs
