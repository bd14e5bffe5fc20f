#include "interpreter/commands/extension/json_ops.hpp"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <charconv>
#include <limits>
#include <span>
#include <utility>

#include "interpreter/bridge/runtime_bridge.hpp"
#include "lcf/arith.hpp"
#include "lcf/limits.hpp"

namespace corvalen::interpreter {

// Objects are std::maps: members come out ordered by key, byte by byte.
using Json = nlohmann::json;

struct JsonDocument::Value {
  Json json;
};

namespace {

// Output never throws: bytes that are not UTF-8 (a game text taken as a
// string value) come out as U+FFFD.
std::string compact(const Json& value) { return value.dump(-1, ' ', false, Json::error_handler_t::replace); }

std::string value_text(const Json& value) {
  return value.is_string() ? value.get_ref<const std::string&>() : compact(value);
}

// The deepest nesting of arrays and objects in a text, brackets inside
// strings aside; none past the cap. For valid JSON it is the document's
// depth, found without recursing, so a hostile text of 100,000 brackets
// is refused before the parser or the output ever recurse into it.
std::optional<std::size_t> text_depth(std::string_view text) {
  std::size_t depth = 0;
  std::size_t deepest = 0;
  bool in_string = false;
  bool escaped = false;
  for (const char c : text) {
    if (in_string) {
      if (escaped) {
        escaped = false;
      } else if (c == '\\') {
        escaped = true;
      } else if (c == '"') {
        in_string = false;
      }
    } else if (c == '"') {
      in_string = true;
    } else if (c == '[' || c == '{') {
      if (++depth > limits::kMaxJsonDepth) return std::nullopt;
      deepest = std::max(deepest, depth);
    } else if ((c == ']' || c == '}') && depth > 0) {
      --depth;
    }
  }
  return deepest;
}

struct Parsed {
  Json json;
  std::size_t depth = 0;
};

std::optional<Parsed> parse_capped(std::string_view text) {
  const auto depth = text_depth(text);
  if (!depth) return std::nullopt;
  Json json = Json::parse(text, nullptr, false);
  if (json.is_discarded()) return std::nullopt;
  return Parsed{std::move(json), *depth};
}

// A value given as text: its JSON, or else the text as a string.
Parsed read_value(std::string_view text) {
  if (auto parsed = parse_capped(text)) return std::move(*parsed);
  return {Json(std::string(text)), 0};
}

std::optional<std::uint64_t> digits_value(std::string_view digits) {
  std::uint64_t value = 0;
  const char* end = digits.data() + digits.size();
  const auto [stop, error] = std::from_chars(digits.data(), end, value);
  if (digits.empty() || error != std::errc{} || stop != end) return std::nullopt;
  return value;
}

// An index as a lookup reads it: digits without a leading zero ("0" alone
// is one), within 64 bits.
std::optional<std::uint64_t> lookup_index(std::string_view segment) {
  if (segment.size() > 1 && segment.front() == '0') return std::nullopt;
  return digits_value(segment);
}

// An index as a set reads it: an optional "+", then digits (leading zeros
// allowed), within 64 bits.
std::optional<std::uint64_t> set_index(std::string_view segment) {
  if (!segment.empty() && segment.front() == '+') segment.remove_prefix(1);
  return digits_value(segment);
}

bool counts_as_index(std::string_view segment) { return segment == "-" || set_index(segment).has_value(); }

void replace_all(std::string& text, std::string_view from, std::string_view to) {
  for (auto at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
    text.replace(at, from.size(), to);
  }
}

// The value the segments lead to; null when they lead nowhere.
template <class J>
J* locate(J& root, std::span<const std::string> segments) {
  J* node = &root;
  for (const std::string& segment : segments) {
    if (node->is_object()) {
      const auto member = node->find(segment);
      if (member == node->end()) return nullptr;
      node = &*member;
    } else if (const auto index = lookup_index(segment); node->is_array() && index && *index < node->size()) {
      node = &(*node)[static_cast<std::size_t>(*index)];
    } else {
      return nullptr;
    }
  }
  return node;
}

// An empty path is the document too; one without the leading "/" finds
// nothing.
template <class J>
J* locate(J& root, std::string_view path) {
  if (path.empty()) return &root;
  if (path.front() != '/') return nullptr;
  return locate(root, std::span<const std::string>(split_json_pointer(path)));
}

// Whether a set of a value `depth` deep along the segments stays within
// the caps. Walks the document as the set will, changing nothing, so a
// refused set leaves no level behind.
bool set_within_caps(const Json& root, const std::vector<std::string>& segments, std::size_t depth) {
  if (segments.size() + depth > limits::kMaxJsonDepth) return false;
  // Null once the walk is in levels the set creates: each of those is an
  // empty array exactly when its segment counts as an index.
  const Json* node = &root;
  for (const std::string& segment : segments) {
    const auto index = set_index(segment);
    if (node == nullptr) {
      if (index && *index > limits::kMaxJsonIndexGap) return false;
    } else if (node->is_array() && index) {
      if (*index > node->size() && *index - node->size() > limits::kMaxJsonIndexGap) return false;
      const bool present = *index < node->size() && !(*node)[static_cast<std::size_t>(*index)].is_null();
      node = present ? &(*node)[static_cast<std::size_t>(*index)] : nullptr;
    } else if (node->is_object()) {
      const auto member = node->find(segment);
      node = member != node->end() ? &*member : nullptr;
    } else {
      // A value of another kind, or an array named by a key, becomes an
      // empty object.
      node = nullptr;
    }
  }
  return true;
}

// One level of a set's walk: the level the segment names, created (an
// array when the next segment counts as an index, else an object) when
// missing or null.
Json& enter(Json& node, const std::string& segment, bool next_is_index) {
  const auto fresh = [next_is_index] { return next_is_index ? Json::array() : Json::object(); };
  if (node.is_array()) {
    if (const auto index = set_index(segment)) {
      auto& array = node.get_ref<Json::array_t&>();
      const auto at = static_cast<std::size_t>(*index);
      if (at >= array.size()) array.resize(at + 1);
      if (array[at].is_null()) array[at] = fresh();
      return array[at];
    }
  }
  if (!node.is_object()) node = Json::object();
  const auto [member, added] = node.get_ref<Json::object_t&>().try_emplace(segment);
  if (added) member->second = fresh();
  return member->second;
}

void place(Json& root, const std::vector<std::string>& segments, Json value) {
  Json* node = &root;
  for (std::size_t i = 0; i + 1 < segments.size(); ++i) {
    node = &enter(*node, segments[i], counts_as_index(segments[i + 1]));
  }
  const std::string& last = segments.back();
  if (node->is_array()) {
    auto& array = node->get_ref<Json::array_t&>();
    if (last == "-") {
      array.push_back(std::move(value));
    } else if (const auto index = set_index(last)) {
      const auto at = static_cast<std::size_t>(*index);
      if (at >= array.size()) array.resize(at + 1);
      array[at] = std::move(value);
    }
    // Any other segment cannot name an element: the value is dropped.
    return;
  }
  if (!node->is_object()) node = &(*node = Json::object());
  (*node)[last] = std::move(value);
}

// 0 when nothing was found.
std::int32_t type_code(std::string_view name) {
  constexpr std::string_view kNames[] = {"object", "array", "string", "number", "boolean", "null"};
  const auto found = std::ranges::find(kNames, name);
  return found == std::end(kNames) ? 0 : static_cast<std::int32_t>(found - std::begin(kNames)) + 1;
}

// The number at the start of a text: white space skipped, one sign, then
// the longest run of decimal digits, saturating; 0 without digits.
std::int64_t leading_number(std::string_view text) {
  constexpr std::string_view kWhiteSpace = " \t\n\v\f\r";
  constexpr auto kMax = std::numeric_limits<std::int64_t>::max();
  std::size_t at = std::min(text.find_first_not_of(kWhiteSpace), text.size());
  bool negative = false;
  if (at < text.size() && (text[at] == '+' || text[at] == '-')) negative = text[at++] == '-';
  std::int64_t magnitude = 0;
  for (; at < text.size() && text[at] >= '0' && text[at] <= '9'; ++at) {
    const std::int64_t digit = text[at] - '0';
    magnitude = magnitude > (kMax - digit) / 10 ? kMax : magnitude * 10 + digit;
  }
  return negative ? -magnitude : magnitude;
}

}  // namespace

// --- Documents and paths ---------------------------------------------------

JsonDocument::JsonDocument(std::unique_ptr<Value> value) : value_(std::move(value)) {}
JsonDocument::JsonDocument(JsonDocument&&) noexcept = default;
JsonDocument& JsonDocument::operator=(JsonDocument&&) noexcept = default;
JsonDocument::~JsonDocument() = default;

std::optional<JsonDocument> JsonDocument::parse(std::string_view text) {
  auto parsed = parse_capped(text);
  if (!parsed) return std::nullopt;
  return JsonDocument(std::make_unique<Value>(Value{std::move(parsed->json)}));
}

std::string JsonDocument::to_string() const { return compact(value_->json); }

std::vector<std::string> split_json_pointer(std::string_view path) {
  std::vector<std::string> segments;
  if (path.size() < 2 || path.front() != '/') return segments;
  std::string_view rest = path.substr(1);
  for (;;) {
    const auto slash = rest.find('/');
    std::string& segment = segments.emplace_back(rest.substr(0, slash));
    if (segment.find('~') != std::string::npos) {
      replace_all(segment, "~1", "/");
      replace_all(segment, "~0", "~");
    }
    if (slash == std::string_view::npos) return segments;
    rest.remove_prefix(slash + 1);
  }
}

// --- Operations --------------------------------------------------------------

std::optional<std::string> json_get_at(const JsonDocument& document, std::string_view path) {
  const Json* found = locate(document.value().json, path);
  if (found == nullptr) return std::nullopt;
  return value_text(*found);
}

std::string json_set_at(JsonDocument& document, std::string_view path, std::string_view value_text) {
  Json& root = document.value().json;
  Parsed value = read_value(value_text);
  if (path == "/") {
    root = std::move(value.json);
  } else if (const auto segments = split_json_pointer(path);
             !segments.empty() && set_within_caps(root, segments, value.depth)) {
    place(root, segments, std::move(value.json));
  }
  return compact(root);
}

std::size_t json_length_at(const JsonDocument& document, std::string_view path) {
  const Json* found = locate(document.value().json, path);
  return found != nullptr && (found->is_array() || found->is_object()) ? found->size() : 0;
}

std::vector<std::string> json_keys_at(const JsonDocument& document, std::string_view path) {
  std::vector<std::string> keys;
  const Json* found = locate(document.value().json, path);
  if (found == nullptr) return keys;
  if (found->is_object()) {
    for (auto member = found->begin(); member != found->end(); ++member) keys.push_back(member.key());
  } else if (found->is_array()) {
    for (std::size_t i = 0; i < found->size(); ++i) keys.push_back(std::to_string(i));
  }
  return keys;
}

std::string_view json_type_at(const JsonDocument& document, std::string_view path) {
  const Json* found = locate(document.value().json, path);
  return found == nullptr ? std::string_view{} : std::string_view(found->type_name());
}

std::optional<std::string> json_remove_at(JsonDocument& document, std::string_view path) {
  Json& root = document.value().json;
  if (path == "/") {
    if (root.is_array() || root.is_object()) {
      root.clear();
    } else {
      root = nullptr;
    }
    return compact(root);
  }
  const auto segments = split_json_pointer(path);
  if (segments.empty() || locate(root, std::span<const std::string>(segments)) == nullptr) return std::nullopt;
  Json& parent = *locate(root, std::span<const std::string>(segments).first(segments.size() - 1));
  if (parent.is_array()) {
    parent.erase(static_cast<std::size_t>(*lookup_index(segments.back())));
  } else {
    parent.erase(segments.back());
  }
  return compact(root);
}

std::optional<std::string> json_push_at(JsonDocument& document, std::string_view path, std::string_view value_text) {
  Json& root = document.value().json;
  Json* array = locate(root, path);
  if (array == nullptr || !array->is_array()) return std::nullopt;
  Parsed value = read_value(value_text);
  // The array's own level is one below the segments.
  if (split_json_pointer(path).size() + 1 + value.depth > limits::kMaxJsonDepth) return std::nullopt;
  array->push_back(std::move(value.json));
  return compact(root);
}

std::optional<JsonExtract> json_extract_at(JsonDocument& document, std::string_view path) {
  Json& root = document.value().json;
  Json* array = locate(root, path);
  if (array == nullptr || !array->is_array() || array->empty()) return std::nullopt;
  auto& elements = array->get_ref<Json::array_t&>();
  std::string element = value_text(elements.back());
  elements.pop_back();
  return JsonExtract{compact(root), std::move(element)};
}

std::string json_to_pretty_string(const JsonDocument& document) {
  return document.value().json.dump(2, ' ', false, Json::error_handler_t::replace);
}

// --- Game slots --------------------------------------------------------------

std::string read_typed_value(RuntimeBridge& bridge, JsonSlot slot) {
  switch (slot.kind) {
    case slot_kind::kSwitch: return bridge.switch_value(slot.id) ? "1" : "0";
    case slot_kind::kVariable: return std::to_string(bridge.variable(slot.id));
    case slot_kind::kStringVariable: return bridge.string_var(slot.id);
    default: return {};
  }
}

void write_typed_value(RuntimeBridge& bridge, JsonSlot slot, std::string_view text) {
  switch (slot.kind) {
    case slot_kind::kSwitch: bridge.set_switch(slot.id, leading_number(text) != 0); break;
    case slot_kind::kVariable:
      bridge.set_variable(slot.id, lcf::saturating_cast<std::int32_t>(leading_number(text)));
      break;
    case slot_kind::kStringVariable: bridge.set_string_var(slot.id, std::string(text)); break;
    default: break;
  }
}

// --- The command -------------------------------------------------------------

namespace {

// Each key a JSON string, so a key holding a quote still gives valid JSON:
// ["x","y"], or { "keys": ["x","y"] }.
std::string key_list_text(const std::vector<std::string>& keys, bool as_object) {
  std::string list = compact(Json(keys));
  return as_object ? "{ \"keys\": " + list + " }" : list;
}

std::string type_text(std::string_view name, std::int32_t kind) {
  if (kind == slot_kind::kSwitch) return name.empty() || name == "null" ? "0" : "1";
  if (kind == slot_kind::kVariable) return std::to_string(type_code(name));
  return std::string(name);
}

}  // namespace

void process_json(RuntimeBridge& bridge, const JsonCommand& command) {
  auto document = JsonDocument::parse(command.document);
  if (!document) return;
  const auto write = [&](std::string_view text) { write_typed_value(bridge, command.slot, text); };
  const auto write_back = [&](std::string text) {
    if (command.source) bridge.set_string_var(*command.source, std::move(text));
  };
  const std::string_view path = command.path;
  switch (command.operation) {
    case 0:
      if (const auto text = json_get_at(*document, path)) write(*text);
      break;
    case 1:
      if (command.source) write_back(json_set_at(*document, path, read_typed_value(bridge, command.slot)));
      break;
    case 2: {
      const std::size_t count = json_length_at(*document, path);
      write(command.slot.kind == slot_kind::kSwitch ? (count != 0 ? "1" : "0") : std::to_string(count));
      break;
    }
    case 3: write(key_list_text(json_keys_at(*document, path), command.keys_object)); break;
    case 4: write(type_text(json_type_at(*document, path), command.slot.kind)); break;
    case 5:
      if (!command.source) break;
      if (auto text = json_remove_at(*document, path)) write_back(std::move(*text));
      break;
    case 6:
      if (!command.source) break;
      if (auto text = json_push_at(*document, path, read_typed_value(bridge, command.slot))) {
        write_back(std::move(*text));
      }
      break;
    case 7:
      if (auto popped = json_extract_at(*document, path)) {
        write(popped->element);
        write_back(std::move(popped->document));
      }
      break;
    // A type is found exactly when the path resolves ("/" always does).
    case 8: write(json_type_at(*document, path).empty() ? "0" : "1"); break;
    default: break;
  }
  if (command.slot.kind == slot_kind::kStringVariable && command.pretty) {
    if (const auto target = JsonDocument::parse(bridge.string_var(command.slot.id))) {
      bridge.set_string_var(command.slot.id, json_to_pretty_string(*target));
    }
  }
}

}  // namespace corvalen::interpreter
