/*
 * Settles a game's text encoding by going down a list of sources and returning at the first that
 * answers: the request, the INI, the XML form, then a guess from the database texts. The first
 * overload reads the data files and hands borrowed spans to the second, which decides. There the
 * texts are taken undecoded and ranked into candidates, and the candidates are tested by looking
 * up asset files under their decoded names. Maps are read just when the database's own samples are
 * too weak, and an unusable database ends in the locale's default.
 */
#include "vfs/discovery/game_encoding.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "lcf/database/database.hpp"
#include "lcf/database/sampled_texts.hpp"
#include "lcf/propagate.hpp"
#include "lcf/text/encoding.hpp"
#include "lcf/text/encoding_detection.hpp"
#include "lcf/text/encoding_samples.hpp"
#include "lcf/map/map_file.hpp"
#include "lcf/text/unicode.hpp"
#include "vfs/discovery/asset_extensions.hpp"
#include "vfs/discovery/game_fs.hpp"
#include "vfs/fs/finder.hpp"

namespace corvalen::vfs {
namespace {

using lcf::count_high_bytes;

// Maps whose message texts are sampled, at most.
constexpr std::size_t kSampledMaps = 6;
// The map-tree type of a map (not the root, not an area).
constexpr std::int32_t kMapNodeType = 1;

VfsResult<Bytes> read_named(const FileSystemView& game, std::string_view name) {
  CORVALEN_ASSIGN_OR_RETURN(auto opened, game.open_file(name));
  return read_all_bytes(opened);
}

// Missing and unreadable files look the same to the caller: both give no bytes, and the error is
// dropped.
std::optional<Bytes> read_if_present(const FileSystemView& game, std::string_view name) {
  auto bytes = read_named(game, name);
  if (!bytes) return std::nullopt;
  return std::move(*bytes);
}

// The map's message texts, or a warning to `log` saying why it is skipped.
std::optional<lcf::Map> read_sampled_map(const FileSystemView& game, const std::string& name,
                                         const lcf::LogSink& log) {
  const auto skip = [&](const std::string& reason) {
    lcf::log(log, lcf::LogLevel::Warning,
             fmt::format("Skipped {} while choosing the text encoding: {}", name, reason));
    return std::nullopt;
  };
  const auto bytes = read_named(game, name);
  if (!bytes) return skip(bytes.error().format_message());
  auto map = lcf::read_lmu_raw(*bytes);
  if (!map) return skip(fmt::format("{}", map.error()));
  return std::move(*map);
}

// The start map first, then the maps of the tree in order.
std::vector<std::int32_t> sampled_map_ids(const lcf::TreeMap& tree) {
  std::vector<std::int32_t> ids;
  const auto add = [&](std::int32_t id) {
    // Ids of 0 or below and repeats take no place among the six. With start map 3 and tree maps 1,
    // 2, 3, 4 the order is 3, 1, 2, 4.
    if (id > 0 && ids.size() < kSampledMaps && std::ranges::find(ids, id) == ids.end()) ids.push_back(id);
  };
  add(tree.start.party_map_id);
  for (const auto& node : tree.maps) {
    if (node.type == kMapNodeType) add(node.id);
  }
  return ids;
}

void append_shown_texts(lcf::Bytes& sample, const lcf::Map& map) {
  for (const auto& event : map.events) {
    for (const auto& page : event.pages) {
      for (const auto& command : page.event_commands) {
        if (lcf::is_shown_text_command(command.code)) lcf::append_sample_text(sample, command.string);
      }
    }
  }
}

struct ExtraSamples {
  // Message and choice texts of the maps.
  lcf::Bytes messages;
  // The game title and the map names.
  lcf::Bytes names;
};

ExtraSamples collect_extra_samples(const FileSystemView& game, const FileAliases& aliases,
                                   const GameEncodingFiles& files, std::size_t database_high_bytes,
                                   const lcf::LogSink& log) {
  ExtraSamples extra;
  const lcf::Bytes title = lcf::game_title_bytes_from_ini(files.ini);
  // A UTF-8 title says nothing about a database whose texts have high bytes.
  if (!(count_high_bytes(title) > 0 && lcf::is_valid_utf8(title) && database_high_bytes > 0)) extra.names = title;

  // Without a readable map tree there are no map ids to go by, so at most the title is left as an
  // extra sample.
  if (!files.map_tree) return extra;
  const auto tree = lcf::read_lmt_raw(*files.map_tree);
  if (!tree) return extra;
  for (const auto& node : tree->maps) lcf::append_sample_text(extra.names, node.name);
  for (const std::int32_t id : sampled_map_ids(*tree)) {
    // Id 7 asks for "Map0007" with the extension the aliases give for "lmu"; a map that fails is
    // logged and the next one is tried.
    const auto map =
        read_sampled_map(game, aliased_file_name(aliases, fmt::format("Map{:04}", id), "lmu"), log);
    if (!map) continue;
    append_shown_texts(extra.messages, *map);
    // Counts the messages of the maps so far together, so reading stops as soon as they hold
    // enough high bytes.
    if (count_high_bytes(extra.messages) >= lcf::kSampleEnoughHighBytes) break;
  }
  return extra;
}

// Whether every non-ASCII asset name of the database, decoded with
// `encoding`, names a file of the game.
bool asset_names_found(const FileSystemView& game, const lcf::Database& database, const std::string& encoding) {
  const auto found = [&](std::string_view folder, const std::string& raw_name,
                         const std::vector<std::string>& extensions) {
    // The database was read without decoding, so each character of `raw_name` stands for one byte;
    // this gets the bytes back for a decode under the candidate.
    const lcf::Bytes bytes = lcf::to_latin1_bytes(raw_name);
    // An empty or plain ASCII name passes without a lookup, so its file being absent cannot count
    // against an encoding.
    if (count_high_bytes(bytes) == 0) return true;
    const std::string name = lcf::decode_with_encoding_name(bytes, encoding);
    return game.find(FileQuery{std::nullopt, fmt::format("{}/{}", folder, name), extensions, false}).has_value();
  };
  const lcf::System& system = database.system;
  // With the title screen off, the title picture and music are left out, so names that go unused
  // there cannot reject a candidate.
  if (system.show_title && !found("Title", system.title_name, picture_extensions())) return false;
  if (!found("System", system.system_name, picture_extensions())) return false;
  if (!found("Sound", system.cursor_se.name, sound_extensions())) return false;
  if (system.show_title && !found("Music", system.title_music.name, music_extensions())) return false;
  return true;
}

std::string pick_candidate(const FileSystemView& game, const lcf::Database& database,
                           const std::vector<std::string>& candidates) {
  static constexpr std::uint8_t kBackslash[] = {0x5C};
  for (const std::string& candidate : candidates) {
    // A candidate that turns the single byte 0x5C into nothing is passed over here, before any
    // file lookup.
    if (lcf::decode_with_encoding_name(kBackslash, candidate).empty()) continue;
    if (asset_names_found(game, database, candidate)) return candidate;
  }
  // No candidate had all its names found, so the order of the ranking decides; an empty answer
  // tells the caller to use the locale.
  return candidates.empty() ? std::string{} : candidates.front();
}

bool is_auto(std::string_view name) { return lcf::ascii_lower(name) == "auto"; }

}  // namespace

std::string choose_game_encoding(const FileSystemView& game, const FileAliases& aliases,
                                 const lcf::Environment& environment, std::string_view requested,
                                 const lcf::LogSink& log) {
  const lcf::Bytes ini = read_if_present(game, "RPG_RT.ini").value_or(lcf::Bytes{});
  const auto database = read_if_present(game, aliased_file_name(aliases, "RPG_RT", "ldb"));
  const auto tree = read_if_present(game, aliased_file_name(aliases, "RPG_RT", "lmt"));
  // The spans borrow from `ini`, `database` and `tree`, so those locals must live until the call
  // below returns.
  GameEncodingFiles files{ini, std::nullopt, std::nullopt, is_xml_project(game)};
  if (database) files.database = *database;
  if (tree) files.map_tree = *tree;
  return choose_game_encoding(game, aliases, files, environment, log, requested);
}

std::string choose_game_encoding(const FileSystemView& game, const FileAliases& aliases,
                                 const GameEncodingFiles& files, const lcf::Environment& environment,
                                 const lcf::LogSink& log, std::string_view requested) {
  if (!requested.empty() && !is_auto(requested)) return std::string(requested);
  // An empty request consults the INI, while "auto" skips it; an INI that itself says "auto" falls
  // through to guessing.
  if (requested.empty()) {
    if (std::string named = lcf::encoding_from_ini_bytes(files.ini); !named.empty() && !is_auto(named)) return named;
  }

  if (files.xml_project) return std::string(kXmlProjectEncoding);
  if (!files.database) return lcf::encoding_from_locale(environment);
  const auto database = lcf::read_ldb_sampled_texts(*files.database);
  if (!database) return lcf::encoding_from_locale(environment);

  const bool menu_has_high_bytes = count_high_bytes(lcf::database_text_sample_short(*database)) > 0;
  const std::size_t high_bytes = count_high_bytes(lcf::database_text_sample(*database));
  ExtraSamples extra;
  // Maps cost file reads, so they are sampled just when the short sample is all ASCII or the full
  // one has too few high bytes. Otherwise empty extras go to the detection.
  if (!menu_has_high_bytes || high_bytes < lcf::kSampleEnoughHighBytes)
    extra = collect_extra_samples(game, aliases, files, high_bytes, log);

  const auto candidates = lcf::detect_database_encoding(*database, extra.messages, extra.names);
  std::string chosen = pick_candidate(game, *database, candidates);
  if (chosen.empty()) return lcf::encoding_from_locale(environment);
  return chosen;
}

}  // namespace corvalen::vfs
