// The interface of a built-in DynRPG plug-in: it takes the "@" calls whose
// function names are its own, and can hand its state over as bytes and
// take it back.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace corvalen::interpreter {

class DynRpgHost;

class DynRpgPlugin {
 public:
  virtual ~DynRpgPlugin() = default;
  virtual std::string_view name() const = 0;
  // True when the function is one of this plug-in's, whether or not the
  // call did anything; `repeat` (false on entry) asks for the command to
  // run again next frame.
  virtual bool invoke(std::string_view function, std::span<const std::string> args, bool& repeat,
                      DynRpgHost& host) = 0;
  // Nothing calls it; the built-in plug-ins leave it empty.
  virtual void hook() {}
  // Warnings (what did not fit) go to the host.
  virtual void load_state(std::span<const std::uint8_t> bytes, DynRpgHost& host) = 0;
  virtual std::vector<std::uint8_t> save_state() const = 0;
};

}  // namespace corvalen::interpreter
