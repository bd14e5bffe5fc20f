// Reading speed of the LCF container: the chunk loop, the field readers and
// the list layout, over 16 MiB of database-like tables of small records.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

#include "lcf/reader/lcf_reader.hpp"
#include "lcf/propagate.hpp"
#include "lcf/reader/lcf_writer.hpp"

namespace {

using corvalen::lcf::Bytes;
using corvalen::lcf::LcfReader;
using corvalen::lcf::LcfResult;
using corvalen::lcf::LcfWriter;

// Builds two LCF images in memory with LcfWriter and times reading them back with LcfReader.
// make_chunks_file strings copies of one entry into a single long record, while make_database_file
// nests entries in tables and tables in a database through list_chunk. When reading,
// read_database_field, read_table_field and read_entry_field descend through the same levels as
// callbacks. The chunk ids and value types on the writing and reading sides must therefore agree.
constexpr std::size_t kFileSize = 16 * 1024 * 1024;
constexpr const char* kEncoding = "932";

struct Entry {
  std::int32_t id = 0;
  std::int32_t level = 1;
  std::int32_t price = 0;
  std::int32_t kind = 0;
  std::string name;
  std::vector<std::int16_t> ranks;
  std::vector<std::int32_t> values;
};

// Picks the member by chunk id and passes the chunk's size on to the reader for that type. False
// means that the id has no member here and that nothing was taken from the reader; a failed read
// is returned as an error instead.
LcfResult<bool> read_entry_field(Entry& entry, std::int32_t id, std::int64_t size, LcfReader& reader) {
  LcfResult<void> read;
  switch (id) {
    case 1: read = corvalen::lcf::read_lcf_string_field(entry.name, reader, size); break;
    case 2: read = corvalen::lcf::read_lcf_int_field(entry.level, reader, size); break;
    case 3: read = corvalen::lcf::read_lcf_int_field(entry.price, reader, size); break;
    case 4: read = corvalen::lcf::read_lcf_int_field(entry.kind, reader, size); break;
    case 5: read = corvalen::lcf::read_lcf_i16_array_field(entry.ranks, reader, size); break;
    case 6: read = corvalen::lcf::read_lcf_i32_array_field(entry.values, reader, size); break;
    default: return false;
  }
  CORVALEN_RETURN_IF_ERROR(read);
  return true;
}

// An entry's body: a Japanese name, three integers and two short arrays,
// about 60 bytes.
Bytes make_entry(std::size_t index) {
  const std::string names[] = {"\u52c7\u8005", "\u30dd\u30fc\u30b7\u30e7\u30f3", "Sword+1", "\u9b54\u6cd5\u4f7f\u3044"};
  const std::int16_t ranks[] = {1, 2, 3, 4, 5, 4, 3, 2};
  const std::int32_t values[] = {100, -20, 3000, 7};
  LcfWriter writer(false, kEncoding);
  corvalen::lcf::write_text_chunk(writer, 1, names[index % 4]);
  corvalen::lcf::write_int_chunk(writer, 2, 42);
  corvalen::lcf::write_int_chunk(writer, 3, 12000);
  corvalen::lcf::write_int_chunk(writer, 4, -3);
  corvalen::lcf::write_i16_array_chunk(writer, 5, ranks);
  corvalen::lcf::write_i32_array_chunk(writer, 6, values);
  writer.write_byte(0);
  return std::move(writer).into_bytes();
}

// Many small chunks in one record: the chunk loop and the field readers
// alone, each chunk replacing the field the previous one of its id filled.
Bytes make_chunks_file() {
  const Bytes entry = make_entry(0);
  Bytes file;
  // The loop stops at the first size at or above kFileSize, so this capacity covers the last copy
  // and the final zero byte without a reallocation. Each copy leaves out the zero that make_entry
  // wrote at its end: kept, it would end the record after the first six chunks.
  file.reserve(kFileSize + entry.size());
  while (file.size() < kFileSize) file.insert(file.end(), entry.begin(), entry.end() - 1);
  file.push_back(0);
  return file;
}

// A database-like table: a list of entries in chunk 1.
struct Table {
  std::int32_t id = 0;
  std::vector<Entry> entries;
};

// The size is not needed, as the list carries its own element count. Entry::id is passed as a
// member pointer because an element's id stands before its body and never reaches read_entry_field
// as a chunk.
LcfResult<bool> read_table_field(Table& table, std::int32_t id, std::int64_t, LcfReader& reader) {
  if (id != 1) return false;
  CORVALEN_RETURN_IF_ERROR(corvalen::lcf::read_lcf_record_list(table.entries, &Entry::id, read_entry_field, reader));
  return true;
}

struct Database {
  std::vector<Table> tables;
};

LcfResult<bool> read_database_field(Database& database, std::int32_t id, std::int64_t, LcfReader& reader) {
  if (id != 1) return false;
  CORVALEN_RETURN_IF_ERROR(corvalen::lcf::read_lcf_record_list(database.tables, &Table::id, read_table_field, reader));
  return true;
}

// A list (count, then per element its id and body) of `bodies`, as a chunk.
Bytes list_chunk(const std::vector<Bytes>& bodies) {
  // The header goes out before the content, so the length is worked out first and must match what
  // the second loop writes. Two bodies of 60 bytes give 1 byte for the count and 1 + 60 for each
  // element, 123 in all.
  std::uint32_t list_size = corvalen::lcf::ber_length(static_cast<std::uint32_t>(bodies.size()));
  for (std::uint32_t i = 0; i < bodies.size(); ++i)
    list_size += corvalen::lcf::ber_length(i + 1) + static_cast<std::uint32_t>(bodies[i].size());
  LcfWriter writer(false, kEncoding);
  corvalen::lcf::write_chunk_header(writer, 1, list_size);
  writer.write_ber(static_cast<std::uint32_t>(bodies.size()));
  for (std::uint32_t i = 0; i < bodies.size(); ++i) {
    writer.write_ber(i + 1);
    writer.write_bytes(bodies[i]);
  }
  return std::move(writer).into_bytes();
}

Bytes with_terminator(Bytes chunks) {
  chunks.push_back(0);
  return chunks;
}

// Tables of 1000 entries filling kFileSize.
Bytes make_database_file() {
  constexpr std::size_t kEntriesPerTable = 1000;
  std::vector<Bytes> entries;
  for (std::size_t i = 0; i < kEntriesPerTable; ++i) entries.push_back(make_entry(i));
  const Bytes table = with_terminator(list_chunk(entries));
  // The division rounds down, so the table bodies fall short of kFileSize by less than one table.
  // The copies are identical; list_chunk numbers them from 1.
  const std::vector<Bytes> tables(kFileSize / table.size(), table);
  return with_terminator(list_chunk(tables));
}

void BM_ReadChunks(benchmark::State& state) {
  // Static, because the library may call this function several times while it settles on an
  // iteration count, and the file needs building only once.
  static const Bytes file = make_chunks_file();
  for (auto _ : state) {
    LcfReader reader(file, kEncoding);
    Entry entry;
    auto read = corvalen::lcf::read_lcf_chunks(entry, read_entry_field, reader);
    if (!read) state.SkipWithError(read.error().format_message().c_str());
    benchmark::DoNotOptimize(entry);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * file.size()));
}
BENCHMARK(BM_ReadChunks)->Unit(benchmark::kMillisecond);

void BM_ReadDatabase(benchmark::State& state) {
  static const Bytes file = make_database_file();
  for (auto _ : state) {
    LcfReader reader(file, kEncoding);
    Database database;
    auto read = corvalen::lcf::read_lcf_chunks(database, read_database_field, reader);
    if (!read) state.SkipWithError(read.error().format_message().c_str());
    benchmark::DoNotOptimize(database);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * file.size()));
}
BENCHMARK(BM_ReadDatabase)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
