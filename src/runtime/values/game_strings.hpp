// The string variables: texts by id from 1 (an id below 1 or without an
// entry reads as empty text), holding at most limits::kMaxStoredTextBytes
// together, and beside them a cache of parsed JSON values
// that the JSON commands keep, with its marker. The cache lives as long as
// the texts: emptying or rebuilding the store empties it too. Its type is
// defined in string_json_cache.hpp, so that only the code that fills it
// reads the JSON library's headers.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace corvalen::runtime {

struct StringJsonCache;

class GameStrings {
 public:
  GameStrings();
  GameStrings(const GameStrings& other);
  GameStrings& operator=(const GameStrings& other);
  GameStrings(GameStrings&&) noexcept;
  GameStrings& operator=(GameStrings&&) noexcept;
  ~GameStrings();

  std::string_view get(std::int32_t id) const;
  // Ignored for an id below 1 or above limits::kMaxIndexedStrings, and
  // when a longer text would take the store past kMaxStoredTextBytes
  // (false then; a shorter text is always taken).
  bool set(std::int32_t id, std::string text);
  const std::map<std::int32_t, std::string>& texts() const { return texts_; }
  // An event command's write: drops the id's parsed JSON value, then a
  // non-empty text is stored and raises the marker to the id, while an
  // empty text removes the entry and marks the marker stale (-1). Ignored
  // like set, and false in the same cases.
  bool assign(std::int32_t id, std::string text);
  // The bytes all texts take together.
  std::size_t stored_bytes() const { return stored_bytes_; }

  // Empties the texts and the cache; the marker becomes 0.
  void clear();

  // As long as the highest id present, empty text for the ids without an
  // entry; empty when the store is.
  std::vector<std::string> to_save() const;
  // Entry i becomes string variable i + 1 (empty texts are not stored,
  // entries past the cap are dropped; a saved game's texts are all kept,
  // even past the byte cap); the cache is emptied and the marker becomes -1.
  void load_save(const std::vector<std::string>& saved);

  // Made empty on first use.
  StringJsonCache& json_cache();
  std::int64_t json_marker = 0;

 private:
  // Whether the text of `id` may become `size` bytes long.
  bool fits(std::int32_t id, std::size_t size) const;
  // Stores a non-empty text, keeping stored_bytes_.
  void store(std::int32_t id, std::string text);

  std::map<std::int32_t, std::string> texts_;
  std::size_t stored_bytes_ = 0;
  std::unique_ptr<StringJsonCache> json_cache_;  // null while empty
};

}  // namespace corvalen::runtime
