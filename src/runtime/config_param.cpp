/*
 * Implements the setters and INI loading of the parameter kinds. A load runs from load_ini_key
 * through load_present, which checks that the key is there, reads it as the kind's type and hands
 * the result to that kind's set. EnumParam goes its own way, since its text must first become an
 * index. The setters add the kind's validity test and end in store, which consults the enabled and
 * locked flags. Constructors write the default directly, past those flags.
 */
#include "runtime/config_param.hpp"

#include <algorithm>
#include <utility>

namespace corvalen::runtime {
namespace {

bool read_bool(const lcf::IniDocument& ini, std::string_view section, std::string_view key) {
  return ini.get_bool(section, key, false);
}

// The leading number of the text, 0 when there is none, cut to its low 32
// bits.
std::int32_t read_int(const lcf::IniDocument& ini, std::string_view section, std::string_view key) {
  // The cut wraps instead of saturating: 4294967301 is 2^32 + 5 and reads as 5. RangeParam tests
  // the number after this cut, so a range of 0 to 10 accepts that text as 5.
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(ini.get_int(section, key, 0)));
}

std::string read_text(const lcf::IniDocument& ini, std::string_view section, std::string_view key) {
  return ini.get_str(section, key, "");
}

// Stores `new_value` when the parameter accepts values.
template <typename T>
bool store(const ConfigParam& param, T& value, T new_value) {
  if (!param.accepts_values()) return false;
  value = std::move(new_value);
  return true;
}

// When the key is present in the parameter's section, hands the value that
// `read` takes from the document to the parameter's setter.
template <typename Param, typename Value>
bool load_present(Param& param, const lcf::IniDocument& ini, std::string_view key,
                  Value (*read)(const lcf::IniDocument&, std::string_view, std::string_view)) {
  if (!ini.has_key(param.section, key)) return false;
  // The setter's answer is dropped: a locked parameter keeps its old value and the result is still
  // true.
  param.set(read(ini, param.section, key));
  return true;
}

}  // namespace

BoolParam::BoolParam(std::string text, std::string help, std::string section, std::string key, bool default_value)
    : ConfigParam{std::move(text), std::move(help), std::move(section), std::move(key)}, value(default_value) {}

bool BoolParam::set(bool new_value) { return store(*this, value, new_value); }

bool BoolParam::load_ini_key(const lcf::IniDocument& ini, std::string_view ini_key) {
  return load_present(*this, ini, ini_key, read_bool);
}

IntParam::IntParam(std::string text, std::string help, std::string section, std::string key, std::int32_t default_value)
    : ConfigParam{std::move(text), std::move(help), std::move(section), std::move(key)}, value(default_value) {}

bool IntParam::set(std::int32_t new_value) { return store(*this, value, new_value); }

bool IntParam::load_ini_key(const lcf::IniDocument& ini, std::string_view ini_key) {
  return load_present(*this, ini, ini_key, read_int);
}

// In the initialisers `min` and `max` are the constructor's arguments, not the members, which
// matters because `value` is declared, and so initialised, before them. A default of 12 for 0 to
// 10 gives max(12, 0) = 12, then min(12, 10) = 10.
RangeParam::RangeParam(std::string text, std::string help, std::string section, std::string key,
                       std::int32_t default_value, std::int32_t min, std::int32_t max)
    : ConfigParam{std::move(text), std::move(help), std::move(section), std::move(key)},
      value(std::min(std::max(default_value, min), max)),
      min(min),
      max(max) {}

bool RangeParam::set(std::int32_t new_value) {
  return new_value >= min && new_value <= max && store(*this, value, new_value);
}

bool RangeParam::load_ini_key(const lcf::IniDocument& ini, std::string_view ini_key) {
  return load_present(*this, ini, ini_key, read_int);
}

StringParam::StringParam(std::string text, std::string help, std::string section, std::string key,
                         std::string default_value)
    : ConfigParam{std::move(text), std::move(help), std::move(section), std::move(key)},
      value(std::move(default_value)) {}

bool StringParam::set(std::string new_value) { return store(*this, value, std::move(new_value)); }

bool StringParam::load_ini_key(const lcf::IniDocument& ini, std::string_view ini_key) {
  return load_present(*this, ini, ini_key, read_text);
}

EnumParam::EnumParam(std::string text, std::string help, std::string section, std::string key, Texts choice_names,
                     Texts choice_values, Texts choice_helps, std::uint8_t default_index)
    : ConfigParam{std::move(text), std::move(help), std::move(section), std::move(key)},
      choice_names(choice_names),
      choice_values(choice_values),
      choice_helps(choice_helps),
      value(default_index) {}

bool EnumParam::set(std::uint8_t index) {
  // The bound test comes first because it guards the array access: index 3 stops there.
  return index < choice_enabled.size() && choice_enabled[index] && store(*this, value, index);
}

bool EnumParam::load_ini_key(const lcf::IniDocument& ini, std::string_view ini_key) {
  if (!ini.has_key(section, ini_key)) return false;
  set_by_value(read_text(ini, section, ini_key));
  return true;
}

bool EnumParam::set_by_value(std::string_view text) {
  const auto found = std::ranges::find(choice_values, text);
  // Just the first match is tried: when that choice is disabled, set refuses it and no later equal
  // text is looked at.
  return found != choice_values.end() && set(static_cast<std::uint8_t>(found - choice_values.begin()));
}

}  // namespace corvalen::runtime
