/*
 * Tests the life of a translation in three stages: scanning a language folder, loading one
 * language's catalogues, and applying them to a game's database and map tree. Scan and load work
 * on real files in a temporary folder, while the apply tests build catalogues directly in memory.
 * Loading relies on the root found by an earlier scan. Applying can be repeated on the same data,
 * so the last tests check that a changed or cleared catalogue brings back the game's own texts.
 */
#include "vfs/translation/translation.hpp"

#include <gtest/gtest.h>

#include "lcf/database/database.hpp"
#include "lcf/map/map_tree.hpp"
#include "vfs/fs/native_fs.hpp"
#include "vfs/vfs_fixtures.hpp"

namespace corvalen::vfs {
namespace {

using test::TempDir;

}  // namespace

// Lets GoogleTest show the fields when a comparison fails. It is found by argument-dependent
// lookup, which does not search unnamed namespaces, so the unnamed namespace is closed before it
// and reopened after.
void PrintTo(const LanguageInfo& info, std::ostream* out) {
  *out << "{" << info.id << ", " << info.name << ", " << info.description << ", " << info.code << ", " << info.term
       << ", " << info.game_title << ", " << info.builtin_font << "}";
}

namespace {

// Builds a new backend and view at each call. The tests mount again for each rescan after changing
// the folder.
FileSystemView mount(const TempDir& dir) { return FileSystemView::from_filesystem(std::make_shared<NativeFs>(dir.path())); }

// Entries after a header entry, which every catalogue loses.
std::string catalogue(std::string_view entries) { return "msgid \"\"\nmsgstr \"\"\n\n" + std::string(entries); }

TEST(TranslationScan, FindsTheLanguageFolderAndDescribesEachLanguage) {
  TempDir dir;
  // The case of names varies on purpose: LANGUAGE, META.INI, the [language] section and the name
  // key here must all be found whatever their case.
  dir.write("LANGUAGE/de/meta.ini",
            "[language]\nname=Deutsch\nDescription=Deutsche \u00dcbersetzung\nCode=de_DE\nTerm=Sprache\n"
            "GameTitle=Das Spiel\nFont=BuiltIn\n");
  dir.write("LANGUAGE/fr/META.INI", "[Language]\nName=\nTerm=\nFont=builtin2\n");
  // A folder is enough to count as a language, even an empty one; the plain file beside these
  // folders yields none.
  dir.make_dir("LANGUAGE/es");
  dir.make_dir("LANGUAGE/Default");
  dir.write("LANGUAGE/notes.txt", "not a language");

  Translation translation;
  translation.scan_languages(mount(dir), std::nullopt);
  ASSERT_TRUE(translation.root.has_value());

  LanguageInfo de{"de", "Deutsch", "Deutsche \u00dcbersetzung", "de_DE", "Sprache", "Das Spiel", true};
  // An empty Name or Term falls back; a Font with more after "builtin" is
  // no built-in font.
  LanguageInfo fr{"fr", "fr", "", "", "Language", "", false};
  // Without meta.ini the term stays empty.
  LanguageInfo es{"es", "es", "", "", "", "", false};
  // Only "default" in lower case is the default language. Listed by key.
  LanguageInfo capital_default{"Default", "Default", "", "", "", "", false};
  // The order ignores case: "Default" sorts as "default", between "de" and "es". In plain byte
  // order the capital D would have put it first.
  EXPECT_EQ(translation.languages, (std::vector<LanguageInfo>{de, capital_default, es, fr}));
  EXPECT_EQ(translation.default_language, LanguageInfo{});

  // std::filesystem::remove deletes a folder only when it is empty, as this one is. It goes before
  // the lower-case folder is written, so the two spellings never exist side by side.
  std::filesystem::remove(dir / "LANGUAGE/Default");
  dir.write("LANGUAGE/default/meta.ini", "[Language]\nName=English\n");
  translation.scan_languages(mount(dir), std::nullopt);
  // The lower-case folder goes into default_language and is left out of the list.
  EXPECT_EQ(translation.languages, (std::vector<LanguageInfo>{de, es, fr}));
  EXPECT_EQ(translation.default_language, (LanguageInfo{"default", "English", "", "", "Language", "", false}));

  // A rescan without a language folder forgets everything found before.
  TempDir empty;
  translation.scan_languages(mount(empty), std::nullopt);
  EXPECT_FALSE(translation.root.has_value());
  EXPECT_TRUE(translation.languages.empty());
  EXPECT_EQ(translation.default_language, LanguageInfo{});
}

TEST(TranslationScan, AFileNamedLanguageIsNoRootAndAGivenRootWins) {
  TempDir game;
  game.write("Language", "a file");
  Translation translation;
  translation.scan_languages(mount(game), std::nullopt);
  EXPECT_FALSE(translation.root.has_value());

  TempDir given;
  given.make_dir("it");
  // A given root is itself the language folder: "it" lies directly in it, with no Language folder
  // between.
  translation.scan_languages(mount(game), mount(given));
  ASSERT_EQ(translation.languages.size(), 1u);
  EXPECT_EQ(translation.languages[0].id, "it");
}

class TranslationLoad : public ::testing::Test {
 protected:
  // Writes one catalogue for each named slot, one for other_catalogs and two files that must be
  // skipped, then scans. The mixed case in the file names checks that slots are chosen without
  // regard to case.
  void SetUp() override {
    dir_.write("language/de/meta.ini", "[Language]\nName=Deutsch\n");
    dir_.write("language/de/RPG_RT.LDB.po", catalogue("msgid \"Alex\"\nmsgstr \"Alexander\"\n"));
    dir_.write("language/de/rpg_rt.lmt.po", catalogue("msgid \"Town\"\nmsgstr \"Stadt\"\n"));
    dir_.write("language/de/RPG_RT.ldb.common.po", catalogue("msgid \"c\"\nmsgstr \"C\"\n"));
    dir_.write("language/de/rpg_rt.ldb.battle.po", catalogue("msgid \"b\"\nmsgstr \"B\"\n"));
    dir_.write("language/de/Map0001.PO", catalogue("msgid \"m\"\nmsgstr \"M\"\n"));
    dir_.write("language/de/readme.txt", "ignored");
    dir_.write("language/de/sub/rpg_rt.ldb.po", "ignored: sub-folders are not read");
    // A language without catalogues, so that switching to it shows the old ones being dropped.
    dir_.make_dir("language/fr");
    translation_.scan_languages(mount(dir_), std::nullopt);
  }

  // Members are destroyed in reverse order, so translation_, which was scanned from this folder,
  // goes before it.
  TempDir dir_;
  Translation translation_;
};

TEST_F(TranslationLoad, LoadsEveryCatalogueIntoItsSlot) {
  // The result has three outcomes: true when the language was loaded, false when there is no such
  // language, and an error when a catalogue is malformed. That is why the value is checked apart
  // from has_value.
  const auto loaded = translation_.load_language("de");
  ASSERT_TRUE(loaded.has_value()) << loaded.error().format_message();
  EXPECT_TRUE(*loaded);
  EXPECT_EQ(translation_.active_language.name, "Deutsch");
  // Has to be an ASSERT, because the lines below dereference these optionals.
  ASSERT_TRUE(translation_.database_catalog && translation_.map_tree_catalog && translation_.common_event_catalog &&
              translation_.battle_catalog);
  EXPECT_EQ(*translation_.database_catalog->lookup("", "Alex"), "Alexander");
  EXPECT_EQ(*translation_.map_tree_catalog->lookup("", "Town"), "Stadt");
  EXPECT_EQ(*translation_.common_event_catalog->lookup("", "c"), "C");
  EXPECT_EQ(*translation_.battle_catalog->lookup("", "b"), "B");
  ASSERT_EQ(translation_.other_catalogs.size(), 1u);
  // Catalogues without a slot of their own are keyed by lower-cased file name: Map0001.PO becomes
  // "map0001.po".
  EXPECT_EQ(*translation_.other_catalogs.at("map0001.po").lookup("", "m"), "M");
}

TEST_F(TranslationLoad, SwitchingAndLeavingLanguages) {
  ASSERT_TRUE(translation_.load_language("de").value());
  // A language that is not there clears the catalogues and keeps the
  // active language.
  EXPECT_EQ(translation_.load_language("xx"), false);
  EXPECT_FALSE(translation_.database_catalog.has_value());
  EXPECT_TRUE(translation_.other_catalogs.empty());
  EXPECT_EQ(translation_.active_language.id, "de");
  // A path is no language.
  EXPECT_EQ(translation_.load_language("../language/de"), false);

  // Loading succeeds although the folder holds no catalogue; the slots simply stay empty.
  ASSERT_TRUE(translation_.load_language("fr").value());
  EXPECT_EQ(translation_.active_language.id, "fr");
  EXPECT_FALSE(translation_.database_catalog.has_value());

  // "default" is not in the list: it becomes active under its folder name.
  dir_.make_dir("language/default");
  translation_.scan_languages(mount(dir_), std::nullopt);
  ASSERT_TRUE(translation_.load_language("default").value());
  EXPECT_EQ(translation_.active_language, (LanguageInfo{"default", "default", "", "", "", "", false}));

  ASSERT_TRUE(translation_.load_language("").value());
  EXPECT_EQ(translation_.active_language, LanguageInfo{});
}

TEST_F(TranslationLoad, AMalformedCatalogueStopsTheLoadAndKeepsWhatCameBefore) {
  // Makes another language active first, so that the failed load can be seen to leave it in place.
  ASSERT_TRUE(translation_.load_language("fr").value());
  // Listed by key: map0001.po, then rpg_rt.ldb.battle.po, then the broken one.
  dir_.write("language/de/RPG_RT.ldb.common.po", catalogue("msgid \"x\"\nmsgid_plural \"xs\"\nmsgstr[0] \"y\"\n"));
  // No rescan is needed after rewriting the file: its contents are read during the load, not
  // during the scan.
  const auto loaded = translation_.load_language("de");
  ASSERT_FALSE(loaded.has_value());
  EXPECT_EQ(loaded.error().format_message(), "parse error: PO parse error (line 5): expected '\"', got 'm'");
  EXPECT_EQ(translation_.other_catalogs.size(), 1u);
  EXPECT_TRUE(translation_.battle_catalog.has_value());
  // "rpg_rt.ldb.po" sorts after "rpg_rt.ldb.common.po", so the load stopped before reaching it.
  EXPECT_FALSE(translation_.database_catalog.has_value());
  EXPECT_EQ(translation_.active_language.id, "fr");
}

// A small database with two actors sharing a name, and a map tree.
struct Game {
  lcf::Database database;
  lcf::TreeMap tree;

  // Repeats texts deliberately: "Alex" is the name of two actors and a map, a skill's description
  // and a term, and "Door open" names both a switch and a string variable. Only the context can
  // tell such fields apart.
  Game() {
    for (const auto* name : {"Alex", "Alex", "Brian"}) {
      lcf::Actor actor;
      actor.name = name;
      actor.face_name = "Faces";
      database.actors.push_back(actor);
    }
    database.skills.resize(1);
    database.skills[0].name = "Heal";
    database.skills[0].description = "Alex";
    database.terms.encounter = "Alex";
    database.terms.corvalen_battle2k3_item = "Item";
    database.system.title_name = "Title";
    database.switches.resize(2);
    database.switches[1].name = "Door open";
    database.maniac_string_variables.resize(1);
    database.maniac_string_variables[0].name = "Door open";
    tree.maps.resize(2);
    tree.maps[0].name = "Alex";
    tree.maps[1].name = "Town";
  }
};

// Fills just the database and map tree slots, without files or a scan. Both arguments pass through
// catalogue(), so their first entry is not lost as the header; malformed text makes value() throw.
// An empty argument gives a catalogue that is present but has no entries.
Translation with_catalogues(std::string_view database, std::string_view map_tree) {
  Translation translation;
  translation.database_catalog = PoCatalog::parse(catalogue(database)).value();
  translation.map_tree_catalog = PoCatalog::parse(catalogue(map_tree)).value();
  return translation;
}

TEST(TranslationApply, ContextsNarrowFromRecordToKindToAnywhere) {
  Game game;
  auto translation = with_catalogues(
      "msgctxt \"actors.2.name\"\nmsgid \"Alex\"\nmsgstr \"Second Alex\"\n"
      "msgctxt \"actors.face_name\"\nmsgid \"Faces\"\nmsgstr \"Gesichter\"\n"
      "msgid \"Alex\"\nmsgstr \"Anyone\"\n"
      "msgctxt \"terms.corvalen_battle2k3_item\"\nmsgid \"Item\"\nmsgstr \"Gegenstand\"\n"
      "msgctxt \"system.title_name\"\nmsgid \"Title\"\nmsgstr \"Titel\"\n"
      "msgctxt \"switches.2.name\"\nmsgid \"Door open\"\nmsgstr \"T\u00fcr offen\"\n"
      "msgctxt \"maniac_string_variables.name\"\nmsgid \"Door open\"\nmsgstr \"Text\"\n",
      "msgctxt \"maps.name\"\nmsgid \"Town\"\nmsgstr \"never: maps use no context\"\n"
      "msgid \"Alex\"\nmsgstr \"Alexstadt\"\n");
  translation.apply_to_database(game.database);
  translation.apply_to_map_tree(game.tree);

  // Neither "actors.1.name" nor "actors.name" has an entry, so the first actor falls through to
  // the empty context. Record numbers in contexts count from 1, so "actors.2.name" reaches
  // actors[1].
  EXPECT_EQ(game.database.actors[0].name, "Anyone");
  EXPECT_EQ(game.database.actors[1].name, "Second Alex");
  EXPECT_EQ(game.database.actors[2].name, "Brian");
  for (const auto& actor : game.database.actors) EXPECT_EQ(actor.face_name, "Gesichter");
  // The empty context reaches every field with that exact text.
  EXPECT_EQ(game.database.skills[0].description, "Anyone");
  EXPECT_EQ(game.database.skills[0].name, "Heal");
  EXPECT_EQ(game.database.terms.encounter, "Anyone");
  // The terms and the system data are single records, so their contexts carry no number.
  EXPECT_EQ(game.database.terms.corvalen_battle2k3_item, "Gegenstand");
  EXPECT_EQ(game.database.system.title_name, "Titel");
  // The same source gets two translations: switches[1] by its record context "switches.2.name",
  // the string variable by the context of its kind.
  EXPECT_EQ(game.database.switches[1].name, "T\u00fcr offen");
  EXPECT_EQ(game.database.maniac_string_variables[0].name, "Text");
  EXPECT_EQ(game.tree.maps[0].name, "Alexstadt");
  EXPECT_EQ(game.tree.maps[1].name, "Town");
}

TEST(TranslationApply, WithoutCataloguesNothingChanges) {
  const Game original;
  Game game;
  // Covers both ways of having nothing to apply: no catalogue at all, then catalogues without
  // entries.
  Translation none;
  none.apply_to_database(game.database);
  none.apply_to_map_tree(game.tree);
  auto empty = with_catalogues("", "");
  empty.apply_to_database(game.database);
  empty.apply_to_map_tree(game.tree);
  // Comparing with a second, identically built game covers the whole database, not only the fields
  // the other tests name.
  EXPECT_EQ(game.database, original.database);
  EXPECT_EQ(game.tree, original.tree);
}

TEST(TranslationApply, AnotherLanguageOrNoneStartsFromTheGamesOwnTexts) {
  const Game original;
  Game game;
  auto translation = with_catalogues("msgid \"Alex\"\nmsgstr \"Anyone\"\nmsgid \"Title\"\nmsgstr \"Titel\"\n",
                                     "msgid \"Town\"\nmsgstr \"Stadt\"\n");
  const auto apply = [&] {
    translation.apply_to_database(game.database);
    translation.apply_to_map_tree(game.tree);
  };
  apply();
  // After the first call the name is "Anyone", for which the catalogue has no entry. The second
  // call must still look up "Alex".
  apply();
  EXPECT_EQ(game.database.actors[0].name, "Anyone") << "applying again translates the game's texts, not the last ones";
  EXPECT_EQ(game.tree.maps[1].name, "Stadt");

  // A second language that translates other texts does not keep the first's.
  translation.database_catalog = PoCatalog::parse(catalogue("msgid \"Brian\"\nmsgstr \"Bruno\"\n")).value();
  // Applying without a map tree catalogue is not a no-op here: it has to turn "Stadt" back into
  // "Town".
  translation.map_tree_catalog.reset();
  apply();
  // The new catalogue has no entry for "Alex" or "Title", so both fields return to the game's
  // texts instead of keeping "Anyone" and "Titel".
  EXPECT_EQ(game.database.actors[0].name, "Alex");
  EXPECT_EQ(game.database.actors[2].name, "Bruno");
  EXPECT_EQ(game.database.system.title_name, "Title");
  EXPECT_EQ(game.tree.maps[1].name, "Town");

  translation.clear_catalogs();
  apply();
  EXPECT_EQ(game.database, original.database);
  EXPECT_EQ(game.tree, original.tree);
}

TEST(TranslationApply, ATextRewrittenSinceKeepsItsNewValue) {
  Game game;
  auto translation = with_catalogues("msgid \"Alex\"\nmsgstr \"Anyone\"\n", "");
  translation.apply_to_database(game.database);
  // Stands for a change made by something other than the translation. The field no longer holds
  // the "Anyone" that was written to it, so the next apply must not put "Alex" back; actors[0]
  // still holds it and is restored.
  game.database.actors[1].name = "Renamed";
  translation.clear_catalogs();
  translation.apply_to_database(game.database);
  EXPECT_EQ(game.database.actors[0].name, "Alex");
  EXPECT_EQ(game.database.actors[1].name, "Renamed");
}

}  // namespace
}  // namespace corvalen::vfs
