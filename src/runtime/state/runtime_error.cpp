/*
 * Turns a RuntimeError into one line of text by picking the prefix that belongs to the alternative
 * its variant holds.
 */
#include "runtime/state/runtime_error.hpp"

#include <fmt/format.h>

namespace corvalen::runtime {
namespace {

// std::visit needs an overload for each alternative, so a type added to the variant must get one
// here too.
struct Describe {
  std::string operator()(const lcf::LcfError& error) const { return fmt::format("LCF error: {}", error); }
  std::string operator()(const vfs::VfsError& error) const { return fmt::format("VFS error: {}", error); }
  std::string operator()(const gfx::ImageError& error) const { return fmt::format("GFX error: {}", error); }
  std::string operator()(const audio::AudioError& error) const { return fmt::format("Audio error: {}", error); }
  std::string operator()(const RuntimeError::Text& text) const { return fmt::format("runtime error: {}", text.message); }
};

}  // namespace

std::string RuntimeError::format_message() const { return std::visit(Describe{}, value); }

}  // namespace corvalen::runtime
