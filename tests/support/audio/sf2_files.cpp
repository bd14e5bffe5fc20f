/*
 * Wraps the engine's font and synthesiser handles in objects that release them, and turns the
 * fixture fonts into named files. A test opens a font from bytes, creates a synthesiser on its
 * handle, sends it MIDI messages and renders the result.
 */
#include "support/audio/sf2_files.hpp"

#include "soundfont_engine/font.hpp"
#include "support/audio/sf2_builder.hpp"

namespace corvalen::test {
namespace se = soundfont_engine;

// The bytes are moved into the member first, so the pointer given to the engine stays valid for
// the object's whole life.
MemoryFont::MemoryFont(std::vector<std::uint8_t> bytes, std::uint64_t budget) : bytes_(std::move(bytes)) {
  font_ = se::sfe_open_font_memory(bytes_.data(), bytes_.size(), budget, &error_);
}

MemoryFont::~MemoryFont() { se::sfe_release_font(font_); }

const se::SfeFontModel& MemoryFont::model() const { return font_->data.model(); }

se::SfeFontStats MemoryFont::stats() const {
  se::SfeFontStats stats{};
  se::sfe_get_font_stats(font_, &stats);
  return stats;
}

SynthHandle::SynthHandle(se::SfeFont* font, std::int32_t rate)
    : synth_(se::sfe_create_synth(font, rate, nullptr, 0.0f)) {}

SynthHandle::~SynthHandle() { se::sfe_destroy_synth(synth_); }

void SynthHandle::send(std::uint8_t status, std::uint8_t data1, std::uint8_t data2) const {
  // Status goes in the lowest byte: 0x90, 60, 100 packs to 0x643C90.
  se::sfe_send_short_message(synth_, status | data1 << 8 | data2 << 16);
}

std::vector<std::int16_t> SynthHandle::render(std::int32_t frames) const {
  std::vector<std::int16_t> out(static_cast<std::size_t>(frames) * 2);
  se::sfe_render_s16(synth_, out.data(), frames, 0);
  return out;
}

std::vector<NamedFixture> soundfont_fixtures() {
  return {{"plain.sf2", build_sf2(fixture_font(false))}, {"streaming.sf3", build_sf2(fixture_font(true))}};
}

}  // namespace corvalen::test
