// JSON documents kept as text in string variables, and the paths that read
// and change them (CExt_ProcessJson).
//
// Paths: "/" alone is the whole document; any other path is a JSON Pointer
// whose segments, after the first "/", name object members by key or array
// elements by index ("~1" stands for "/", "~0" for "~"). A lookup takes an
// index only in its plain decimal form ("0", "12"; not "01", "+1", "-");
// a set also takes "+1" and "01", and "-" to append.
//
// Texts handed to the game: a string value gives its characters without
// quotes or escapes, any other value its compact JSON text (no white space,
// object members ordered by key, byte by byte). A text read as a value is
// parsed as JSON, and when it is not valid JSON it becomes a string holding
// the text unchanged ("12" the number 12, "hello" the string hello).
//
// Documents never nest deeper than limits::kMaxJsonDepth: a deeper text is
// invalid JSON, and a change that would nest deeper is refused. Nothing
// here fails outward: a path that finds nothing gives none, 0, an empty
// list or empty text. The JSON library stays inside json_ops.cpp.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace corvalen::interpreter {

class RuntimeBridge;

class JsonDocument {
 public:
  // None for a text that is not valid JSON (RFC 8259) or nests deeper than
  // the cap.
  static std::optional<JsonDocument> parse(std::string_view text);

  JsonDocument(JsonDocument&&) noexcept;
  JsonDocument& operator=(JsonDocument&&) noexcept;
  ~JsonDocument();

  // The compact JSON text.
  std::string to_string() const;

  // The parsed value, whose type only json_ops.cpp knows.
  struct Value;
  explicit JsonDocument(std::unique_ptr<Value> value);
  Value& value() { return *value_; }
  const Value& value() const { return *value_; }

 private:
  std::unique_ptr<Value> value_;
};

// The unescaped segments of a path that begins with "/"; "/" itself gives
// none, "/a/" gives "a" and "".
std::vector<std::string> split_json_pointer(std::string_view path);

// The text of the value at the path.
std::optional<std::string> json_get_at(const JsonDocument& document, std::string_view path);
// Sets the value read from `value_text` at the path, creating the levels
// that are missing, and returns the compact text of the whole document.
// A last segment an array cannot take ("x" on an array), an index more
// than limits::kMaxJsonIndexGap past an array's end, or a result nested
// deeper than the cap drops the value and leaves the document unchanged.
std::string json_set_at(JsonDocument& document, std::string_view path, std::string_view value_text);
// Elements of an array or members of an object; 0 for anything else.
std::size_t json_length_at(const JsonDocument& document, std::string_view path);
// An object's keys in order, or an array's indices "0", "1", ...
std::vector<std::string> json_keys_at(const JsonDocument& document, std::string_view path);
// "null", "boolean", "number", "string", "array" or "object"; empty when
// the path finds nothing.
std::string_view json_type_at(const JsonDocument& document, std::string_view path);
// Removes the value at the path ("/": empties an array or object, any
// other document becomes null) and returns the document's compact text;
// none when the path finds nothing.
std::optional<std::string> json_remove_at(JsonDocument& document, std::string_view path);
// Appends the value read from `value_text` to the array at the path and
// returns the document's compact text; none when the path names no array
// or the result would nest deeper than the cap.
std::optional<std::string> json_push_at(JsonDocument& document, std::string_view path, std::string_view value_text);

struct JsonExtract {
  std::string document;
  std::string element;
};
// Removes the last element of the non-empty array at the path: the
// document's compact text and the removed element's text.
std::optional<JsonExtract> json_extract_at(JsonDocument& document, std::string_view path);

// Two spaces of indentation per level, one element or member per line,
// "[]" and "{}" for empty containers.
std::string json_to_pretty_string(const JsonDocument& document);

// A game slot that JSON values are read from and written to.
namespace slot_kind {
inline constexpr std::int32_t kSwitch = 0;
inline constexpr std::int32_t kVariable = 1;
inline constexpr std::int32_t kStringVariable = 2;
}  // namespace slot_kind

struct JsonSlot {
  std::int32_t kind = 0;
  std::int32_t id = 0;
};

// A switch as "1" or "0", a variable in decimal, a string variable's text;
// empty text for any other kind.
std::string read_typed_value(RuntimeBridge& bridge, JsonSlot slot);
// A switch is set ON when the text's leading number (white space skipped,
// one sign, then decimal digits) is not 0; a variable gets that number
// clamped to 32 bits (0 without digits); a string variable the text
// itself. Any other kind ignores the write.
void write_typed_value(RuntimeBridge& bridge, JsonSlot slot, std::string_view text);

// One CExt_ProcessJson after its operands are resolved and its gates
// passed (a path that begins with "/", a string-variable slot only with
// Maniac).
struct JsonCommand {
  // 0 get, 1 set, 2 length, 3 keys, 4 type, 5 remove, 6 append, 7 pop,
  // 8 exists; any other number only pretty-prints.
  std::int32_t operation = 0;
  std::string document;
  // The string variable the document came from; none for a document given
  // in the command, which is never written back.
  std::optional<std::int32_t> source;
  std::string path;
  // The source of set and append, the target of the others.
  JsonSlot slot;
  // Afterwards a string-variable slot holding valid JSON is indented.
  bool pretty = false;
  // The key list of operation 3 is wrapped as { "keys": [...] }.
  bool keys_object = false;
};

// Does nothing when the document is not valid JSON.
void process_json(RuntimeBridge& bridge, const JsonCommand& command);

}  // namespace corvalen::interpreter
