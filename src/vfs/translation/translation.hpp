// Translations made by players: a folder "language" in the game folder (any
// letter case), or a folder given at launch, holds one folder per language.
// Each has an optional "meta.ini" describing it, gettext catalogues whose
// entries replace texts of the database and the map tree, and replacement
// assets laid out like the game folder (searched by the GameFileSystem
// before the game's own).
//
// Missing or unreadable folders and descriptions are skipped; only a
// catalogue that cannot be read or parsed is an error.
#pragma once

#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "lcf/log_sink.hpp"
#include "vfs/translation/po_reader.hpp"
#include "vfs/translation/text_originals.hpp"
#include "vfs/fs/view.hpp"

namespace corvalen::lcf {
struct Database;
struct TreeMap;
}  // namespace corvalen::lcf

namespace corvalen::vfs {

// One language, as its folder's "meta.ini" (section "Language") describes
// it. The term, game title and font flag are only kept here for the
// language menu, the boot and the font handling.
struct LanguageInfo {
  // The folder's name as stored.
  std::string id;
  // "Name"; the folder name when absent or empty.
  std::string name;
  std::string description;
  std::string code;
  // "Term", the word shown for the language choice: "Language" when absent
  // or empty, but empty for a folder without "meta.ini".
  std::string term;
  std::string game_title;
  // "Font" is "builtin" in any ASCII letter case.
  bool builtin_font = false;

  friend bool operator==(const LanguageInfo&, const LanguageInfo&) = default;
};

struct Translation {
  // Found by the last scan, in listing order, without "default".
  std::vector<LanguageInfo> languages;
  // All texts empty while no language is active.
  LanguageInfo active_language;
  // The folder named exactly "default", when there is one.
  LanguageInfo default_language;
  // The folder that holds the language folders.
  std::optional<FileSystemView> root;
  // Every other ".po" file of the active language, by file_name_key. Loaded
  // and kept for later use; nothing applies them yet.
  std::map<std::string, PoCatalog, std::less<>> other_catalogs;
  // "rpg_rt.ldb.po", "rpg_rt.ldb.common.po", "rpg_rt.ldb.battle.po" and
  // "rpg_rt.lmt.po".
  std::optional<PoCatalog> database_catalog;
  std::optional<PoCatalog> common_event_catalog;
  std::optional<PoCatalog> battle_catalog;
  std::optional<PoCatalog> map_tree_catalog;
  // The database and map-tree texts the applied language replaced.
  TextOriginals originals;

  // Rebuilds the language list. The root is `language_root` when given,
  // else the game folder's "language" sub-folder when there is one. A
  // language whose "meta.ini" is there but cannot be read keeps only its
  // folder name, with a warning to `log`.
  void scan_languages(const std::optional<FileSystemView>& game_view,
                      const std::optional<FileSystemView>& language_root, const lcf::LogSink& log = {});

  // Clears the catalogues, then loads those of language `id` and makes it
  // active. An empty id deactivates every language (true). Without a root
  // or such a folder the answer is false and the active language stays.
  // A catalogue that cannot be read or parsed is returned at once; the
  // catalogues loaded before it stay and the active language is unchanged.
  VfsResult<bool> load_language(std::string_view id);

  // Put back the texts the language applied before replaced, then replace
  // texts in place from the database and map-tree catalogues; a text
  // without a translation keeps its value. So applying again, or after
  // another language or none was loaded, starts from the game's own texts.
  // A text's translation is looked up under the first context that has
  // one: "kind.position.field" (for a record of a table: its 0-based index
  // counted from 1, so "actors.3.name" is the third actor's), then
  // "kind.field", then the empty context; map names under the empty one.
  void apply_to_database(lcf::Database& database);
  void apply_to_map_tree(lcf::TreeMap& tree);

  void clear_catalogs();
  // Clears the catalogues, the root, the language list, the default
  // language and the remembered originals (a scan precedes reading a new
  // database); the active language stays.
  void reset();
};

}  // namespace corvalen::vfs
