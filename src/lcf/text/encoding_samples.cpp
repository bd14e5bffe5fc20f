/*
 * Gathers the stored bytes of a database's texts into one flat sample and has guess_encodings rank
 * it. Sample wraps the growing buffer, and each text it takes passes through append_sample_text.
 * detect_database_encoding looks at the short sample first, then ranks either extra_a alone or the
 * full sample, topped up with both extras when high bytes are scarce. Texts must arrive undecoded,
 * because to_latin1_bytes gives back the stored bytes only for text read in raw-byte mode.
 * game_title_bytes_from_ini stands apart from the database and scans raw INI bytes.
 */
#include "lcf/text/encoding_samples.hpp"

#include <algorithm>
#include <array>
#include <string_view>

#include "lcf/text/encoding_detection.hpp"

namespace corvalen::lcf {
namespace {

// Extra bytes with this many high bytes are ranked alone when the
// database's menu terms are plain ASCII.
constexpr std::size_t kEnoughExtraHighBytes = 4;
// Phase one takes this many leading entries of the main tables.
constexpr std::size_t kLeadingEntries = 16;

// The event commands whose texts the player shows: messages and choices.
constexpr std::array<std::int32_t, 4> kShownTextCodes = {10110, 10140, 20110, 20140};

// Each of these terms is also in kSampleTerms, so a high byte in the short sample is sure to
// appear in the first phase of database_text_sample as well. Keep that when editing either list.
constexpr std::array kShortSampleTerms = {
    &Terms::menu_save,
    &Terms::menu_quit,
    &Terms::new_game,
    &Terms::load_game,
    &Terms::exit_game,
    &Terms::save_game_message,
    &Terms::load_game_message,
    &Terms::exit_game_message,
    &Terms::file,
    &Terms::yes,
    &Terms::no,
};

constexpr std::array kSampleSystemTexts = {
    &System::boat_name,     &System::ship_name,   &System::airship_name, &System::title_name,
    &System::gameover_name, &System::system_name, &System::system2_name, &System::battletest_background,
    &System::frame_name,
};

constexpr std::array kSampleTerms = {
    &Terms::encounter,
    &Terms::special_combat,
    &Terms::escape_success,
    &Terms::escape_failure,
    &Terms::victory,
    &Terms::defeat,
    &Terms::exp_received,
    &Terms::level_up,
    &Terms::skill_learned,
    &Terms::miss,
    &Terms::menu_save,
    &Terms::menu_quit,
    &Terms::new_game,
    &Terms::load_game,
    &Terms::exit_game,
    &Terms::status,
    &Terms::row,
    &Terms::order,
    &Terms::wait_on,
    &Terms::wait_off,
    &Terms::level,
    &Terms::health_points,
    &Terms::spirit_points,
    &Terms::normal_status,
    &Terms::sp_cost,
    &Terms::attack,
    &Terms::defense,
    &Terms::spirit,
    &Terms::agility,
    &Terms::weapon,
    &Terms::shield,
    &Terms::armor,
    &Terms::helmet,
    &Terms::accessory,
    &Terms::save_game_message,
    &Terms::load_game_message,
    &Terms::exit_game_message,
    &Terms::file,
    &Terms::yes,
    &Terms::no,
    &Terms::shop_greeting1,
    &Terms::shop_buy1,
    &Terms::shop_sell1,
    &Terms::shop_leave1,
};

class Sample {
 public:
  void add(std::string_view text) { append_sample_text(bytes_, text); }

  // The comma fold adds the fields left to right, in the order the caller names them.
  template <typename Record, typename... Fields>
  void add_fields(const Record& record, Fields... fields) {
    (add(record.*fields), ...);
  }

  // The given fields of the entries of `table` from position `first` up to
  // (not including) `last`.
  template <typename Record, typename... Fields>
  void add_entries(const std::vector<Record>& table, std::size_t first, std::size_t last, Fields... fields) {
    // The bound is the smaller of `last` and the table size: a table of 5 entries with `last` 16
    // gives 5, and one of 10 entries with `first` 16 gives none.
    for (std::size_t i = first; i < std::min(last, table.size()); ++i) add_fields(table[i], fields...);
  }

  template <typename Record, typename... Fields>
  void add_entries_from(const std::vector<Record>& table, std::size_t first, Fields... fields) {
    add_entries(table, first, table.size(), fields...);
  }

  // Callable only on an rvalue, as in std::move(sample).take(): the buffer is moved out, so the
  // Sample must not be read afterwards.
  Bytes take() && { return std::move(bytes_); }
  const Bytes& bytes() const { return bytes_; }

 private:
  Bytes bytes_;
};

bool is_ascii_space(std::uint8_t byte) {
  return byte == 0x09 || byte == 0x0A || byte == 0x0C || byte == 0x0D || byte == 0x20;
}

// Narrows the view without copying; bytes that are all blanks give an empty span.
std::span<const std::uint8_t> trim_ascii_space(std::span<const std::uint8_t> bytes) {
  while (!bytes.empty() && is_ascii_space(bytes.front())) bytes = bytes.subspan(1);
  while (!bytes.empty() && is_ascii_space(bytes.back())) bytes = bytes.first(bytes.size() - 1);
  return bytes;
}

bool is_game_title_key(std::span<const std::uint8_t> key) {
  constexpr std::string_view kKey = "gametitle";
  return key.size() == kKey.size() && std::ranges::equal(key, kKey, [](std::uint8_t byte, char letter) {
           // Setting bit 0x20 lowers an ASCII capital: 'T' (0x54) becomes 't' (0x74). Working on
           // bytes keeps the locale out of it.
           const auto lower = byte >= 'A' && byte <= 'Z' ? static_cast<std::uint8_t>(byte | 0x20) : byte;
           return lower == static_cast<std::uint8_t>(letter);
         });
}

}  // namespace

void append_sample_text(Bytes& sample, std::string_view text) {
  if (text.empty()) return;
  const Bytes bytes = to_latin1_bytes(text);
  sample.insert(sample.end(), bytes.begin(), bytes.end());
  // The space keeps neighbours apart: without it the last byte of one text and the first of the
  // next could be read as one two-byte character.
  sample.push_back(' ');
}

std::size_t count_high_bytes(std::span<const std::uint8_t> bytes) {
  return static_cast<std::size_t>(std::ranges::count_if(bytes, [](std::uint8_t byte) { return byte >= 0x80; }));
}

bool is_shown_text_command(std::int32_t code) {
  return std::ranges::find(kShownTextCodes, code) != kShownTextCodes.end();
}

Bytes database_text_sample_short(const Database& database) {
  Sample sample;
  for (const auto term : kShortSampleTerms) sample.add(database.terms.*term);
  return std::move(sample).take();
}

Bytes database_text_sample(const Database& database) {
  Sample sample;
  for (const auto text : kSampleSystemTexts) sample.add(database.system.*text);
  for (const auto term : kSampleTerms) sample.add(database.terms.*term);
  sample.add_entries(database.actors, 0, kLeadingEntries, &Actor::name, &Actor::title);
  sample.add_entries(database.items, 0, kLeadingEntries, &Item::name);
  sample.add_entries(database.skills, 0, kLeadingEntries, &Skill::name);
  sample.add_entries(database.enemies, 0, kLeadingEntries, &Enemy::name);
  // One high byte is enough to stop here, so the result may hold far fewer than
  // kSampleEnoughHighBytes; detect_database_encoding makes up for that with the extras.
  if (count_high_bytes(sample.bytes()) > 0) return std::move(sample).take();

  // The second phase starts at position 16, where the first stopped, so no name is added twice.
  sample.add_entries_from(database.actors, kLeadingEntries, &Actor::name, &Actor::title);
  sample.add_entries_from(database.items, kLeadingEntries, &Item::name, &Item::description);
  sample.add_entries_from(database.skills, kLeadingEntries, &Skill::name, &Skill::description);
  sample.add_entries_from(database.enemies, kLeadingEntries, &Enemy::name);
  sample.add_entries_from(database.states, 0, &State::name);
  sample.add_entries_from(database.classes, 0, &Class::name);
  sample.add_entries_from(database.switches, 0, &Switch::name);
  sample.add_entries_from(database.variables, 0, &Variable::name);
  for (const auto& common_event : database.commonevents) {
    sample.add(common_event.name);
    for (const auto& command : common_event.event_commands) {
      // Strings of other commands stay out of the sample.
      if (is_shown_text_command(command.code)) sample.add(command.string);
    }
  }
  return std::move(sample).take();
}

Bytes game_title_bytes_from_ini(std::span<const std::uint8_t> ini_bytes) {
  Bytes titles;
  while (!ini_bytes.empty()) {
    // Cutting at LF and '=' works before the encoding is known: second bytes in Shift_JIS, GBK and
    // Big5 start no lower than 0x40, above both characters.
    const auto line_end = std::ranges::find(ini_bytes, std::uint8_t{'\n'});
    auto line = std::span(ini_bytes.begin(), line_end);
    // A last line without LF leaves nothing to read, which ends the loop; stepping past line_end
    // there would leave the buffer.
    ini_bytes =
        line_end == ini_bytes.end() ? std::span<const std::uint8_t>{} : std::span(line_end + 1, ini_bytes.end());
    if (!line.empty() && line.back() == '\r') line = line.first(line.size() - 1);

    const auto equals = std::ranges::find(line, std::uint8_t{'='});
    // Only the first '=' separates, so "GameTitle=A=B" yields "A=B". A line without '=' or with
    // nothing before it is skipped.
    if (equals == line.end() || equals == line.begin()) continue;
    if (!is_game_title_key(trim_ascii_space(std::span(line.begin(), equals)))) continue;
    const auto value = trim_ascii_space(std::span(equals + 1, line.end()));
    if (value.empty()) continue;
    // Repeated keys all count, in file order: "gametitle = One" and "GameTitle=Two" give "One Two
    // ".
    titles.insert(titles.end(), value.begin(), value.end());
    titles.push_back(' ');
  }
  return titles;
}

std::vector<std::string> detect_database_encoding(const Database& database, std::span<const std::uint8_t> extra_a,
                                                  std::span<const std::uint8_t> extra_b) {
  // With ASCII menu terms but at least 4 high bytes in extra_a, that extra decides alone, so the
  // database's other texts cannot sway the ranking. extra_b is ignored on this path.
  if (count_high_bytes(database_text_sample_short(database)) == 0 &&
      count_high_bytes(extra_a) >= kEnoughExtraHighBytes) {
    return guess_encodings(extra_a);
  }
  Bytes sample = database_text_sample(database);
  // A sample with 23 high bytes gets both extras, one with 24 is ranked as it is. No separator is
  // added here: the sample, unless empty, already ends in a space, while the border between
  // extra_a and extra_b is up to the caller.
  if (count_high_bytes(sample) < kSampleEnoughHighBytes) {
    sample.insert(sample.end(), extra_a.begin(), extra_a.end());
    sample.insert(sample.end(), extra_b.begin(), extra_b.end());
  }
  return guess_encodings(sample);
}

}  // namespace corvalen::lcf
