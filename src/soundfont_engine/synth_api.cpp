// The synthesiser half of the engine's surface: creation on a font, MIDI
// dispatch and 16-bit rendering.
#include <algorithm>
#include <chrono>
#include <array>
#include <cmath>
#include <memory>
#include <new>

#include "lcf/soft_knee.hpp"
#include "soundfont_engine/api.hpp"
#include "soundfont_engine/font.hpp"
#include "soundfont_engine/synth_handle.hpp"

namespace corvalen::soundfont_engine {
namespace {

// Stereo frames per pass, so the block in sfe_render_s16 holds 512 floats; a request for 600
// frames runs as 512, 512 and 176 samples.
constexpr std::size_t kRenderBlock = 256;

// Does nothing for a font without a sample store, since sfe_create_synth makes a pin set only when
// there is one.
void unpin(SfeSynth& synth) {
  if (synth.pins) synth.pins->store->unpin_all(*synth.pins);
}

// A full-velocity note without attenuation plays its sample at full scale,
// and a dense song stacks many: the output keeps 6 dB of headroom.
constexpr float kOutputHeadroom = 0.5f;

// With headroom and through the soft knee, then truncated toward zero.
std::int16_t to_s16(float f) { return static_cast<std::int16_t>(lcf::synth_knee(f * kOutputHeadroom) * 32767.5f); }

// The caller checks b[0] and the closing 0xF7. b[2], the device number, is not compared, so a
// reset addressed to any device counts. The length tests come first and keep the reads inside the
// message: 6 bytes for the General MIDI form, 9 for XG, 11 for GS.
bool is_reset_sysex(const std::uint8_t* b, std::size_t n) {
  if (n >= 6 && b[1] == 0x7E && b[3] == 0x09 && b[4] >= 1 && b[4] <= 3) return true;
  constexpr std::array<std::uint8_t, 5> kXg{0x4C, 0x00, 0x00, 0x7E, 0x00};
  if (n >= 9 && b[1] == 0x43 && std::equal(kXg.begin(), kXg.end(), b + 3)) return true;
  constexpr std::array<std::uint8_t, 6> kGs{0x42, 0x12, 0x40, 0x00, 0x7F, 0x00};
  return n >= 11 && b[1] == 0x41 && std::equal(kGs.begin(), kGs.end(), b + 3);
}

}  // namespace

SfeSynth* sfe_create_synth(SfeFont* font, std::int32_t sample_rate, std::int32_t* error, float gain_db) noexcept {
  auto fail = [&](std::int32_t code) -> SfeSynth* {
    if (error != nullptr) *error = code;
    return nullptr;
  };
  if (font == nullptr || sample_rate < 8000 || sample_rate > 192000) return fail(kSfeBadArgument);
  try {
    auto synth = std::make_unique<SfeSynth>();
    SfeFontData& data = font->data;
    SfePinSet* pins = nullptr;
    // The state keeps to this address, which stays valid after synth.release() because the pin set
    // lives inside the heap-allocated SfeSynth.
    if (data.store) pins = &synth->pins.emplace(*data.store);
    synth->state = std::make_unique<SfeSynthState>(data.model(), static_cast<float>(sample_rate), gain_db, pins);
    synth->state->init_channels();
    synth->rate = sample_rate;
    synth->font = font;
    // Attaching and retaining come last, so a bad_alloc while the state is built leaves neither to
    // undo.
    if (pins != nullptr) data.store->attach(*pins);
    sfe_retain_font(font);
    if (error != nullptr) *error = kSfeOk;
    return synth.release();
  } catch (const std::bad_alloc&) {
    return fail(kSfeNoMemory);
  }
}

// The pins are dropped and detached while the pin set still exists. The font pointer is copied out
// before its handle is deleted, and the font's reference goes last because the pins refer to the
// font's store.
void sfe_destroy_synth(SfeSynth* synth) noexcept {
  if (synth == nullptr) return;
  unpin(*synth);
  if (synth->pins) synth->pins->store->detach(*synth->pins);
  SfeFont* font = synth->font;
  delete synth;
  sfe_release_font(font);
}

// Voices are silenced before the pins go, so none is left playing samples that were just unpinned.
void sfe_reset_synth(SfeSynth* synth) noexcept {
  if (synth == nullptr) return;
  synth->state->silence_all();
  unpin(*synth);
  synth->state->reset_channels();
}

void sfe_unpin_samples(SfeSynth* synth) noexcept {
  if (synth != nullptr) unpin(*synth);
}

// Answers -1 for a message it cannot take, 0 for one it ignores and 1 for one it acted on. There
// is no running status: the first byte must be a status byte.
std::int32_t sfe_send_midi_bytes(SfeSynth* synth, const std::uint8_t* bytes, std::size_t length) noexcept {
  if (synth == nullptr || bytes == nullptr || length == 0 || bytes[0] < 0x80) return -1;
  const std::uint8_t status = bytes[0];
  if (status < 0xF0) {
    // 0xC0 and 0xD0 carry one data byte and share their top three bits: 0xD5 & 0xE0 gives 0xC0, so
    // 2 bytes are enough. Other channel messages need 3.
    const std::size_t needed = (status & 0xE0) == 0xC0 ? 2 : 3;
    if (length < needed) return -1;
  }
  SfeSynthState& state = *synth->state;
  const auto channel = static_cast<std::uint8_t>(status & 0x0F);
  const auto d1 = static_cast<std::uint8_t>(length > 1 ? bytes[1] & 0x7F : 0);
  const auto d2 = static_cast<std::uint8_t>(length > 2 ? bytes[2] & 0x7F : 0);
  switch (status & 0xF0) {
    case 0x80:
      state.note_off(channel, d1);
      return 1;
    case 0x90:
      // MIDI defines a note-on with velocity 0 as a note-off.
      if (d2 == 0) {
        state.note_off(channel, d1);
      } else {
        state.note_on(channel, d1, d2);
      }
      return 1;
    case 0xA0:
    case 0xD0:
      return 0;
    case 0xB0:
      state.control_change(channel, d1, d2);
      return 1;
    case 0xC0:
      state.program_change(channel, d1);
      return 1;
    case 0xE0:
      // Low seven bits first: data bytes 0x00 0x40 give 64 * 128 + 0 = 8192, the wheel's centre,
      // and the largest value is 16383.
      state.pitch_wheel(channel, static_cast<std::uint16_t>(d2 * 128 + d1));
      return 1;
    default:
      break;
  }
  if (status == 0xFF) {
    sfe_reset_synth(synth);
    return 1;
  }
  if (status == 0xF0 && length >= 6 && bytes[length - 1] == 0xF7 && is_reset_sysex(bytes, length)) {
    sfe_reset_synth(synth);
    return 1;
  }
  return 0;
}

// The status sits in the lowest byte: 0x007F3C90 unpacks to 90 3C 7F, a note-on for key 60 at
// velocity 127 on channel 0. The top byte is ignored.
std::int32_t sfe_send_short_message(SfeSynth* synth, std::uint32_t packed) noexcept {
  const std::array<std::uint8_t, 3> bytes{static_cast<std::uint8_t>(packed), static_cast<std::uint8_t>(packed >> 8),
                                          static_cast<std::uint8_t>(packed >> 16)};
  return sfe_send_midi_bytes(synth, bytes.data(), (bytes[0] & 0xE0) == 0xC0 ? 2 : 3);
}

std::uint32_t sfe_prefetch(SfeSynth* synth, const std::uint32_t* events, std::size_t count) noexcept {
  if (synth == nullptr || events == nullptr || !synth->pins) return 0;
  try {
    return synth->state->prefetch({events, count});
  } catch (const std::bad_alloc&) {
    return 0;
  }
}

void sfe_prefetch_later(SfeSynth* synth, const std::uint32_t* events, std::size_t count) noexcept {
  if (synth == nullptr || events == nullptr || !synth->pins) return;
  try {
    synth->state->prefetch_later({events, count});
  } catch (const std::bad_alloc&) {
    // Nothing queued: the notes load as they are missed.
  }
}

std::size_t sfe_load_ahead(SfeFont* font, std::int64_t budget_ns) noexcept {
  if (font == nullptr || !font->data.store) return 0;
  return font->data.store->load_ahead(std::chrono::nanoseconds(budget_ns));
}

void sfe_render_s16(SfeSynth* synth, std::int16_t* buffer, std::int32_t frames, std::int32_t mix) noexcept {
  if (buffer == nullptr || frames <= 0) return;
  const std::size_t samples = static_cast<std::size_t>(frames) * 2;
  // Without a synthesiser a plain render still owes the caller silence, while a mixing one leaves
  // the buffer as it is.
  if (synth == nullptr) {
    if (mix == 0) std::fill(buffer, buffer + samples, std::int16_t{0});
    return;
  }
  std::array<float, kRenderBlock * 2> block;
  for (std::size_t done = 0; done < samples;) {
    const std::size_t n = std::min(block.size(), samples - done);
    // The block is not cleared between passes, so the state's render has to set all n floats
    // itself. n is even in each pass, which keeps left and right paired.
    synth->state->render({block.data(), n});
    for (std::size_t i = 0; i < n; ++i) {
      const std::int16_t value = to_s16(block[i]);
      std::int16_t& out = buffer[done + i];
      // The sum is computed as int and cannot wrap before the clamp: 30000 + 10000 becomes 32767.
      out = mix == 0 ? value : static_cast<std::int16_t>(std::clamp(out + value, -32768, 32767));
    }
    done += n;
  }
}

}  // namespace corvalen::soundfont_engine
