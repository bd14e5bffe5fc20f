// The "@" comment calls: parsing and resolving, the registry and its
// dispatch, the extension functions and DynText with its codes, images
// and saved text.
#include <gtest/gtest.h>

#include <limits>
#include <map>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "interpreter/patch/dynrpg/call_parser.hpp"
#include "interpreter/patch/dynrpg/cext_plugin.hpp"
#include "interpreter/patch/dynrpg/dyntext_plugin.hpp"
#include "interpreter/patch/dynrpg/registry.hpp"
#include "interpreter/patch/patch_entry_points.hpp"
#include "interpreter/patch/patch_hosts.hpp"
#include "lcf/limits.hpp"
#include "support/base/golden.hpp"
#include "vfs/discovery/game_fs.hpp"

namespace corvalen::interpreter::testing {
namespace {

constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();

// One logged message. The level is the number the fake host assigns: 0 error, 1 warning, 2 info, 3
// debug.
struct Log {
  int level = 0;
  std::string text;
  // Lets a test compare a whole log list at once, so an unexpected extra message fails too.
  friend bool operator==(const Log&, const Log&) = default;
};

// Finds without inserting and reports a missing id as `nullopt`, which the host passes on for
// names and descriptions.
template <typename Map>
std::optional<std::string> lookup(const Map& map, std::int32_t id) {
  const auto found = map.find(id);
  if (found == map.end()) return std::nullopt;
  return found->second;
}

// In-memory host for the comment calls. Its preset values are chosen to chain: variable 3 holds 2,
// the id of the one actor, and variable 5 holds 7, whose variable holds 3.
class FakeDynRpgHost final : public DynRpgHost {
 public:
  bool is_dynrpg_enabled() override { return dynrpg; }
  bool is_cext_enabled() override { return cext; }
  bool is_maniac_enabled() override { return maniac; }
  // Reading inserts a 0 entry for an unknown id, so a later `contains` check also notices reads.
  std::int32_t variable(std::int32_t id) override { return variables[id]; }
  void set_variable(std::int32_t id, std::int32_t value) override { variables[id] = value; }
  std::optional<std::string> actor_name(std::int32_t id) override { return lookup(actors, id); }
  // A missing string variable is an empty text, unlike a missing name, which is reported as
  // absent.
  std::string string_var(std::int32_t id) override { return lookup(strings, id).value_or(""); }
  std::optional<std::string> item_name(std::int32_t id) override { return lookup(items, id); }
  std::optional<std::string> item_description(std::int32_t id) override { return lookup(items, -id); }
  std::optional<std::string> skill_name(std::int32_t id) override { return lookup(skills, id); }
  std::optional<std::string> skill_description(std::int32_t id) override { return lookup(skills, -id); }
  const vfs::GameFileSystem& filesystem() override { return fs; }
  void log_debug(std::string_view text) override { logs.push_back({3, std::string(text)}); }
  void log_info(std::string_view text) override { logs.push_back({2, std::string(text)}); }
  void log_warn(std::string_view text) override { logs.push_back({1, std::string(text)}); }
  void log_error(std::string_view text) override { logs.push_back({0, std::string(text)}); }

  bool dynrpg = true;
  bool cext = false;
  bool maniac = false;
  std::map<std::int32_t, std::int32_t> variables{{3, 2}, {5, 7}, {7, 3}};
  std::map<std::int32_t, std::string> actors{{2, "Brina"}};
  std::map<std::int32_t, std::string> strings{{5, "text five"}};
  // Descriptions under the negated id.
  std::map<std::int32_t, std::string> items{{1, "Potion"}, {-1, "Heals"}};
  std::map<std::int32_t, std::string> skills{{2, "Heal"}, {-2, "Restores HP"}};
  vfs::GameFileSystem fs;
  std::vector<Log> logs;
};

// --- Parsing -----------------------------------------------------------------

struct ParseCase {
  std::string text;
  // Left empty when the text is expected not to give a call.
  DynRpgCall call;
  // Turns on resolving `T` arguments to string variables; without it `T5` is plain text and
  // becomes `t5`.
  bool maniac = false;
};

TEST(DynRpgParsing, CommentsBecomeCallsWithResolvedArguments) {
  using Args = std::vector<std::string>;
  // Unquoted arguments lose their spaces and plain words turn lower case, while quoted ones keep
  // both, with `""` standing for one quote. After a closing quote only blanks and a comma may
  // follow, or the whole call is dropped; an unclosed quote runs to the end. A comma opens an
  // argument even with nothing behind it, so `@f,` has two empty ones and `@f` with blanks has
  // none. `VV5` reads variable 5, gets 7, then reads variable 7 and yields `3`.
  const std::vector<ParseCase> cases = {
      {"@Write_Text a", {"write_text", Args{"a"}}},
      {"@f \"A, b\"\"c  \"", {"f", Args{"A, b\"c  "}}},
      {"@f \"a\"x", {}},
      {"@f \"a\"\"", {"f", Args{"a\""}}},
      {"@f \"a\" , 1", {"f", Args{"a", "1"}}},
      {"@f \"a\" \"b\"", {}},
      {"@f \"open, x", {"f", Args{"open, x"}}},
      {"@f 1 2", {"f", Args{"12"}}},
      {"@f a\"b c\"d", {"f", Args{"a\"bc\"d"}}},
      {"@f 1,,2", {"f", Args{"1", "", "2"}}},
      {"@f 1,", {"f", Args{"1", ""}}},
      {"@f,", {"f", Args{"", ""}}},
      {"@f,1", {"f", Args{"", "1"}}},
      {"@f   ", {"f", Args{}}},
      {"@F\"x", {"f\"x", Args{}}},
      {"@", {}},
      {"@,", {}},
      {"@ f", {}},
      {"f", {}},
      {"@f Hello, 7B, \t1", {"f", Args{"hello", "7B", "\t1"}}},
      {"@f T5", {"f", Args{"t5"}}},
      {"@f T5", {"f", Args{"text five"}}, true},
      {"@f TV9, T", {"f", Args{"", ""}}, true},
      {"@f N0, N2, NV3", {"f", Args{"", "Brina", "Brina"}}},
      {"@f V5, VV5, V5x, V, V99999999999", {"f", Args{"7", "3", "7", "0", "0"}}},
      {"@f VT5, NN3, v5", {"f", Args{"vt5", "nn3", "v5"}}},
  };
  for (const auto& test_case : cases) {
    SCOPED_TRACE(test_case.text);
    FakeDynRpgHost host;
    host.maniac = test_case.maniac;
    EXPECT_EQ(parse_dynrpg_comment(test_case.text, host), test_case.call);
  }
}

// Strict reading still accepts trailing text, so `+5x` is 5. It differs from the lenient form in
// giving no value when there are no leading digits, where the lenient one gives 0.
TEST(DynRpgParsing, NumbersReadStrictlyOrLeniently) {
  // There are two limits: a number outside 32 bits is clamped, but one outside 64 bits has no
  // strict value. That is why 9223372036854775807 gives the 32-bit maximum and the next number up
  // gives nothing.
  const std::vector<std::pair<std::string, std::optional<std::int32_t>>> strict = {
      {"12", 12},       {"+5x", 5},           {"-7", -7},      {"", std::nullopt}, {"abc", std::nullopt},
      {"-", std::nullopt}, {" 1", std::nullopt}, {"99999999999", kMax}, {"-99999999999", kMin},
      {"9223372036854775807", kMax}, {"9223372036854775808", std::nullopt}, {"-9223372036854775808", kMin},
  };
  for (const auto& [text, value] : strict) {
    SCOPED_TRACE(text);
    EXPECT_EQ(parse_dynrpg_int(text), value);
  }
  EXPECT_EQ(read_dynrpg_int_leniently("12abc"), 12);
  EXPECT_EQ(read_dynrpg_int_leniently("abc"), 0);
  // The lenient form clamps even beyond 64 bits.
  EXPECT_EQ(read_dynrpg_int_leniently("-999999999999999999999999"), kMin);
}

// --- The registry --------------------------------------------------------------

std::vector<std::string_view> plugin_names(const DynRpgRegistry& registry) {
  std::vector<std::string_view> names;
  for (const auto& plugin : registry.plugins) names.push_back(plugin->name());
  return names;
}

TEST(DynRpgRegistry, RegistersOnceWithTheSettingsOfTheFirstCall) {
  struct Case {
    bool dynrpg;
    bool cext;
    std::vector<std::string_view> names;
  };
  // The first setting brings in both plugins even with the second one off; the second setting
  // alone brings in just the extension functions.
  const std::vector<Case> cases = {
      {true, false, {"CExtPlugin", "DynTextPlugin"}},
      {false, true, {"CExtPlugin"}},
      {false, false, {}},
  };
  for (const auto& test_case : cases) {
    FakeDynRpgHost host;
    host.dynrpg = test_case.dynrpg;
    host.cext = test_case.cext;
    DynRpgRegistry registry;
    // The function name matches no plugin, so the call serves only to trigger registration. It
    // still returns true.
    EXPECT_TRUE(run_dynrpg_comment(registry, "@nothing", host));
    // Set even when no plugin was added, so an empty plugin list does not cause another
    // registration attempt.
    EXPECT_TRUE(registry.registered);
    EXPECT_EQ(plugin_names(registry), test_case.names);
    // Both settings are flipped to ask for a different set of plugins, and the second call must
    // leave the list as it was.
    host.dynrpg = !host.dynrpg;
    host.cext = !host.cext;
    run_dynrpg_comment(registry, "@nothing", host);
    EXPECT_EQ(plugin_names(registry), test_case.names);
  }
}

TEST(DynRpgRegistry, DispatchCallAndUnsupportedFunctions) {
  FakeDynRpgHost host;
  DynRpgRegistry registry;
  // Five comments but only four warnings below: the last one fails to parse and is dropped without
  // a message. An unknown function is reported by its lower-case name, also when it was reached
  // through `@call`.
  for (const char* text : {"@call", "@call \"\"", "@call Foo, 1", "@nope 1", "@f \"a\"x"}) {
    EXPECT_TRUE(run_dynrpg_comment(registry, text, host)) << text;
  }
  // `@call` takes the function name from its first argument and hands on the rest, so this acts as
  // `@cext_add 9, 2`.
  EXPECT_TRUE(run_dynrpg_comment(registry, "@call cext_add, 9, 2", host));
  EXPECT_EQ(host.variables[9], 2);
  EXPECT_EQ(host.logs, (std::vector<Log>{{1, "call: Empty RPGSS function name"},
                                         {1, "call: Empty RPGSS function name"},
                                         {1, "Unsupported DynRPG function: foo"},
                                         {1, "Unsupported DynRPG function: nope"}}));
}

// --- The extension functions ------------------------------------------------

TEST(CExtPlugin, OutputLogsAtTheNamedLevel) {
  struct Case {
    std::string text;
    std::vector<Log> logs;
  };
  // `$1` is the first argument after the text, and a number without an argument becomes empty.
  // `$$` gives one dollar sign, and a `$` before anything else, or at the end, stays as written. A
  // level name that is not known logs nothing at all, whereas too few arguments give a warning.
  const std::vector<Case> cases = {
      {"@cext_output INFO, \"hi $1 $$ $x $\", 5", {{2, "hi 5 $ $x $"}}},
      {"@loamkin_output warning, \"w\"", {{1, "w"}}},
      {"@cext_output Debug, d", {{3, "d"}}},
      {"@cext_output error, \"e $2\", 1, 2", {{0, "e 2"}}},
      {"@cext_output notice, x", {}},
      {"@cext_output info, \"$9\", 1", {{2, ""}}},
      {"@cext_output info", {{1, "output: Got 1 args (needs 2 or more)"}}},
  };
  for (const auto& test_case : cases) {
    SCOPED_TRACE(test_case.text);
    FakeDynRpgHost host;
    DynRpgRegistry registry;
    EXPECT_TRUE(run_dynrpg_comment(registry, test_case.text, host));
    EXPECT_EQ(host.logs, test_case.logs);
  }
}

TEST(CExtPlugin, AddSumsIntoAVariable) {
  FakeDynRpgHost host;
  DynRpgRegistry registry;
  // The first argument is the target variable and its old value is not added: variable 5 starts at
  // 7, yet ends as the sum of the arguments alone.
  for (const char* text : {"@cext_add 5, 2147483647, 1", "@loamkin_add 6, 1, 2, -3, 10", "@cext_add 8, 1, x",
                           "@cext_add 8"}) {
    run_dynrpg_comment(registry, text, host);
  }
  // 2147483647 + 1 wraps around to the minimum; it is not clamped as additions in the `$` scripts
  // are.
  EXPECT_EQ(host.variables[5], kMin);
  EXPECT_EQ(host.variables[6], 10);
  // Uses `contains` because `operator[]` would insert the entry. One bad number cancels the whole
  // call, without a message, before the target is touched.
  EXPECT_FALSE(host.variables.contains(8));
  EXPECT_EQ(host.logs, (std::vector<Log>{{1, "cext_add: Got 1 args (needs 2 or more)"}}));
  CExtPlugin plugin;
  EXPECT_EQ(plugin.save_state(), (std::vector<std::uint8_t>{0, 0, 3, 0x21}));
}

// --- DynText ----------------------------------------------------------------------

struct DynTextFixture {
  FakeDynRpgHost host;
  DynRpgRegistry registry;

  void run(std::string_view text) { EXPECT_TRUE(run_dynrpg_comment(registry, text, host)) << text; }
  // Valid only after a first `run`, which fills the registry; before that `at` throws. The cast
  // relies on the text plugin being registered second, after the extension functions.
  DynTextPlugin& plugin() { return static_cast<DynTextPlugin&>(*registry.plugins.at(1)); }
  const DynTextEntry& entry(const std::string& id) { return plugin().entries().at(id); }
};

TEST(DynText, WriteTextStoresItsArguments) {
  DynTextFixture f;
  f.run("@write_text a, 1, 2, Hello");
  f.run("@write_text b, -3, 4, \"Hello\", fixed, 5, 6");
  // `x` is not a number, so the call is ignored and the existing entry keeps its values. The same
  // happens in the next call, where the bad last number keeps `c` from being created.
  f.run("@write_text a, x, 9, \"ignored\"");
  f.run("@write_text c, 1, 2, \"ignored\", no, 5, y");
  f.run("@write_text d, 1, 2");
  EXPECT_EQ(f.entry("a").lines, std::vector<std::string>{"hello"});
  EXPECT_EQ(f.entry("a").x, 1);
  // The value an entry gets when the argument is left out.
  EXPECT_EQ(f.entry("a").extra_b, 1);
  EXPECT_FALSE(f.entry("a").fixed);
  const DynTextEntry& b = f.entry("b");
  EXPECT_EQ(b.lines, std::vector<std::string>{"Hello"});
  EXPECT_EQ(std::tie(b.x, b.y, b.fixed, b.extra_a, b.extra_b), std::make_tuple(-3, 4, true, 5, 6));
  EXPECT_NE(b.image, nullptr);
  // Only `a` and `b` exist. Of the three rejected calls, just the one with too few arguments
  // leaves a warning.
  EXPECT_EQ(f.plugin().entries().size(), 2u);
  EXPECT_EQ(f.host.logs, (std::vector<Log>{{1, "write_text: Not enough args"}}));
}

TEST(DynText, TheOtherFunctionsChangeOneEntry) {
  DynTextFixture f;
  f.run("@write_text a, 1, 2, \"one\", fixed, 5");
  // `end` as the third argument keeps the current `extra_a` of 5. Other text is read as a number,
  // so `zz` in the next call sets it to 0.
  f.run("@change_text a, \"two\", end");
  EXPECT_EQ(f.entry("a").extra_a, 5);
  f.run("@change_text a, \"three\", zz");
  EXPECT_EQ(f.entry("a").extra_a, 0);
  EXPECT_EQ(f.entry("a").lines, std::vector<std::string>{"three"});
  f.run("@append_text a, \"+\"");
  f.run("@change_position a, 7, 8");
  // Both coordinates must be numbers: with a bad x the good y is not applied either.
  f.run("@change_position a, x, 9");
  EXPECT_EQ(f.entry("a").lines, std::vector<std::string>{"three+"});
  EXPECT_EQ(std::pair(f.entry("a").x, f.entry("a").y), std::pair(7, 8));
  // Empties the entry and drops its image but keeps the id and position, so the later
  // `@append_line` shows its text at (7, 8) again.
  f.run("@remove_text a");
  EXPECT_TRUE(f.entry("a").lines.empty());
  EXPECT_EQ(f.entry("a").image, nullptr);
  f.run("@append_line a, \"back\"");
  EXPECT_EQ(f.entry("a").lines, std::vector<std::string>{"back"});
  EXPECT_EQ(std::pair(f.entry("a").x, f.entry("a").y), std::pair(7, 8));
  EXPECT_NE(f.entry("a").image, nullptr);
  // Appending needs an existing entry. Neither this call nor the one with too few arguments
  // creates one or logs anything.
  f.run("@append_line missing, \"x\"");
  f.run("@append_line a");
  EXPECT_EQ(f.plugin().entries().size(), 1u);
  f.run("@remove_all");
  EXPECT_TRUE(f.plugin().entries().empty());
  EXPECT_TRUE(f.host.logs.empty());
}

TEST(DynText, CodesAreExpandedAtRenderingAndStored) {
  DynTextFixture f;
  f.host.variables[3] = 9;
  f.run("@write_text b, 0, 0, \"\\V[3]!\"");
  // Changed after the text was written to show that the stored line holds the expanded 9 and not
  // the code.
  f.host.variables[3] = 10;
  EXPECT_EQ(f.entry("b").lines, std::vector<std::string>{"9!"});
  // Lower-case `\i` and `\t` give the name, their upper-case forms the description. `\X` inserts
  // the text of another entry, or nothing if the id is unknown.
  f.run("@write_text c, 0, 0, \"\\X[b] \\x[none]\\N[2] \\i[1]/\\I[1] \\t[2]/\\T[2] \\v[3]\"");
  EXPECT_EQ(f.entry("c").lines, std::vector<std::string>{"9! Brina Potion/Heals Heal/Restores HP 10"});
  // Unknown codes and codes without a complete bracket stay in the text as typed.
  f.run("@write_text d, 0, 0, \"\\q[1] \\V[3 \\V \\V[\"");
  EXPECT_EQ(f.entry("d").lines, std::vector<std::string>{"\\q[1] \\V[3 \\V \\V["});
  // The id is expanded too; an entry's own "\X" code finds nothing while
  // it changes.
  f.run("@write_text \"e\\V[3]\", 0, 0, \"x\"");
  // The entry must be addressed as `e10`, its id after expansion.
  f.run("@change_text e10, \"[\\X[e10]]\", end");
  EXPECT_EQ(f.entry("e10").lines, std::vector<std::string>{"[]"});
}

TEST(DynText, TheSavedTextRoundTrips) {
  DynTextFixture f;
  f.run("@write_text a, 1, 2, \"p,q\", fixed, 3, 4");
  f.run("@append_line a, \"r\"");
  f.run("@write_text \"x,y\", 0, 0, \"comma id\"");
  f.run("@write_text b, -5, 0, \"\"");
  const auto saved = f.plugin().save_state();
  // Eight comma-separated fields per entry, starting with x, y and text and ending with the id.
  // Lines are joined by line feeds, and a comma within the text is stored as the byte 1 so that it
  // does not split the field. The entry whose id contains a comma is left out.
  EXPECT_EQ(std::string(saved.begin(), saved.end()), "1,2,p\x01q\nr,3,255,1,4,a,-5,0,,0,255,0,1,b");

  FakeDynRpgHost host;
  DynTextPlugin loaded;
  loaded.load_state(saved, host);
  ASSERT_EQ(loaded.entries().size(), 2u);
  const DynTextEntry& a = loaded.entries().at("a");
  EXPECT_EQ(a.lines, (std::vector<std::string>{"p,q", "r"}));
  EXPECT_EQ(std::tie(a.x, a.y, a.fixed, a.extra_a, a.extra_b), std::make_tuple(1, 2, true, 3, 4));
  // Loading restores the data but draws nothing, so the image is absent right after it.
  EXPECT_EQ(a.image, nullptr);
  EXPECT_TRUE(loaded.entries().at("b").lines.empty());

  DynTextPlugin empty;
  EXPECT_TRUE(empty.save_state().empty());
  empty.load_state({}, host);
  EXPECT_TRUE(empty.entries().empty());
  // An incomplete last group is dropped; a complete one replaces its id.
  const std::string partial = "7,8,new,0,255,0,1,a,5,6,x";
  loaded.load_state({reinterpret_cast<const std::uint8_t*>(partial.data()), partial.size()}, host);
  EXPECT_EQ(loaded.entries().size(), 2u);
  EXPECT_EQ(loaded.entries().at("a").lines, std::vector<std::string>{"new"});
  EXPECT_TRUE(host.logs.empty());
}

TEST(DynText, EntriesAndLinesPastTheCapAreIgnoredWithOneWarning) {
  std::string text;
  // The loop runs one past the cap, so the last id is the one that must be refused.
  for (std::size_t i = 0; i <= limits::kMaxDynTextEntries; ++i) text += "0,0,x,0,255,0,1,id" + std::to_string(i) + ",";
  // Repeats an id already held while the store is full: replacing is still allowed. As many line
  // feeds as the cap make one line more than the cap, and that line is cut.
  text += "0,0," + std::string(limits::kMaxDynTextEntries, '\n') + ",0,255,0,1,id0";
  FakeDynRpgHost host;
  DynTextPlugin plugin;
  plugin.load_state({reinterpret_cast<const std::uint8_t*>(text.data()), text.size()}, host);
  EXPECT_EQ(plugin.entries().size(), limits::kMaxDynTextEntries);
  EXPECT_FALSE(plugin.entries().contains("id" + std::to_string(limits::kMaxDynTextEntries)));
  EXPECT_EQ(plugin.entries().at("id0").lines.size(), limits::kMaxDynTextEntries);
  // Both the entry cap and the line cap were hit in this load, yet only one message is logged.
  ASSERT_EQ(host.logs.size(), 1u);
  EXPECT_EQ(host.logs[0].level, 1);
}

TEST(DynText, TwoLinesRenderWithAnExFontGlyphAndALineFeed) {
  DynTextFixture f;
  f.run("@write_text g, 0, 0, \"DynText $A\"");
  // The quoted argument carries a real line feed inside a single stored line, a different case
  // from the break between two lines.
  f.run("@append_line g, \"line\nfeed\"");
  const auto& image = f.entry("g").image;
  ASSERT_NE(image, nullptr);
  EXPECT_TRUE(test::matches_golden_image("interpreter", "DynTextTwoLines", image->width(), image->height(),
                                         image->pixels()));
}

}  // namespace
}  // namespace corvalen::interpreter::testing
