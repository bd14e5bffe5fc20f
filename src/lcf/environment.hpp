// The process environment, behind an interface so that code reading locale,
// home and search-path variables can be tested without the machine's own
// values. Production code passes process_environment(); tests pass a
// FixedEnvironment.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace corvalen::lcf {

class Environment {
 public:
  virtual ~Environment() = default;
  // The value of the variable, or none when it is not set.
  virtual std::optional<std::string> get(std::string_view name) const = 0;
  // The value when the variable is set and holds well-formed UTF-8; search
  // paths taken from the environment ignore variables that are not text.
  std::optional<std::string> get_text(std::string_view name) const;
};

// The real environment of the process (getenv).
const Environment& process_environment();

// A fixed set of variables; every other name is unset.
class FixedEnvironment final : public Environment {
 public:
  FixedEnvironment() = default;
  explicit FixedEnvironment(std::map<std::string, std::string, std::less<>> variables)
      : variables_(std::move(variables)) {}

  void set(std::string name, std::string value) { variables_[std::move(name)] = std::move(value); }
  std::optional<std::string> get(std::string_view name) const override;

 private:
  std::map<std::string, std::string, std::less<>> variables_;
};

}  // namespace corvalen::lcf
