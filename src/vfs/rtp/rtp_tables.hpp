// The stock editions of the run-time packages and their file-name tables.
// Each engine's package exists in several editions (official releases and
// translations) whose stock files carry different names; the tables pair
// the names of one stock file across the editions of its engine, so a name
// from the edition a game was made with can be turned into the name of the
// edition that is installed. Names are stored as file-name keys (lower
// case, Form KC) and compared byte for byte.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace corvalen::vfs {

// 0..3 are editions of the RPG Maker 2000 package, 4..10 of RPG Maker 2003.
using RtpEdition = std::uint64_t;
inline constexpr std::size_t kRtpEditionCount = 11;
inline constexpr RtpEdition kFirst2003Edition = 4;
// The add-on of edition 2: its extra files tell nothing about the edition
// a game was made with.
inline constexpr RtpEdition kRtpAddOnEdition = 3;

inline constexpr std::uint32_t kRtpYear2000 = 2000;
inline constexpr std::uint32_t kRtpYear2003 = 2003;

// Both editions belong to the same engine's package.
bool same_rtp_engine(RtpEdition a, RtpEdition b);

struct RtpEditionInfo {
  std::uint16_t year;
  // The edition's non-empty cells in its engine's table.
  std::uint16_t stock_files;
  std::string_view name;
};

// `edition` below kRtpEditionCount.
const RtpEditionInfo& rtp_edition_info(RtpEdition edition);

// The most edition columns of one table (RPG Maker 2003's seven).
inline constexpr std::size_t kMaxRtpTableColumns = 7;

// One stock file: its folder key and its name in each edition column
// (empty where that edition lacks it; unused columns stay empty).
struct RtpStockRow {
  std::string_view folder;
  std::array<std::string_view, kMaxRtpTableColumns> names;
};

// A stock folder, its rows [first_row, end_row) and the extensions its
// files are looked up with when a package is scored.
struct RtpStockFolder {
  std::string_view name;
  std::span<const std::string_view> extensions;
  std::size_t first_row;
  std::size_t end_row;
};

struct RtpStockTable {
  std::uint32_t year;
  RtpEdition first_edition;
  std::size_t columns;
  std::span<const RtpStockRow> rows;
  // In the package's folder order; rows are grouped the same way.
  std::span<const RtpStockFolder> folders;

  const RtpStockFolder* find_folder(std::string_view folder_key) const;
  std::span<const RtpStockRow> rows_of(const RtpStockFolder& folder) const;
  // The editions of the columns, left to right.
  std::vector<RtpEdition> editions() const;
  // The row's cell of `edition`, which must be one of this table's.
  std::string_view name(const RtpStockRow& row, RtpEdition edition) const;
};

// The RPG Maker 2000 table for 2000, the 2003 table for any other year.
const RtpStockTable& rtp_stock_table(std::uint32_t year);

// The editions whose column holds `name_key` within the folder's rows: one
// entry per matching cell, rows in table order, columns left to right.
std::vector<RtpEdition> stock_rtp_names(std::string_view folder_key, std::string_view name_key, std::uint32_t year);

// The name in `target` of the first row of the folder whose `source` cell
// is `name_key`; the name itself when the editions are equal; none when no
// row matches or the target lacks the file. Both editions of one engine.
std::optional<std::string> translate_rtp_name(std::string_view folder_key, std::string_view name_key,
                                              RtpEdition source, RtpEdition target);

}  // namespace corvalen::vfs
