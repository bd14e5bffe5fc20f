#include "data_file_check.hpp"

#include <algorithm>
#include <cstdint>
#include <span>
#include <string_view>
#include <utility>

#include "game_files.hpp"
#include "lcf/database/database.hpp"
#include "lcf/save/lsd.hpp"
#include "lcf/map/map_file.hpp"
#include "save_round_trip.hpp"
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
  for (const auto& entry : game.list_directory("").value_or(std::vector<vfs::TreeEntry>{})) {
    const DataFileKind kind = kind_of(entry.key);
    if (!entry.is_directory && kind != DataFileKind::Other) files.push_back({entry.name, kind});
  }
  std::ranges::stable_partition(files, is_database, &DataFile::kind);
  return files;
}

// Calls the reader on the bytes and adds its time and the bytes to the
// outcome's reading speed.
template <typename Read, typename... Args>
auto timed(GameOutcome& outcome, std::span<const std::uint8_t> bytes, Read&& read, Args&&... args) {
  const auto start = std::chrono::steady_clock::now();
  auto result = read(bytes, std::forward<Args>(args)...);
  outcome.read_time += std::chrono::steady_clock::now() - start;
  outcome.bytes_read += bytes.size();
  return result;
}

class GameReader {
 public:
  explicit GameReader(GameOutcome& outcome) : outcome_(outcome) {}

  void read(const DataFile& file, std::span<const std::uint8_t> bytes) {
    const std::string_view encoding = outcome_.encoding;
    switch (file.kind) {
      case DataFileKind::Database:
        return read_database(file.name, timed(outcome_, bytes, lcf::read_ldb, encoding));
      case DataFileKind::DatabaseXml:
        return read_database(file.name, timed(outcome_, bytes, lcf::read_ldb_xml));
      case DataFileKind::MapTree:
        return read_tree(file.name, timed(outcome_, bytes, lcf::read_lmt, encoding));
      case DataFileKind::MapTreeXml:
        return read_tree(file.name, timed(outcome_, bytes, lcf::read_lmt_xml));
      case DataFileKind::Map:
        return read_map(file.name, timed(outcome_, bytes, lcf::read_lmu, encoding));
      case DataFileKind::MapXml:
        return read_map(file.name, timed(outcome_, bytes, lcf::read_lmu_xml));
      case DataFileKind::Save:
        return read_save(file.name, timed(outcome_, bytes, lcf::read_lsd, encoding));
      case DataFileKind::SaveXml:
        return read_save(file.name, timed(outcome_, bytes, lcf::read_lsd_xml));
      case DataFileKind::Other:
        return;
    }
  }

  void fail(std::string name, std::string message) {
    outcome_.files.push_back({std::move(name), FileOutcome::Kind::Failed, std::move(message)});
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
    if (note_result(name, database)) engine_2003_ = database->system.ldb_id == lcf::kLdbId2003;
  }

  void read_tree(const std::string& name, const lcf::LcfResult<lcf::TreeMap>& tree) { note_result(name, tree); }

  void read_map(const std::string& name, const lcf::LcfResult<lcf::Map>& map) {
    if (note_result(name, map)) ++outcome_.maps_read;
  }

  void read_save(const std::string& name, const lcf::LcfResult<lcf::Save>& save) {
    if (!save) return fail(name, save.error().format_message());
    outcome_.files.push_back(round_trip_save(name, *save, engine_2003_, outcome_.encoding));
    ++outcome_.saves_read;
  }

  GameOutcome& outcome_;
  bool engine_2003_ = false;
};

}  // namespace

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
  outcome.encoding = choose_game_encoding(game);
  GameReader reader(outcome);
  for (const auto& file : data_files_of(game)) {
    const auto bytes = read_game_file(game, file.name);
    if (!bytes) {
      reader.fail(file.name, bytes.error().format_message());
      continue;
    }
    reader.read(file, *bytes);
  }
  return outcome;
}

}  // namespace corvalen::corpus
