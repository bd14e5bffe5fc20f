/*
 * Turns an AudioError into display text by visiting its variant with one lambda per alternative;
 * an alternative without a lambda would not compile.
 */
#include "audio/audio_error.hpp"

namespace corvalen::audio {
namespace {

// Merges the call operators of several lambdas into the one overload set std::visit needs.
template <typename... Handlers>
struct Overloaded : Handlers... {
  using Handlers::operator()...;
};

}  // namespace

std::string AudioError::format_message() const {
  return std::visit(Overloaded{
                        [](const Vfs& e) { return fmt::format("VFS error: {}", e.error.format_message()); },
                        [](const Decode& e) { return fmt::format("audio decode error: {}", e.message); },
                        [](const Device& e) { return fmt::format("audio device error: {}", e.message); },
                    },
                    value);
}

}  // namespace corvalen::audio
