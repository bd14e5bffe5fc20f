/*
 * Finds the language folders of a game, loads the catalogues of the chosen one and writes their
 * texts into the database and the map tree. scan_languages sets the root and the language list,
 * load_language fills the catalogue slots from a folder under that root, and the apply methods
 * walk the texts. Both apply methods share the originals: a text is restored before it is looked
 * up, because catalogues are keyed by the game's own text. Loading changes no game text, so the
 * apply methods must run after each load, also when no language was chosen.
 */
#include "vfs/translation/translation.hpp"

#include <algorithm>
#include <array>
#include <variant>

#include <fmt/format.h>

#include "lcf/database/database.hpp"
#include "lcf/limits.hpp"
#include "lcf/map/map_tree.hpp"
#include "lcf/propagate.hpp"
#include "lcf/text/ini.hpp"
#include "lcf/text/unicode.hpp"

namespace corvalen::vfs {
namespace {

constexpr std::string_view kLanguageFolderKey = "language";
constexpr std::string_view kDefaultLanguageFolder = "default";
constexpr std::string_view kMetaFile = "meta.ini";
constexpr std::string_view kMetaSection = "Language";
constexpr std::string_view kDefaultLanguageTerm = "Language";

// Descriptions and catalogues are both read through this one limit.
VfsResult<Bytes> read_translation_file(OpenedFile& file) {
  return read_to_end_capped(*file.stream, limits::kTranslationFileBytes);
}

// Stands in when a folder has no usable description: the folder name serves as both id and display
// name.
LanguageInfo folder_only_language(std::string_view folder) {
  LanguageInfo info;
  info.id = folder;
  info.name = folder;
  return info;
}

// Never fails: a language whose description cannot be opened or read is still offered under its
// folder name.
LanguageInfo read_language_info(const FileSystemView& root, const std::string& folder, const lcf::LogSink& log) {
  const auto skipped = [&](const VfsError& error) {
    lcf::log(log, lcf::LogLevel::Warning,
             fmt::format("Skipped the description of language {}: {}", folder, error.format_message()));
    return folder_only_language(folder);
  };
  auto meta = root.open_in_directory(folder, kMetaFile);
  if (!meta) {
    // A missing meta.ini is an ordinary case and stays out of the log; any other failure to open
    // it is logged as a warning.
    if (std::holds_alternative<VfsError::PathNotFound>(meta.error().value)) return folder_only_language(folder);
    return skipped(meta.error());
  }
  const auto bytes = read_translation_file(*meta);
  if (!bytes) return skipped(bytes.error());
  const auto ini = lcf::IniDocument::from_bytes(*bytes);
  // A key that is present but empty counts as missing, so "Name=" still shows the folder name.
  const auto text = [&](std::string_view key, std::string_view fallback) {
    auto value = ini.get_str(kMetaSection, key, fallback);
    return value.empty() ? std::string(fallback) : value;
  };
  LanguageInfo info;
  info.id = folder;
  info.name = text("Name", folder);
  info.description = text("Description", {});
  info.code = text("Code", {});
  info.term = text("Term", kDefaultLanguageTerm);
  info.game_title = text("GameTitle", {});
  // Only the value "builtin", in any ASCII case, sets the flag; another value or none leaves it
  // false.
  info.builtin_font = lcf::ascii_lower(text("Font", {})) == "builtin";
  return info;
}

std::optional<FileSystemView> language_folder_of(const FileSystemView& game_view) {
  const auto entries = game_view.list_directory({});
  if (!entries) return std::nullopt;
  for (const auto& entry : *entries) {
    // The key is compared, but the sub-view is opened by the entry's own name. A plain file called
    // "language" is passed over.
    if (entry.is_directory && entry.key == kLanguageFolderKey) return game_view.subview(entry.name);
  }
  return std::nullopt;
}

// One translatable text field of a database record.
template <typename Record>
struct TextField {
  std::string_view name;
  std::string Record::*member;
};

template <typename Record, std::size_t N>
using TextFields = std::array<TextField<Record>, N>;

// The names in these tables become part of the msgctxt strings that catalogues use, such as
// "actors.1.title". Changing one stops existing entries under it from matching, so a field may be
// added freely but not renamed.
constexpr TextFields<lcf::Actor, 5> kActorFields{{
    {"name", &lcf::Actor::name},
    {"title", &lcf::Actor::title},
    {"character_name", &lcf::Actor::character_name},
    {"face_name", &lcf::Actor::face_name},
    {"skill_name", &lcf::Actor::skill_name},
}};
constexpr TextFields<lcf::Skill, 5> kSkillFields{{
    {"name", &lcf::Skill::name},
    {"description", &lcf::Skill::description},
    {"using_message1", &lcf::Skill::using_message1},
    {"using_message2", &lcf::Skill::using_message2},
    {"corvalen_battle2k3_message", &lcf::Skill::corvalen_battle2k3_message},
}};
constexpr TextFields<lcf::Item, 3> kItemFields{{
    {"name", &lcf::Item::name},
    {"description", &lcf::Item::description},
    {"cext_using_message", &lcf::Item::cext_using_message},
}};
constexpr TextFields<lcf::Enemy, 2> kEnemyFields{{
    {"name", &lcf::Enemy::name},
    {"battler_name", &lcf::Enemy::battler_name},
}};
constexpr TextFields<lcf::Troop, 1> kTroopFields{{{"name", &lcf::Troop::name}}};
constexpr TextFields<lcf::Terrain, 4> kTerrainFields{{
    {"name", &lcf::Terrain::name},
    {"background_name", &lcf::Terrain::background_name},
    {"background_a_name", &lcf::Terrain::background_a_name},
    {"background_b_name", &lcf::Terrain::background_b_name},
}};
constexpr TextFields<lcf::Attribute, 1> kAttributeFields{{{"name", &lcf::Attribute::name}}};
constexpr TextFields<lcf::State, 6> kStateFields{{
    {"name", &lcf::State::name},
    {"message_actor", &lcf::State::message_actor},
    {"message_enemy", &lcf::State::message_enemy},
    {"message_already", &lcf::State::message_already},
    {"message_affected", &lcf::State::message_affected},
    {"message_recovery", &lcf::State::message_recovery},
}};
constexpr TextFields<lcf::Animation, 2> kAnimationFields{{
    {"name", &lcf::Animation::name},
    {"animation_name", &lcf::Animation::animation_name},
}};
constexpr TextFields<lcf::Chipset, 2> kChipsetFields{{
    {"name", &lcf::Chipset::name},
    {"chipset_name", &lcf::Chipset::chipset_name},
}};
// There is a single system record, so these fields get contexts without a position, such as
// "system.title_name".
constexpr TextFields<lcf::System, 9> kSystemFields{{
    {"boat_name", &lcf::System::boat_name},
    {"ship_name", &lcf::System::ship_name},
    {"airship_name", &lcf::System::airship_name},
    {"title_name", &lcf::System::title_name},
    {"gameover_name", &lcf::System::gameover_name},
    {"system_name", &lcf::System::system_name},
    {"system2_name", &lcf::System::system2_name},
    {"battletest_background", &lcf::System::battletest_background},
    {"frame_name", &lcf::System::frame_name},
}};
// Serves the record types of which only the name is translated.
template <typename Record>
constexpr TextFields<Record, 1> kNameOnly{{{"name", &Record::name}}};

// Walks texts of one language application: each text first gets back the
// original the previous application replaced, then its translation.
class TextApplier {
 public:
  // A missing catalogue and an empty one both become null, which turns the walk into a pure
  // restore. The applier keeps a pointer and a reference, so catalogue and originals must outlive
  // it.
  TextApplier(const std::optional<PoCatalog>& catalog, TextOriginals& originals)
      : catalog_(catalog && !catalog->empty() ? &*catalog : nullptr), originals_(originals) {}

  // A database text, under the contexts "kind.position.field", "kind.field"
  // and the empty one.
  void field(std::string_view kind, std::optional<std::size_t> index, std::string_view name, std::string& text) {
    // Positions count from 1 while the index counts from 0: the name of the first actor has the
    // place "actors.1.name".
    std::string place = index ? fmt::format("{}.{}.{}", kind, *index + 1, name) : fmt::format("{}.{}", kind, name);
    // Restoring comes first because the lookups below use the text itself as the source; a text
    // still in the previous language would find nothing.
    originals_.restore(place, text);
    if (catalog_ == nullptr) return;
    const std::string* translated = catalog_->lookup(place, text);
    // The narrowest context wins: "actors.1.name", then "actors.name", then the empty one. Without
    // an index the place already is "kind.field", so the middle step would only repeat the first.
    if (translated == nullptr && index) translated = catalog_->lookup(fmt::format("{}.{}", kind, name), text);
    if (translated == nullptr) translated = catalog_->lookup({}, text);
    // Reached only with a translation, so a text that has none keeps the game's own wording and
    // leaves no entry in the originals.
    if (translated != nullptr) originals_.replace(std::move(place), text, *translated);
  }

  // A text looked up under the empty context only, remembered at `place`.
  void plain(std::string place, std::string& text) {
    originals_.restore(place, text);
    if (catalog_ == nullptr) return;
    if (const auto* translated = catalog_->lookup({}, text)) originals_.replace(std::move(place), text, *translated);
  }

 private:
  const PoCatalog* catalog_;
  TextOriginals& originals_;
};

// Visits every field of every record. A place is built from the record's position, so records must
// keep their order between two applications for their originals to be found again.
template <typename Record, std::size_t N>
void translate_table(TextApplier& applier, std::string_view kind, std::vector<Record>& records,
                     const TextFields<Record, N>& fields) {
  for (std::size_t index = 0; index < records.size(); ++index) {
    for (const auto& field : fields) applier.field(kind, index, field.name, records[index].*field.member);
  }
}

// The term names come from for_each_term and form contexts such as "terms." followed by the name;
// no position is involved.
void translate_terms(TextApplier& applier, lcf::Terms& terms) {
  lcf::for_each_term(terms,
                     [&](std::string_view name, std::string& text) { applier.field("terms", std::nullopt, name, text); });
}

void translate_system(TextApplier& applier, lcf::System& system) {
  for (const auto& field : kSystemFields) applier.field("system", std::nullopt, field.name, system.*field.member);
}

// The slot of a catalogue file of a language folder, by the file's key.
std::optional<PoCatalog>* named_slot(Translation& translation, std::string_view key) {
  // The whole key must match, in lower case. Any other key gives null, and load_language then
  // files a ".po" under its key in other_catalogs.
  if (key == "rpg_rt.ldb.po") return &translation.database_catalog;
  if (key == "rpg_rt.lmt.po") return &translation.map_tree_catalog;
  if (key == "rpg_rt.ldb.battle.po") return &translation.battle_catalog;
  if (key == "rpg_rt.ldb.common.po") return &translation.common_event_catalog;
  return nullptr;
}

}  // namespace

void Translation::scan_languages(const std::optional<FileSystemView>& game_view,
                                 const std::optional<FileSystemView>& language_root, const lcf::LogSink& log) {
  // Clears the previous scan first, so each early return below leaves an empty language list
  // instead of a stale one.
  reset();
  // An explicit language root takes precedence; the game's folders are searched only without one.
  if (language_root) {
    root = language_root;
  } else if (game_view) {
    root = language_folder_of(*game_view);
  }
  if (!root) return;
  const auto entries = root->list_directory({});
  if (!entries) return;
  for (const auto& entry : *entries) {
    if (!entry.is_directory) continue;
    auto info = read_language_info(*root, entry.name, log);
    // The "default" folder describes the game's own language and is kept apart, so it does not
    // appear among the languages to choose from.
    if (entry.name == kDefaultLanguageFolder) {
      default_language = std::move(info);
    } else {
      languages.push_back(std::move(info));
    }
  }
}

VfsResult<bool> Translation::load_language(std::string_view id) {
  // The old catalogues go before anything can fail, so a false result leaves none loaded. The
  // originals stay, since the next application needs them to undo the old language.
  clear_catalogs();
  // An empty id means no translation and counts as success; the apply methods then only put the
  // game's texts back.
  if (id.empty()) {
    active_language = {};
    return true;
  }
  // False means there is no such language: either no language root was found or the folder cannot
  // be opened. Errors are kept for files that exist but cannot be read or parsed.
  if (!root) return false;
  const auto folder = root->subview(id);
  if (!folder) return false;
  const auto entries = folder->list_directory({});
  // A folder that cannot be listed counts as an empty one, so the language becomes active without
  // any catalogue.
  for (const auto& entry : entries.value_or(std::vector<TreeEntry>{})) {
    if (entry.is_directory) continue;
    std::optional<PoCatalog>* slot = named_slot(*this, entry.key);
    // A file passes if it has a named slot or ends in ".po"; meta.ini is dropped here.
    if (slot == nullptr && !entry.key.ends_with(".po")) continue;
    auto file = folder->open_read(entry.name);
    // A file that does not open is skipped, whereas one that fails to read or parse ends the load
    // with its error.
    if (!file) continue;
    CORVALEN_ASSIGN_OR_RETURN(const auto bytes, read_translation_file(*file));
    CORVALEN_ASSIGN_OR_RETURN(auto catalog, PoCatalog::parse(lcf::decode_utf8_lossy(bytes)));
    if (slot != nullptr) {
      *slot = std::move(catalog);
    } else {
      other_catalogs.insert_or_assign(entry.key, std::move(catalog));
    }
  }
  // An id that is not in the scanned list still becomes active, described by its folder name
  // alone.
  const auto known = std::ranges::find(languages, id, &LanguageInfo::id);
  active_language = known != languages.end() ? *known : folder_only_language(id);
  return true;
}

void Translation::apply_to_database(lcf::Database& database) {
  // Remembered originals are reason enough to walk the database without a catalogue: after a
  // switch to no language, this walk is what brings the game's texts back.
  if (!database_catalog && originals.empty()) return;
  TextApplier applier(database_catalog, originals);
  // The second argument is the first part of each context and place. It must be different for each
  // table, or two records would share one remembered original.
  translate_table(applier, "actors", database.actors, kActorFields);
  translate_table(applier, "skills", database.skills, kSkillFields);
  translate_table(applier, "items", database.items, kItemFields);
  translate_table(applier, "enemies", database.enemies, kEnemyFields);
  translate_table(applier, "troops", database.troops, kTroopFields);
  translate_table(applier, "terrains", database.terrains, kTerrainFields);
  translate_table(applier, "attributes", database.attributes, kAttributeFields);
  translate_table(applier, "states", database.states, kStateFields);
  translate_table(applier, "animations", database.animations, kAnimationFields);
  translate_table(applier, "chipsets", database.chipsets, kChipsetFields);
  translate_terms(applier, database.terms);
  translate_system(applier, database.system);
  // From here to the end, name-only records follow; their contexts look like "switches.1.name".
  translate_table(applier, "switches", database.switches, kNameOnly<lcf::Switch>);
  translate_table(applier, "variables", database.variables, kNameOnly<lcf::Variable>);
  translate_table(applier, "commonevents", database.commonevents, kNameOnly<lcf::CommonEvent>);
  translate_table(applier, "classes", database.classes, kNameOnly<lcf::Class>);
  translate_table(applier, "battleranimations", database.battleranimations, kNameOnly<lcf::BattlerAnimation>);
  translate_table(applier, "maniac_string_variables", database.maniac_string_variables,
                  kNameOnly<lcf::StringVariable>);
}

void Translation::apply_to_map_tree(lcf::TreeMap& tree) {
  if (!map_tree_catalog && originals.empty()) return;
  TextApplier applier(map_tree_catalog, originals);
  for (std::size_t index = 0; index < tree.maps.size(); ++index)
    applier.plain(fmt::format("maps.{}", index), tree.maps[index].name);
}

// Drops only what load_language filled; the root, the language list and the originals survive a
// change of language.
void Translation::clear_catalogs() {
  other_catalogs.clear();
  database_catalog.reset();
  common_event_catalog.reset();
  battle_catalog.reset();
  map_tree_catalog.reset();
}

void Translation::reset() {
  clear_catalogs();
  // Once the originals are gone, texts that are already translated can no longer be turned back,
  // so this belongs to a new scan and not to a change of language.
  originals.clear();
  root.reset();
  languages.clear();
  default_language = {};
}

}  // namespace corvalen::vfs
