// Configuration parameters: one record per user or game setting, carrying
// what a settings screen shows (text and help), where the setting lives in
// an INI file (section and key), its value and two guard flags. Every
// writer (INI loading, the command line, the setters) obeys one rule: a
// parameter accepts a new value only while it is enabled and not locked;
// otherwise the new value is dropped and the old one stays.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "lcf/text/ini.hpp"

namespace corvalen::runtime {

// The fields that every kind shares. A parameter that no file sets has an
// empty section and key.
struct ConfigParam {
  std::string text;
  std::string help;
  std::string section;
  std::string key;
  bool enabled = true;
  bool locked = false;

  bool accepts_values() const { return enabled && !locked; }
};

// Each kind's `set` stores the value when the parameter accepts values (and
// the value is valid for the kind) and reports whether it did. Each kind's
// `load_ini` looks up the parameter's section and key in the document
// (ASCII case ignored): when the key is absent nothing changes and the
// result is false; when it is present the result is true and the value is
// read by kind and passed to `set`. `load_ini_key` does the same with
// another key of the parameter's section.

class BoolParam : public ConfigParam {
 public:
  bool value = false;

  BoolParam(std::string text, std::string help, std::string section, std::string key, bool default_value);
  bool set(bool new_value);
  // Any text other than the recognised words, the empty text included,
  // reads as false.
  bool load_ini(const lcf::IniDocument& ini) { return load_ini_key(ini, key); }
  bool load_ini_key(const lcf::IniDocument& ini, std::string_view ini_key);
};

class IntParam : public ConfigParam {
 public:
  std::int32_t value = 0;

  IntParam(std::string text, std::string help, std::string section, std::string key, std::int32_t default_value);
  bool set(std::int32_t new_value);
  // The leading number of the text, cut to its low 32 bits; text that does
  // not start with a number reads as 0.
  bool load_ini(const lcf::IniDocument& ini) { return load_ini_key(ini, key); }
  bool load_ini_key(const lcf::IniDocument& ini, std::string_view ini_key);
};

class RangeParam : public ConfigParam {
 public:
  std::int32_t value = 0;
  std::int32_t min = 0;
  std::int32_t max = 0;

  // The default is clamped into [min, max]: raised to min, then lowered to
  // max.
  RangeParam(std::string text, std::string help, std::string section, std::string key, std::int32_t default_value,
             std::int32_t min, std::int32_t max);
  // A value outside [min, max] is refused, not clamped.
  bool set(std::int32_t new_value);
  // Reads like IntParam, then sets.
  bool load_ini(const lcf::IniDocument& ini) { return load_ini_key(ini, key); }
  bool load_ini_key(const lcf::IniDocument& ini, std::string_view ini_key);
};

class StringParam : public ConfigParam {
 public:
  std::string value;

  StringParam(std::string text, std::string help, std::string section, std::string key, std::string default_value);
  bool set(std::string new_value);
  // The value text as the INI parser kept it, also when it is empty.
  bool load_ini(const lcf::IniDocument& ini) { return load_ini_key(ini, key); }
  bool load_ini_key(const lcf::IniDocument& ini, std::string_view ini_key);
};

// A choice among exactly three options. The option texts are constants of
// the program and are not copied.
class EnumParam : public ConfigParam {
 public:
  using Texts = std::array<std::string_view, 3>;

  Texts choice_names;   // shown to the user
  Texts choice_values;  // written in INI files ("none", "custom", "all")
  Texts choice_helps;
  std::array<bool, 3> choice_enabled = {true, true, true};
  std::uint8_t value = 0;  // index of the current choice

  EnumParam(std::string text, std::string help, std::string section, std::string key, Texts choice_names,
            Texts choice_values, Texts choice_helps, std::uint8_t default_index);
  // Refuses an index above 2 and a choice that is not enabled.
  bool set(std::uint8_t index);
  // Sets the first choice whose value equals the text byte for byte; a
  // text that equals none changes nothing.
  bool set_by_value(std::string_view text);
  // The text is compared byte for byte with the choice values in order;
  // the first equal one is set. A text that equals none changes nothing.
  bool load_ini(const lcf::IniDocument& ini) { return load_ini_key(ini, key); }
  bool load_ini_key(const lcf::IniDocument& ini, std::string_view ini_key);
};

}  // namespace corvalen::runtime
