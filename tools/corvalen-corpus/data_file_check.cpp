/*
 * Reads every data file of one game and collects the outcomes in a GameOutcome. Files are sorted
 * into kinds by name, and a GameReader picks the matching reader for each, times it and records
 * success or failure. Databases come first because the edition they name decides how saves are
 * rewritten. Saves that read are kept, and once all files are done they are checked again through
 * a booted game state. The reader writes straight into the caller's outcome, whose encoding has to
 * be set beforehand.
 */
#include "data_file_check.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <utility>

#include "game_files.hpp"
#include "lcf/engine_flags.hpp"
#include "lcf/reader/data_file.hpp"
#include "lcf/database/database.hpp"
#include "lcf/text/encoding_detection.hpp"
#include "lcf/save/lsd.hpp"
#include "lcf/map/map_file.hpp"
#include "runtime/state/game_state.hpp"
#include "save_round_trip.hpp"
#include "state_check.hpp"
#include "vfs/discovery/exe_reader.hpp"
#include "vfs/fs/file_query.hpp"
#include "vfs/discovery/game_encoding.hpp"

namespace corvalen::corpus {
namespace {

enum class DataFileKind { Database, DatabaseXml, MapTree, MapTreeXml, Map, MapXml, Save, SaveXml, Other };

// By the listing's key, which is the name in lower case.
DataFileKind kind_of(std::string_view key) {
  if (key == "rpg_rt.ldb") return DataFileKind::Database;
  if (key == "loam_rt.ndb") return DataFileKind::DatabaseXml;
  if (key == "rpg_rt.lmt") return DataFileKind::MapTree;
  if (key == "loam_rt.nmt") return DataFileKind::MapTreeXml;
  // Only the start and the ending are tested, so "map0001.lmu" is a map and so is any other name
  // of that shape, with or without digits.
  if (key.starts_with("map") && key.ends_with(".lmu")) return DataFileKind::Map;
  if (key.starts_with("map") && key.ends_with(".nmu")) return DataFileKind::MapXml;
  if (key.ends_with(".lsd")) return DataFileKind::Save;
  if (key.ends_with(".nsd")) return DataFileKind::SaveXml;
  return DataFileKind::Other;
}

bool is_database(DataFileKind kind) { return kind == DataFileKind::Database || kind == DataFileKind::DatabaseXml; }

struct DataFile {
  std::string name;
  DataFileKind kind;
};

// The data files in listing order, the databases first: saves are written
// for the engine the database names.
std::vector<DataFile> data_files_of(const vfs::FileSystemView& game) {
  std::vector<DataFile> files;
  // A folder that cannot be listed gives no files, and the game's outcome then stays without
  // entries.
  for (const auto& entry : game.list_directory("").value_or(std::vector<vfs::TreeEntry>{})) {
    const DataFileKind kind = kind_of(entry.key);
    if (!entry.is_directory && kind != DataFileKind::Other) files.push_back({entry.name, kind});
  }
  // The partition is stable, so the rest keeps its listing order: save01.lsd, rpg_rt.ldb,
  // map0001.lmu becomes rpg_rt.ldb, save01.lsd, map0001.lmu.
  std::ranges::stable_partition(files, is_database, &DataFile::kind);
  return files;
}

// Calls the reader on the bytes and adds its time and the bytes to the
// outcome's reading speed.
template <typename Read, typename... Args>
auto timed(GameOutcome& outcome, std::span<const std::uint8_t> bytes, Read&& read, Args&&... args) {
  // Fetching the bytes happens before this call and is not part of the time. A read that fails
  // still adds its time and size.
  const auto start = std::chrono::steady_clock::now();
  auto result = read(bytes, std::forward<Args>(args)...);
  outcome.read_time += std::chrono::steady_clock::now() - start;
  outcome.bytes_read += bytes.size();
  return result;
}

// A binary file read as read_ldb or read_lmu would, through a reader of our
// own: a file that reads adds the texts it decoded doubtfully to `doubtful`.
template <typename Body>
auto read_counting(std::span<const std::uint8_t> bytes, std::string_view encoding, Body&& body,
                   std::size_t& doubtful) {
  return lcf::read_lcf_file(bytes, encoding, [&](lcf::LcfReader& reader) {
    // Counting has to be switched on before the body reads the first text. A file that fails to
    // read adds nothing to the total.
    reader.count_doubtful_texts();
    auto record = body(reader);
    if (record) doubtful += reader.doubtful_texts();
    return record;
  });
}

// The edition the game's executable names, when it names one.
std::optional<bool> executable_is_2003(const vfs::FileSystemView& game) {
  auto executable = game.open_file("RPG_RT.exe");
  if (!executable) return std::nullopt;
  vfs::ExeReader reader(std::move(executable->stream));
  const std::uint32_t engine = vfs::detect_engine_version(reader.read_version_info()).engine;
  // No executable and an executable without a recognised engine give the same empty result, which
  // leaves the choice to the database.
  if (engine == 0) return std::nullopt;
  return (engine & lcf::engine_flags::kRpg2003) != 0;
}

// Carries what has to last from one file to the next: the edition and the saves read so far. It
// holds a reference to the outcome, so the outcome has to outlive it.
class GameReader {
 public:
  GameReader(GameOutcome& outcome, std::optional<bool> executable_2003)
      : outcome_(outcome), edition_known_(executable_2003.has_value()), engine_2003_(executable_2003.value_or(false)) {}

  void read(const DataFile& file, std::span<const std::uint8_t> bytes) {
    const std::string_view encoding = outcome_.encoding;
    // Wraps a body that takes an LcfReader into a function of bytes alone, the form timed() calls.
    // The XML readers take bytes already and are passed directly, so their texts are not counted
    // as doubtful.
    const auto counting = [&](auto body) {
      return [this, encoding, body](std::span<const std::uint8_t> data) {
        return read_counting(data, encoding, body, outcome_.doubtful_texts);
      };
    };
    switch (file.kind) {
      case DataFileKind::Database:
        return read_database(file.name, timed(outcome_, bytes, counting(lcf::read_ldb_from_reader)));
      case DataFileKind::DatabaseXml:
        return read_database(file.name, timed(outcome_, bytes, lcf::read_ldb_xml));
      case DataFileKind::MapTree:
        return read_binary_tree(file.name, bytes);
      case DataFileKind::MapTreeXml:
        return read_tree(file.name, timed(outcome_, bytes, lcf::read_lmt_xml));
      case DataFileKind::Map:
        return read_map(file.name, timed(outcome_, bytes, counting(lcf::read_lmu_from_reader)));
      case DataFileKind::MapXml:
        return read_map(file.name, timed(outcome_, bytes, lcf::read_lmu_xml));
      case DataFileKind::Save:
        return read_save(file.name, timed(outcome_, bytes, lcf::read_lsd, encoding), bytes);
      case DataFileKind::SaveXml:
        // An XML save has no binary original to compare with, so it counts neither as exact nor as
        // differing.
        return read_save(file.name, timed(outcome_, bytes, lcf::read_lsd_xml), std::nullopt);
      case DataFileKind::Other:
        return;
    }
  }

  void fail(std::string name, std::string message) {
    outcome_.files.push_back({std::move(name), FileOutcome::Kind::Failed, std::move(message)});
  }

  // Every save read, through a game state of the game booted once.
  void check_saves_in_state(const vfs::FileSystemView& game) {
    // Without saves the game is not booted at all.
    if (saves_.empty()) return;
    // One boot serves all the saves. If it fails, each save gets its own failure entry with the
    // same error. These entries come on top of the round-trip ones, so a save that reads appears
    // twice in the outcome.
    auto states = StateCheck::boot(game);
    for (const auto& [name, save] : saves_) {
      if (states) {
        outcome_.files.push_back(states->check(name, save));
      } else {
        fail(fmt::format("{} (game state)", name), states.error());
      }
    }
  }

 private:
  // Whether the file was read; a failure is recorded.
  template <typename Record>
  bool note_result(const std::string& name, const lcf::LcfResult<Record>& result) {
    if (!result) {
      fail(name, result.error().format_message());
      return false;
    }
    outcome_.files.push_back({name});
    return true;
  }

  void read_database(const std::string& name, const lcf::LcfResult<lcf::Database>& database) {
    // The database is looked at only if it was read and the executable named no edition. If a game
    // has both database forms, the one read last decides.
    if (note_result(name, database) && !edition_known_) engine_2003_ = database->system.ldb_id == lcf::kLdbId2003;
  }

  void read_tree(const std::string& name, const lcf::LcfResult<lcf::TreeMap>& tree) { note_result(name, tree); }

  // read_lmt repairs map names that did not decode, so its own reader's
  // count is taken from a second read, less the names the repair mended.
  void read_binary_tree(const std::string& name, std::span<const std::uint8_t> bytes) {
    const auto tree = timed(outcome_, bytes, lcf::read_lmt, outcome_.encoding);
    if (!note_result(name, tree)) return;
    std::size_t doubtful = 0;
    // This second read is left out of the timing, so a map tree counts once towards the reading
    // speed.
    const auto unrepaired = read_counting(bytes, outcome_.encoding, lcf::read_lmt_from_reader, doubtful);
    if (!unrepaired) return;
    // Names are compared by position, and the smaller size keeps the index inside both lists.
    const std::size_t count = std::min(tree->maps.size(), unrepaired->maps.size());
    for (std::size_t j = 0; j < count; ++j) {
      // A name doubtful before the repair and clean after it is taken off the count: with three
      // doubtful texts and two mended names, one is added to the outcome.
      if (lcf::contains_doubtful_character(unrepaired->maps[j].name) &&
          !lcf::contains_doubtful_character(tree->maps[j].name))
        --doubtful;
    }
    outcome_.doubtful_texts += doubtful;
  }

  void read_map(const std::string& name, const lcf::LcfResult<lcf::Map>& map) {
    if (note_result(name, map)) ++outcome_.maps_read;
  }

  // `original`: the bytes of a binary save, which its rewrite is compared
  // with.
  void read_save(const std::string& name, const lcf::LcfResult<lcf::Save>& save,
                 std::optional<std::span<const std::uint8_t>> original) {
    // A save that does not read is recorded as failed and goes no further: it is not counted as
    // read, rewritten or kept for the state check.
    if (!save) return fail(name, save.error().format_message());
    // Relies on the edition being settled, which is why the databases are read before any save.
    outcome_.files.push_back(round_trip_save(name, *save, engine_2003_, outcome_.encoding));
    // Keeps a copy, because the result passed in ends with this call while the state check runs
    // after the last file.
    saves_.emplace_back(name, *save);
    ++outcome_.saves_read;
    if (!original) return;
    if (rewrites_exactly(*save, *original, engine_2003_, outcome_.encoding))
      ++outcome_.saves_exact;
    else
      ++outcome_.saves_differing;
  }

  GameOutcome& outcome_;
  std::vector<std::pair<std::string, lcf::Save>> saves_;
  // The executable named the edition; the database does not override it.
  bool edition_known_;
  // Starts as false when the executable names no edition and stays so unless a database that reads
  // carries the 2003 id.
  bool engine_2003_;
};

}  // namespace

// Either database form is enough, and the file is only looked up, not opened. A folder with a
// damaged database therefore still counts as a game and its failure is reported.
bool is_game_folder(const vfs::FileSystemView& folder) {
  const auto has = [&](std::string_view name) {
    vfs::FileQuery query;
    query.name = name;
    return folder.find(query).has_value();
  };
  return has("RPG_RT.ldb") || has("LOAM_RT.ndb");
}

GameOutcome check_game(const vfs::FileSystemView& game) {
  GameOutcome outcome;
  // Chosen before the reader is made, since the binary files are decoded with it and the saves
  // written back in it.
  outcome.encoding = choose_game_encoding(game);
  GameReader reader(outcome, executable_is_2003(game));
  for (const auto& file : data_files_of(game)) {
    const auto bytes = read_game_file(game, file.name);
    if (!bytes) {
      // A file that cannot be fetched is recorded and the loop goes on, so one bad file does not
      // hide the results of the others.
      reader.fail(file.name, bytes.error().format_message());
      continue;
    }
    reader.read(file, *bytes);
  }
  // Has to follow the loop, as only then have all the saves been collected.
  reader.check_saves_in_state(game);
  return outcome;
}

}  // namespace corvalen::corpus
