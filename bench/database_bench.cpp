// Reading speed of a whole database in LCF, Shift-JIS texts, of the size a
// large commercial-length game has: thousands of records in the object
// tables, long battle animations, thousands of switch and variable names
// and many large common events.
#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include <sys/resource.h>

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "lcf/database/database.hpp"
#include "lcf/reader/lcf_writer.hpp"

namespace {

using corvalen::lcf::Bytes;
using corvalen::lcf::LcfWriter;

// Used for writing the file and again for reading it in BM_ReadLdb; the two must agree or the
// texts would not decode as they were written.
constexpr const char* kEncoding = "932";

LcfWriter make_writer() { return LcfWriter(false, kEncoding); }

// A record's body: its chunks and the closing 0.
Bytes record(const std::function<void(LcfWriter&)>& write_chunks) {
  // Each record gets a writer of its own because the chunk around it states its size ahead of its
  // bytes. Nested records are therefore built from the inside out, each finished before its parent
  // writes it.
  LcfWriter writer = make_writer();
  write_chunks(writer);
  writer.write_byte(0);
  return std::move(writer).into_bytes();
}

// Wraps one finished body without a count or an id, for chunks that hold a single structure;
// write_list_chunk is the counterpart for tables.
void write_record_chunk(LcfWriter& writer, std::uint32_t id, const Bytes& body) {
  corvalen::lcf::write_chunk_header(writer, id, static_cast<std::uint32_t>(body.size()));
  writer.write_bytes(body);
}

// The list layout with ids 1, 2, 3...
void write_list_chunk(LcfWriter& writer, std::uint32_t id, const std::vector<Bytes>& bodies) {
  // The header needs the size before anything is written, so this first pass adds up what the
  // second will write: the count, then each id and body. Two bodies of 5 and 7 bytes give 1 + (1 +
  // 5) + (1 + 7) = 15. Any change to the layout below must be made here too, or the size no longer
  // matches the content.
  std::uint32_t size = corvalen::lcf::ber_length(static_cast<std::uint32_t>(bodies.size()));
  for (std::uint32_t i = 0; i < bodies.size(); ++i) {
    size += corvalen::lcf::ber_length(i + 1) + static_cast<std::uint32_t>(bodies[i].size());
  }
  corvalen::lcf::write_chunk_header(writer, id, size);
  writer.write_ber(static_cast<std::uint32_t>(bodies.size()));
  for (std::uint32_t i = 0; i < bodies.size(); ++i) {
    writer.write_ber(i + 1);
    writer.write_bytes(bodies[i]);
  }
}

// Calls make with indices from 0, while write_list_chunk numbers from 1: the body made for index 0
// is stored under id 1.
std::vector<Bytes> table(std::size_t count, const std::function<Bytes(std::size_t)>& make) {
  std::vector<Bytes> bodies;
  bodies.reserve(count);
  for (std::size_t i = 0; i < count; ++i) bodies.push_back(make(i));
  return bodies;
}

// The index makes the names within a table differ, so no two records of a table carry the same
// name.
std::string name(std::string_view kind, std::size_t index) { return fmt::format("{}\u306e{}\u756a", kind, index); }

// Shared by each skill and item, to give those records a longer text than a name: 21 characters,
// which take 42 bytes in Shift-JIS.
const std::string kDescription =
    "\u6575\u5168\u4f53\u306b\u708e\u306e\u653b\u6483\u3002\u307e\u308c\u306b\u3084\u3051\u3069\u72b6\u614b\u306b\u3059"
    "\u308b\u3002";

Bytes actor(std::size_t index) {
  return record([&](LcfWriter& writer) {
    corvalen::lcf::write_text_chunk(writer, 1, name("\u52c7\u8005", index));
    corvalen::lcf::write_text_chunk(writer, 2, "\u5263\u58eb");
    corvalen::lcf::write_int_chunk(writer, 8, 99);
    // Six runs of 99 values, 594 in all, matching the 99 written to chunk 8. At two bytes a value,
    // this is 1188 bytes for each actor.
    std::vector<std::int16_t> curves(6 * 99);
    // The remainder is taken before the 10 is added, so values stay within 10 to 909, well inside
    // 16 bits: index 128 gives 906 and index 129 wraps to 13.
    for (std::size_t i = 0; i < curves.size(); ++i) curves[i] = static_cast<std::int16_t>(10 + i * 7 % 900);
    corvalen::lcf::write_i16_array_chunk(writer, 31, curves);
    write_list_chunk(writer, 63, table(20, [](std::size_t skill) {
                       return record([&](LcfWriter& learning) {
                         // Over the 20 entries this runs 1, 5, 9 and so on up to 77, while chunk 2
                         // counts from 1 to 20.
                         corvalen::lcf::write_int_chunk(learning, 1, static_cast<std::int32_t>(skill * 4 + 1));
                         corvalen::lcf::write_int_chunk(learning, 2, static_cast<std::int32_t>(skill + 1));
                       });
                     }));
  });
}

Bytes skill(std::size_t index) {
  return record([&](LcfWriter& writer) {
    corvalen::lcf::write_text_chunk(writer, 1, name("\u30d5\u30a1\u30a4\u30a2", index));
    corvalen::lcf::write_text_chunk(writer, 2, kDescription);
    corvalen::lcf::write_int_chunk(writer, 8, 0);
    corvalen::lcf::write_int_chunk(writer, 11, 12);
    corvalen::lcf::write_int_chunk(writer, 12, 2);
    // Cycles through 1 to 300: index 299 gives 300 and index 300 starts again at 1.
    corvalen::lcf::write_int_chunk(writer, 14, static_cast<std::int32_t>(index % 300 + 1));
    write_record_chunk(writer, 16, record([](LcfWriter& sound) {
                         corvalen::lcf::write_text_chunk(sound, 1, "Fire1");
                         corvalen::lcf::write_int_chunk(sound, 3, 90);
                       }));
  });
}

Bytes item(std::size_t index) {
  return record([&](LcfWriter& writer) {
    // One byte for each of the 60 records that make_database_file writes to table 18; keep the two
    // counts in step.
    const std::vector<std::uint8_t> states(60, 1);
    corvalen::lcf::write_text_chunk(writer, 1, name("\u30dd\u30fc\u30b7\u30e7\u30f3", index));
    corvalen::lcf::write_text_chunk(writer, 2, kDescription);
    corvalen::lcf::write_int_chunk(writer, 3, static_cast<std::int32_t>(index % 8));
    corvalen::lcf::write_int_chunk(writer, 5, static_cast<std::int32_t>(index * 10));
    corvalen::lcf::write_int_chunk(writer, 6, 1);
    corvalen::lcf::write_bytes_chunk(writer, 64, states);
  });
}

Bytes enemy(std::size_t index) {
  return record([&](LcfWriter& writer) {
    corvalen::lcf::write_text_chunk(writer, 1, name("\u30b9\u30e9\u30a4\u30e0", index));
    corvalen::lcf::write_int_chunk(writer, 4, static_cast<std::int32_t>(100 + index));
    corvalen::lcf::write_int_chunk(writer, 6, 30);
    corvalen::lcf::write_int_chunk(writer, 11, 15);
    corvalen::lcf::write_int_chunk(writer, 12, 20);
    write_list_chunk(writer, 42, table(4, [](std::size_t action) {
                       return record([&](LcfWriter& body) {
                         // The first of the four actions gets 0 and the other three get 1, so the
                         // list is not four copies of one record.
                         corvalen::lcf::write_int_chunk(body, 1, action == 0 ? 0 : 1);
                         corvalen::lcf::write_int_chunk(body, 3, static_cast<std::int32_t>(action + 1));
                       });
                     }));
  });
}

Bytes troop(std::size_t index) {
  return record([&](LcfWriter& writer) {
    corvalen::lcf::write_text_chunk(writer, 1, name("\u7fa4\u308c", index));
    write_list_chunk(writer, 2, table(4, [](std::size_t member) {
                       return record([&](LcfWriter& body) {
                         corvalen::lcf::write_int_chunk(body, 1, static_cast<std::int32_t>(member + 1));
                         corvalen::lcf::write_int_chunk(body, 2, static_cast<std::int32_t>(60 + member * 50));
                         corvalen::lcf::write_int_chunk(body, 3, 120);
                       });
                     }));
  });
}

// The smallest record used here, a name and the closing 0. Tables made of it weigh the cost per
// record rather than that of the contents.
Bytes named(std::string_view kind, std::size_t index) {
  return record([&](LcfWriter& writer) { corvalen::lcf::write_text_chunk(writer, 1, name(kind, index)); });
}

// The deepest nesting in the file: animation, frame, cell. With 15 frames of 6 cells each, one
// animation holds 90 cells, and the 400 animations hold 36000, far more records than any top-level
// table has.
Bytes animation(std::size_t index) {
  return record([&](LcfWriter& writer) {
    corvalen::lcf::write_text_chunk(writer, 1, name("\u708e", index));
    corvalen::lcf::write_text_chunk(writer, 2, "fire_a");
    write_list_chunk(writer, 6, table(5, [](std::size_t timing) {
                       return record([&](LcfWriter& body) {
                         // Gives 1, 4, 7, 10 and 13, all within the 15 frames written below.
                         corvalen::lcf::write_int_chunk(body, 1, static_cast<std::int32_t>(timing * 3 + 1));
                       });
                     }));
    write_list_chunk(writer, 12, table(15, [](std::size_t) {
                       return record([](LcfWriter& frame) {
                         write_list_chunk(frame, 1, table(6, [](std::size_t cell) {
                                            return record([&](LcfWriter& body) {
                                              corvalen::lcf::write_int_chunk(body, 2, static_cast<std::int32_t>(cell));
                                              corvalen::lcf::write_int_chunk(body, 3,
                                                                             static_cast<std::int32_t>(cell * 8));
                                              corvalen::lcf::write_int_chunk(body, 4, -16);
                                            });
                                          }));
                       });
                     }));
  });
}

Bytes chipset(std::size_t index) {
  return record([&](LcfWriter& writer) {
    corvalen::lcf::write_text_chunk(writer, 1, name("\u753a", index));
    corvalen::lcf::write_text_chunk(writer, 2, "town01");
    const std::vector<std::int16_t> terrain(162, 2);
    corvalen::lcf::write_i16_array_chunk(writer, 3, terrain);
  });
}

// A message-heavy script: text lines, branches and variable operations.
Bytes common_event(std::size_t index) {
  // The index goes into the last command's parameters, so that scripts differ from one event to
  // the next. The second and third commands sit one level deeper than the first.
  const corvalen::lcf::EventCommand kinds[] = {
      {10110, 0, "\u300c\u3088\u3046\u3053\u305d\u3001\u65c5\u306e\u65b9\u3002\u300d", {}},
      {12010, 1, "", {0, 5, 0, 0, 1, 0}},
      {10220, 1, "", {0, 12, 12, 1, 0, static_cast<std::int32_t>(index), 0}},
  };
  corvalen::lcf::EventCommandList script;
  // Cycles through the three kinds, 50 of each per event; over 1000 events that makes 150000
  // commands.
  for (std::size_t i = 0; i < 150; ++i) script.push_back(kinds[i % 3]);
  // The script is serialised on its own first, because chunk 21 states its length in bytes and
  // comes before chunk 22, which holds it.
  LcfWriter commands = make_writer();
  corvalen::lcf::write_lcf_event_commands(script, commands);
  const Bytes list = std::move(commands).into_bytes();
  return record([&](LcfWriter& writer) {
    corvalen::lcf::write_text_chunk(writer, 1, name("\u30a4\u30d9\u30f3\u30c8", index));
    // Every tenth event, starting with index 0, gets 4 and the others 5: 100 against 900 in the
    // table of 1000.
    corvalen::lcf::write_int_chunk(writer, 11, index % 10 == 0 ? 4 : 5);
    corvalen::lcf::write_int_chunk(writer, 21, static_cast<std::int32_t>(list.size()));
    write_record_chunk(writer, 22, list);
  });
}

// Assembles the whole file in memory: the signature, then the tables in ascending chunk id, then
// the closing 0. The counts passed to table() set the size of the workload, so figures are
// comparable only while they stay the same.
Bytes make_database_file() {
  LcfWriter writer = make_writer();
  // The length of the signature that follows, 11 characters; the two must change together.
  writer.write_ber(11);
  writer.write_string("LcfDataBase");
  write_list_chunk(writer, 11, table(500, actor));
  write_list_chunk(writer, 12, table(2000, skill));
  write_list_chunk(writer, 13, table(3000, item));
  write_list_chunk(writer, 14, table(800, enemy));
  write_list_chunk(writer, 15, table(600, troop));
  write_list_chunk(writer, 16, table(100, [](std::size_t i) { return named("\u8349\u539f", i); }));
  write_list_chunk(writer, 17, table(30, [](std::size_t i) { return named("\u5c5e\u6027", i); }));
  write_list_chunk(writer, 18, table(60, [](std::size_t i) { return named("\u6bd2", i); }));
  write_list_chunk(writer, 19, table(400, animation));
  write_list_chunk(writer, 20, table(50, chipset));
  write_record_chunk(writer, 21, record([](LcfWriter& terms) {
                       // One text chunk for each id, all with the same text. Ids from 128 on take
                       // two bytes in the variable-length encoding, so both header sizes occur.
                       for (std::uint32_t id = 1; id <= 153; ++id) {
                         corvalen::lcf::write_text_chunk(terms, id, "\u306f\u3044\u3044\u3048\u8a00\u8449");
                       }
                     }));
  write_record_chunk(writer, 22, record([](LcfWriter& system) {
                       corvalen::lcf::write_int_chunk(system, 10, 2003);
                       corvalen::lcf::write_text_chunk(system, 19, "system");
                     }));
  // Together with table 24, this adds 10000 records that hold nothing but a name, so many small
  // strings.
  write_list_chunk(writer, 23, table(5000, [](std::size_t i) { return named("\u30b9\u30a4\u30c3\u30c1", i); }));
  write_list_chunk(writer, 24, table(5000, [](std::size_t i) { return named("\u5909\u6570", i); }));
  write_list_chunk(writer, 25, table(1000, common_event));
  corvalen::lcf::write_int_chunk(writer, 26, 1);
  writer.write_byte(0);
  return std::move(writer).into_bytes();
}

// Minor page faults of the process so far: fresh memory the kernel had to
// map, which a read that churns through allocations pays for.
double minor_faults() {
  // The kernel's count only grows over the life of the process, so a single value says little; the
  // caller takes the difference of two.
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_minflt);
}

void BM_ReadLdb(benchmark::State& state) {
  // Built on the first call only and kept, since the library may call this function several times
  // while it settles on an iteration count.
  static const Bytes file = make_database_file();
  // Must come after the file is built: the pages touched while making it would otherwise be
  // counted as the reader's.
  const double faults_before = minor_faults();
  for (auto _ : state) {
    // The result lives for one iteration, so the time includes freeing the previous database's
    // worth of records as well as reading them.
    auto database = corvalen::lcf::read_ldb(file, kEncoding);
    if (!database) {
      state.SkipWithError(database.error().format_message().c_str());
      // SkipWithError does not leave the loop by itself, so the break is needed before the failed
      // result is used.
      break;
    }
    benchmark::DoNotOptimize(database);
  }
  state.counters["file_MiB"] = static_cast<double>(file.size()) / (1024.0 * 1024.0);
  // The division by the iterations is done here, and the counter has no flags, so the library
  // reports the average as it stands instead of turning it into a rate.
  state.counters["minor_faults_per_read"] =
      benchmark::Counter((minor_faults() - faults_before) / static_cast<double>(state.iterations()));
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * file.size()));
}
BENCHMARK(BM_ReadLdb)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
