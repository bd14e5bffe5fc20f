// Reads any bytes as a translation catalogue, decoded as a language folder's
// files are, and applies what it yields to a small database and map tree.
// Parse errors are expected; crashes, leaks and runaway memory are not.
#include <cstddef>
#include <cstdint>
#include <span>

#include "lcf/database/database.hpp"
#include "lcf/map/map_tree.hpp"
#include "lcf/text/unicode.hpp"
#include "vfs/translation/translation.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace corvalen;
  auto catalog = vfs::PoCatalog::parse(lcf::decode_utf8_lossy(std::span<const std::uint8_t>(data, size)));
  if (!catalog) {
    // Formatting the error exercises the display texts too.
    (void)catalog.error().format_message();
    return 0;
  }
  vfs::Translation translation;
  translation.database_catalog = *catalog;
  translation.map_tree_catalog = std::move(*catalog);
  lcf::Database database;
  database.actors.resize(2);
  database.actors[1].name = "Alex";
  database.switches.resize(1);
  lcf::TreeMap tree;
  tree.maps.resize(1);
  translation.apply_to_database(database);
  translation.apply_to_map_tree(tree);
  return 0;
}
