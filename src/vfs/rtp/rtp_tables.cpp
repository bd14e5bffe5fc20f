/*
 * Holds the stock name tables of both engines as compile-time data and answers lookups in them.
 * Each row pairs the names of one file across the edition columns, and an edition number is the
 * table's first edition plus the column. Folder ranges and file counts are computed from the rows
 * during the build. A lookup picks the engine's table, narrows it to the rows of one folder and
 * compares cells there; nothing is changed at run time.
 */
#include "vfs/rtp/rtp_tables.hpp"

#include <algorithm>

namespace corvalen::vfs {
namespace {

// The stock lists of the packages ship only inside the packages
// themselves; the tables hold the rows known here, grouped by folder in
// the package's folder order. Further rows go into their folder's group;
// the counts and ranges follow from the rows.

constexpr std::array<RtpStockRow, 3> k2000Rows = {{
    {"backdrop", {"ダンジョン1", "dungeon1", "cave1", ""}},
    {"backdrop", {"", "", "", "cave9"}},
    {"battle", {"バリア", "barrier", "barrier", ""}},
}};

// The array size is written out: too small and the initialiser does not compile, too large and the
// leftover row, whose folder is empty, trips the assertion below.
constexpr std::array<RtpStockRow, 3> k2003Rows = {{
    {"backdrop", {"お墓", "graveyard", "graveyard", "grave", "grave", "바닥", "墳場"}},
    {"battle", {"その他", "other", "misc3", "", "addition", "기타", "其他"}},
    {"music",
     {"2003いやしの泉", "2003healing spring", "spring", "2003happiness", "2003spring", "2003회복의 샘",
      "2003治癒之泉"}},
}};

constexpr std::array<std::string_view, 14> k2000FolderNames = {
    "backdrop", "battle",   "charset", "chipset", "faceset", "gameover", "monster",
    "movie",    "music",    "panorama", "picture", "sound",   "system",   "title",
};

constexpr std::array<std::string_view, 15> k2003FolderNames = {
    "backdrop", "battle", "battlecharset", "battleweapon", "charset",
    "chipset",  "faceset", "gameover",     "monster",      "music",
    "panorama", "sound",   "system",       "system2",      "title",
};

// The stock folders keep spans over these arrays, so they need static storage.
constexpr std::array<std::string_view, 2> kMusicExtensions = {".wav", ".mid"};
constexpr std::array<std::string_view, 2> kSoundExtensions = {".wav", ".mp3"};
constexpr std::array<std::string_view, 1> kMovieExtensions = {".avi"};
constexpr std::array<std::string_view, 1> kImageExtensions = {".png"};

constexpr std::span<const std::string_view> scoring_extensions(std::string_view folder) {
  if (folder == "music") return kMusicExtensions;
  if (folder == "sound") return kSoundExtensions;
  if (folder == "movie") return kMovieExtensions;
  // A folder not named above counts as images, so system2 gets ".png"; a new folder of another
  // kind needs its own line.
  return kImageExtensions;
}

// The row range of each folder; every row must fall into one, in order.
template <std::size_t F, std::size_t R>
constexpr std::array<RtpStockFolder, F> folder_ranges(const std::array<std::string_view, F>& names,
                                                      const std::array<RtpStockRow, R>& rows) {
  std::array<RtpStockFolder, F> folders{};
  // One cursor runs over all rows and never moves back: k2000Rows gives backdrop [0, 2), battle
  // [2, 3) and every later folder the empty range [3, 3).
  std::size_t row = 0;
  for (std::size_t i = 0; i < F; ++i) {
    const std::size_t first = row;
    while (row < R && rows[row].folder == names[i]) ++row;
    folders[i] = {names[i], scoring_extensions(names[i]), first, row};
  }
  return folders;
}

constexpr auto k2000Folders = folder_ranges(k2000FolderNames, k2000Rows);
constexpr auto k2003Folders = folder_ranges(k2003FolderNames, k2003Rows);
// A row with an unknown or misplaced folder stops the cursor for good, so the last range ends
// short of the row count and the build fails instead of leaving rows that no lookup reaches.
static_assert(k2000Folders.back().end_row == k2000Rows.size(), "2000 rows out of folder order");
static_assert(k2003Folders.back().end_row == k2003Rows.size(), "2003 rows out of folder order");

// Counts the non-empty cells of one column: in k2000Rows column 0 gives 2, as the second row is
// blank there, and column 3 gives 1.
template <std::size_t R>
constexpr std::uint16_t stock_files(const std::array<RtpStockRow, R>& rows, std::size_t column) {
  std::uint16_t count = 0;
  for (const RtpStockRow& row : rows)
    if (!row.names[column].empty()) ++count;
  return count;
}

// Indexed by RtpEdition, so the order must follow the columns: entries 0 to 3 are the k2000Rows
// columns, entries 4 to 10 the k2003Rows columns 0 to 6.
constexpr std::array<RtpEditionInfo, kRtpEditionCount> kEditions = {{
    {2000, stock_files(k2000Rows, 0), "Official Japanese"},
    {2000, stock_files(k2000Rows, 1), "Official English"},
    {2000, stock_files(k2000Rows, 2), "Community English"},
    {2000, stock_files(k2000Rows, 3), "Community English Add-on"},
    {2003, stock_files(k2003Rows, 0), "Official Japanese"},
    {2003, stock_files(k2003Rows, 1), "Official English"},
    {2003, stock_files(k2003Rows, 2), "Community English"},
    {2003, stock_files(k2003Rows, 3), "Community Russian"},
    {2003, stock_files(k2003Rows, 4), "Community Spanish/Portuguese"},
    {2003, stock_files(k2003Rows, 5), "Korean Translation"},
    {2003, stock_files(k2003Rows, 6), "Official Traditional Chinese"},
}};

const RtpStockTable k2000Table{kRtpYear2000, 0, 4, k2000Rows, k2000Folders};
const RtpStockTable k2003Table{kRtpYear2003, kFirst2003Edition, 7, k2003Rows, k2003Folders};

const RtpStockTable& table_of_edition(RtpEdition edition) {
  return edition < kFirst2003Edition ? k2000Table : k2003Table;
}

}  // namespace

// Only the side of the boundary counts, so a number past the last edition passes as 2003;
// translate_rtp_name checks the range first.
bool same_rtp_engine(RtpEdition a, RtpEdition b) { return (a < kFirst2003Edition) == (b < kFirst2003Edition); }

// An edition of 11 or more makes at() throw std::out_of_range.
const RtpEditionInfo& rtp_edition_info(RtpEdition edition) { return kEditions.at(edition); }

const RtpStockFolder* RtpStockTable::find_folder(std::string_view folder_key) const {
  const auto found = std::ranges::find(folders, folder_key, &RtpStockFolder::name);
  return found == folders.end() ? nullptr : &*found;
}

std::span<const RtpStockRow> RtpStockTable::rows_of(const RtpStockFolder& folder) const {
  return rows.subspan(folder.first_row, folder.end_row - folder.first_row);
}

std::vector<RtpEdition> RtpStockTable::editions() const {
  std::vector<RtpEdition> result;
  for (std::size_t column = 0; column < columns; ++column) result.push_back(first_edition + column);
  return result;
}

// An edition below first_edition wraps round to a huge unsigned index, which at() rejects by
// throwing.
std::string_view RtpStockTable::name(const RtpStockRow& row, RtpEdition edition) const {
  return row.names.at(edition - first_edition);
}

const RtpStockTable& rtp_stock_table(std::uint32_t year) { return year == kRtpYear2000 ? k2000Table : k2003Table; }

std::vector<RtpEdition> stock_rtp_names(std::string_view folder_key, std::string_view name_key, std::uint32_t year) {
  std::vector<RtpEdition> editions;
  const RtpStockTable& table = rtp_stock_table(year);
  const RtpStockFolder* folder = table.find_folder(folder_key);
  // An empty key would equal the blank cells of editions that lack a file, so it is turned away
  // here.
  if (folder == nullptr || name_key.empty()) return editions;
  // For 2003, "graveyard" in backdrop sits in columns 1 and 2 and gives editions 5 and 6; "grave"
  // gives 7 and 8.
  for (const RtpStockRow& row : table.rows_of(*folder))
    for (std::size_t column = 0; column < table.columns; ++column)
      if (row.names[column] == name_key) editions.push_back(table.first_edition + column);
  return editions;
}

std::optional<std::string> translate_rtp_name(std::string_view folder_key, std::string_view name_key,
                                              RtpEdition source, RtpEdition target) {
  // Equal editions return before any check, so even an unknown or empty name comes back unchanged.
  if (source == target) return std::string(name_key);
  if (source >= kRtpEditionCount || target >= kRtpEditionCount || !same_rtp_engine(source, target) ||
      name_key.empty())
    return std::nullopt;
  const RtpStockTable& table = table_of_edition(source);
  const RtpStockFolder* folder = table.find_folder(folder_key);
  if (folder == nullptr) return std::nullopt;
  // The first row with the source name settles the result: from edition 5 to 7, "graveyard" in
  // backdrop becomes "grave", while "other" in battle meets a blank cell and gives none.
  for (const RtpStockRow& row : table.rows_of(*folder)) {
    if (table.name(row, source) != name_key) continue;
    const std::string_view translated = table.name(row, target);
    if (translated.empty()) return std::nullopt;
    return std::string(translated);
  }
  return std::nullopt;
}

}  // namespace corvalen::vfs
