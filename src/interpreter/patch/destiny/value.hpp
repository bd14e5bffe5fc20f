// The values of the "$" comment scripts: integers, floats, booleans and
// texts, and the conversions between them that every operator and slot
// uses. Conversions never fail: anything that does not read gives 0.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <variant>

namespace corvalen::interpreter {

class DestinyValue {
 public:
  using Payload = std::variant<std::int32_t, double, bool, std::string>;

  DestinyValue() = default;
  DestinyValue(std::int32_t value) : payload_(value) {}
  DestinyValue(double value) : payload_(value) {}
  DestinyValue(bool value) : payload_(value) {}
  DestinyValue(std::string value) : payload_(std::move(value)) {}

  bool is_int() const { return std::holds_alternative<std::int32_t>(payload_); }
  bool is_float() const { return std::holds_alternative<double>(payload_); }
  bool is_bool() const { return std::holds_alternative<bool>(payload_); }
  bool is_string() const { return std::holds_alternative<std::string>(payload_); }
  // The text of a String; empty for the other kinds.
  std::string_view string() const;
  std::string take_string() &&;
  const Payload& payload() const { return payload_; }

  // Floats truncated after clamping to the 32-bit range (NaN 0); texts
  // by their strict decimal reading.
  std::int32_t to_int() const;
  double to_number() const;
  std::string to_text() const;
  // Appends to_text without building a copy first.
  void append_text(std::string& out) const;
  bool truth() const;

  friend bool operator==(const DestinyValue&, const DestinyValue&) = default;

 private:
  Payload payload_{std::int32_t{0}};
};

// A text trimmed of white space, then an optional sign and decimal digits
// within the 32-bit range; anything else gives 0.
std::int32_t destiny_text_to_int(std::string_view text);
// A text trimmed of white space, "," read as ".", then a decimal float
// (optional sign, digits with an optional point and fraction, optional
// exponent) or "inf", "infinity", "nan" in any letter case; anything else
// gives 0.0.
double destiny_text_to_number(std::string_view text);
// The shortest fixed-point text that reads back to the same float, never
// in exponent form: "3", "0.1", "-0", "NaN", "inf", "-inf".
std::string destiny_number_text(double value);

}  // namespace corvalen::interpreter
