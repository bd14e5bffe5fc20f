// What a synthesiser handle holds: its font's reference, its pins on the
// font's sample store and its state.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "soundfont_engine/api.hpp"
#include "soundfont_engine/store/sample_store.hpp"
#include "soundfont_engine/synth/synth_state.hpp"

namespace corvalen::soundfont_engine {

struct SfeSynth {
  SfeFont* font = nullptr;
  std::optional<SfePinSet> pins;  // streaming fonts
  std::unique_ptr<SfeSynthState> state;
  std::int32_t rate = 0;
};

}  // namespace corvalen::soundfont_engine
