/*
 * Serialises an Sf2Font description into SoundFont bytes, and generates the samples and ready-made
 * fonts to feed it. build_sf2 passes presets and instruments through one Zones collector each,
 * whose running counts supply the bag indices in the preset and instrument records.
 * lay_out_samples then builds the sample pool and its headers together so that their offsets
 * agree. The resulting chunks are nested in INFO, sdta and pdta lists inside one RIFF file.
 * Presets refer to instruments, and instruments to samples, by position in the font's vectors, so
 * reordering a vector changes what the generators point at.
 */
#include "support/audio/sf2_builder.hpp"

#include <cmath>
#include <cstring>
#include <numbers>
#include <span>
#include <string_view>

#include "support/audio/ogg_encoders.hpp"

namespace corvalen::test {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Low byte first, as RIFF requires: 0x1234 becomes 34 12.
void put16(Bytes& out, std::uint16_t v) {
  out.push_back(static_cast<std::uint8_t>(v));
  out.push_back(static_cast<std::uint8_t>(v >> 8));
}
void put32(Bytes& out, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}
void put_id(Bytes& out, std::string_view id) { out.insert(out.end(), id.begin(), id.end()); }
// Name fields are exactly 20 bytes. At most 19 are copied, so a longer name is cut and a zero
// always ends the field.
void put_name(Bytes& out, std::string_view name) {
  char field[20] = {};
  std::memcpy(field, name.data(), std::min<std::size_t>(name.size(), 19));
  out.insert(out.end(), field, field + 20);
}

// The size field leaves out both the 8-byte header and the pad byte: 3 bytes of data give size 3
// and a 12-byte chunk, or 11 bytes without padding.
Bytes chunk(std::string_view id, const Bytes& data, bool pad = true) {
  Bytes out;
  put_id(out, id);
  put32(out, static_cast<std::uint32_t>(data.size()));
  out.insert(out.end(), data.begin(), data.end());
  if (pad && data.size() % 2 != 0) out.push_back(0);
  return out;
}

// The four type bytes count towards the size, so a list without children has size 4.
Bytes list(std::string_view type, const std::vector<Bytes>& children, bool pad = true) {
  Bytes body;
  put_id(body, type);
  for (const Bytes& c : children) body.insert(body.end(), c.begin(), c.end());
  return chunk("LIST", body, pad);
}

// The bag and generator chunks of one level.
struct Zones {
  Bytes bags, generators;
  // These totals run on across add calls, so each is also the index that the next bag or generator
  // will get.
  std::uint16_t bag_count = 0, generator_count = 0;

  // Returns the index of the first bag added, which the caller stores in its record. A record's
  // zones end where the next record's begin, so zones must be added in record order. The fixture
  // font's instruments have 3 and 4 zones, giving first bags 0 and 3.
  std::uint16_t add(const std::vector<Sf2Zone>& zones) {
    const std::uint16_t first = bag_count;
    for (const Sf2Zone& zone : zones) {
      // A bag stores where its generators start. The fixture organ's zones hold 14, 3 and 6
      // generators, so its bags read 0, 14 and 17.
      put16(bags, generator_count);
      // The modulator index stays 0 because zones here carry no modulators.
      put16(bags, 0);
      ++bag_count;
      for (const Sf2Gen& gen : zone.generators) {
        put16(generators, gen.op);
        put16(generators, gen.amount);
        ++generator_count;
      }
    }
    return first;
  }
  // Call this after the last add: the extra bag marks where the last zone's generators end. It
  // leaves bag_count alone, so that count is the index of this closing bag.
  void terminate() {
    put16(bags, generator_count);
    put16(bags, 0);
    put32(generators, 0);
  }
};

// The Ogg stream without the audio pages between its first and its last
// (header pages carry granule 0).
Bytes without_middle_pages(const Bytes& ogg) {
  Bytes out;
  bool first_audio = true;
  for (std::size_t at = 0; at + 27 <= ogg.size();) {
    std::size_t size = 27 + ogg[at + 26];
    // A page is a 27-byte header, a segment table and the segments themselves. Two segments of 255
    // and 10 bytes make 27 + 2 + 265 = 294.
    for (std::size_t k = 0; k < ogg[at + 26]; ++k) size += ogg[at + 27 + k];
    std::int64_t granule = 0;
    // The granule position is only compared with zero, so the host's byte order doesn't matter.
    std::memcpy(&granule, &ogg[at + 6], 8);
    // Pages with a nonzero granule are dropped unless they are the first such page or the one that
    // ends the stream. With two or fewer of them, nothing is removed.
    const bool keep = granule == 0 || first_audio || at + size >= ogg.size();
    if (granule != 0) first_audio = false;
    if (keep) {
      const auto page = std::span(ogg).subspan(at, std::min(size, ogg.size() - at));
      out.insert(out.end(), page.begin(), page.end());
    }
    at += size;
  }
  return out;
}

// The pool and the shdr records that point into it, filled in step because a record's offsets
// depend on the pool's size at that moment.
struct SampleData {
  Bytes smpl;
  Bytes headers;
};

// The two forms count differently. Compressed samples have byte offsets for start and end, and
// loop points relative to their own first frame. Uncompressed ones have all four values in frames
// from the start of the whole pool.
SampleData lay_out_samples(const Sf2Font& font) {
  SampleData data;
  for (const Sf2Sample& sample : font.samples) {
    std::uint32_t start = 0, end = 0, loop_start = 0, loop_end = 0;
    std::uint16_t type = sample.type;
    if (font.compressed) {
      WavSound sound{sample.rate, static_cast<std::uint16_t>(sample.stereo_vorbis ? 2 : 1), {}};
      for (std::int16_t f : sample.frames) {
        sound.samples.push_back(f);
        // Both channels carry the same signal: frames 5, 7 become 5, 5, 7, 7.
        if (sample.stereo_vorbis) sound.samples.push_back(f);
      }
      Bytes ogg = encode_vorbis(sound, {});
      if (sample.truncated_vorbis) ogg = without_middle_pages(ogg);
      start = static_cast<std::uint32_t>(data.smpl.size());
      // Taken before the pad byte is added, so the range covers the stream alone. A 101-byte
      // stream at 0 ends at 101, and the next starts at 102, or at 101 when packed.
      end = start + static_cast<std::uint32_t>(ogg.size());
      data.smpl.insert(data.smpl.end(), ogg.begin(), ogg.end());
      if (!font.packed_streams && data.smpl.size() % 2 != 0) data.smpl.push_back(0);
      loop_start = sample.loop_start;
      loop_end = sample.loop_end;
      type |= 0x10;
    } else {
      start = static_cast<std::uint32_t>(data.smpl.size() / 2);
      end = start + static_cast<std::uint32_t>(sample.frames.size());
      for (std::int16_t f : sample.frames) put16(data.smpl, static_cast<std::uint16_t>(f));
      // The format asks for at least 46 zero frames after a sample, which keeps interpolation from
      // reading into the next one. The fixture organ fills frames 0 to 3999, so the kick after it
      // starts at 4046.
      data.smpl.insert(data.smpl.end(), 46 * 2, 0);
      loop_start = start + sample.loop_start;
      loop_end = start + sample.loop_end;
    }
    put_name(data.headers, sample.name);
    for (std::uint32_t v : {start, end, loop_start, loop_end, sample.rate}) put32(data.headers, v);
    data.headers.push_back(sample.root_key);
    // A negative correction is stored as two's complement: -5 becomes 0xFB.
    data.headers.push_back(static_cast<std::uint8_t>(sample.correction));
    put16(data.headers, 0);
    put16(data.headers, type);
  }
  put_name(data.headers, "EOS");
  // With the 20-byte name this makes a full 46-byte record, the same size as the ones written in
  // the loop.
  data.headers.insert(data.headers.end(), 26, 0);
  return data;
}

}  // namespace

std::vector<std::uint8_t> build_sf2(const Sf2Font& font) {
  Zones preset_zones, instrument_zones;
  Bytes phdr, inst;
  for (const Sf2Preset& preset : font.presets) {
    put_name(phdr, preset.name);
    put16(phdr, preset.number);
    put16(phdr, preset.bank);
    // Adding the zones while writing the record keeps the two in the same order, which the bag
    // indices rely on.
    put16(phdr, preset_zones.add(preset.zones));
    put32(phdr, 0);
    put32(phdr, 0);
    put32(phdr, 0);
  }
  // The terminal record's bag index tells a reader where the last preset's zones stop. Switching
  // it off leaves the terminal bag in place, and the instrument side works the same way.
  if (font.preset_terminal) {
    put_name(phdr, "EOP");
    put16(phdr, 0);
    put16(phdr, 0);
    put16(phdr, preset_zones.bag_count);
    phdr.insert(phdr.end(), 12, 0);
  }
  preset_zones.terminate();
  for (const Sf2Instrument& instrument : font.instruments) {
    put_name(inst, instrument.name);
    put16(inst, instrument_zones.add(instrument.zones));
  }
  if (font.instrument_terminal) {
    put_name(inst, "EOI");
    put16(inst, instrument_zones.bag_count);
  }
  instrument_zones.terminate();
  const bool pad = font.pad_chunks;
  const auto make_chunk = [pad](std::string_view id, const Bytes& data) { return chunk(id, data, pad); };
  SampleData samples = lay_out_samples(font);
  Bytes smpl_chunk = make_chunk("smpl", samples.smpl);
  // Only the four size bytes after the ID change. The data, and the LIST and RIFF sizes around it,
  // keep their real lengths.
  if (font.smpl_size_override != 0) {
    for (int i = 0; i < 4; ++i) smpl_chunk[4 + i] = static_cast<std::uint8_t>(font.smpl_size_override >> (8 * i));
  }

  Bytes version;
  // Major version, then minor.
  put16(version, font.compressed ? 3 : 2);
  put16(version, font.compressed ? 0 : 1);
  // One modulator record is 10 bytes, so each modulator chunk holds just its terminal record.
  const Bytes modulators(10, 0);
  // The chunks are pushed in the order the format fixes, so a new one can't simply go at the end.
  std::vector<Bytes> pdta{make_chunk("phdr", phdr), make_chunk("pbag", preset_zones.bags)};
  if (font.modulators) pdta.push_back(make_chunk("pmod", modulators));
  pdta.push_back(make_chunk("pgen", preset_zones.generators));
  pdta.push_back(make_chunk("inst", inst));
  pdta.push_back(make_chunk("ibag", instrument_zones.bags));
  if (font.modulators) pdta.push_back(make_chunk("imod", modulators));
  pdta.push_back(make_chunk("igen", instrument_zones.generators));
  pdta.push_back(make_chunk("shdr", samples.headers));

  std::vector<Bytes> info{make_chunk("ifil", version), make_chunk("isng", Bytes{'E', 'M', 'U', '8', '0', '0', '0', 0})};
  if (!font.comment.empty()) {
    Bytes text(font.comment.begin(), font.comment.end());
    text.push_back(0);
    info.push_back(make_chunk("ICMT", text));
  }
  info.push_back(make_chunk("INAM", Bytes{'t', 'e', 's', 't', 0, 0}));
  std::vector<Bytes> sdta{smpl_chunk};
  // One low-order byte per 16-bit frame. All are zero, so the 24-bit values equal the 16-bit ones
  // scaled up.
  if (font.sm24) sdta.push_back(make_chunk("sm24", Bytes(samples.smpl.size() / 2, 0)));

  Bytes body;
  put_id(body, "sfbk");
  for (const Bytes& part : {list("INFO", info, pad), list("sdta", sdta, pad), list("pdta", pdta, pad)}) {
    body.insert(body.end(), part.begin(), part.end());
  }
  Bytes file;
  put_id(file, "RIFF");
  // Counts from "sfbk" onwards, which is 8 less than the file's length.
  put32(file, static_cast<std::uint32_t>(body.size()));
  file.insert(file.end(), body.begin(), body.end());
  return file;
}

// An amplitude of 1 peaks at 32767 and 0.8 at about 26214. Keep it within 1, or the peaks won't
// fit 16 bits.
std::vector<std::int16_t> sine_frames(double frequency, std::uint32_t rate, std::uint32_t frames, double amplitude) {
  std::vector<std::int16_t> out(frames);
  for (std::uint32_t i = 0; i < frames; ++i) {
    out[i] = static_cast<std::int16_t>(std::lround(amplitude * 32767 * std::sin(2 * std::numbers::pi * frequency * i / rate)));
  }
  return out;
}

std::vector<std::int16_t> organ_frames(std::uint32_t period, std::uint32_t periods, double amplitude) {
  std::vector<std::int16_t> out(std::size_t{period} * periods);
  for (std::size_t i = 0; i < out.size(); ++i) {
    // Taking the phase from i % period makes all periods identical, so a loop over whole periods
    // joins without a step.
    const double phase = 2 * std::numbers::pi * static_cast<double>(i % period) / period;
    // The weights add up to 1, so the sum can't exceed full scale.
    const double v = 0.7 * std::sin(phase) + 0.2 * std::sin(2 * phase) + 0.1 * std::sin(3 * phase);
    out[i] = static_cast<std::int16_t>(std::lround(amplitude * 32767 * v));
  }
  return out;
}

// A linear congruential generator with wrapping 32-bit arithmetic, so equal arguments give equal
// frames.
std::vector<std::int16_t> decaying_noise(std::uint32_t frames, double amplitude, std::uint32_t seed) {
  std::vector<std::int16_t> out(frames);
  std::uint32_t state = seed * 2654435761u + 1;
  for (std::uint32_t i = 0; i < frames; ++i) {
    state = state * 1664525u + 1013904223u;
    // The top 24 bits are scaled to the range from -1 up to, but not including, 1; the midpoint 1
    // << 23 gives 0.
    const double noise = static_cast<double>(state >> 8) / (1u << 24) * 2 - 1;
    // Falls from 1 to nearly e^-6, about 0.0025, whatever the length.
    const double envelope = std::exp(-6.0 * i / frames);
    out[i] = static_cast<std::int16_t>(std::lround(amplitude * 32767 * noise * envelope));
  }
  return out;
}

std::vector<std::int16_t> constant_frames(std::uint32_t frames, std::int16_t value) {
  return std::vector<std::int16_t>(frames, value);
}

Sf2Font single_sample_font(Sf2Sample sample, std::vector<Sf2Gen> instrument_generators,
                           std::vector<Sf2Gen> preset_generators) {
  Sf2Font font;
  // The ID must be the zone's last generator, hence it is pushed after the caller's extras. Index
  // 0 is the only sample, and likewise the only instrument below.
  instrument_generators.push_back({kOpSampleId, 0});
  preset_generators.push_back({kOpInstrument, 0});
  font.samples.push_back(std::move(sample));
  font.instruments.push_back({"inst", {{std::move(instrument_generators)}}});
  font.presets.push_back({"preset", 0, 0, {{std::move(preset_generators)}}});
  return font;
}

Sf2Font fixture_font(bool streaming) {
  Sf2Font font;
  font.compressed = streaming;
  // 100-frame periods at 44000 Hz: 440 Hz at key 69, looped over 20 periods.
  Sf2Sample organ{"organ", organ_frames(100, 40, 0.6), 1000, 3000, 44000, 69};
  Sf2Sample kick{"kick", sine_frames(60, 22050, 8000, 0.8), 0, 0, 22050, 36};
  for (std::size_t i = 0; i < kick.frames.size(); ++i) {
    // Fades to under 1% by the end. The 8000 must match the frame count above.
    kick.frames[i] = static_cast<std::int16_t>(kick.frames[i] * std::exp(-5.0 * static_cast<double>(i) / 8000));
  }
  Sf2Sample noise{"noise", decaying_noise(11025, 0.7, 7), 0, 0, 22050, 60};
  Sf2Sample hat{"hat", decaying_noise(6000, 0.5, 3), 0, 0, 22050, 60};
  // This order sets the sample IDs used below: organ 0, kick 1, noise 2, hat 3.
  font.samples = {organ, kick, noise, hat};

  // Negative amounts are cast to their 16-bit two's complement form. Envelope times are in
  // timecents, so -1200 is half a second and -2400 a quarter. The two halves pan 15% to either
  // side.
  font.instruments.push_back({"organ", {
      // The global zone: envelope and filter shared by both key halves.
      {{{kOpVolEnvAttack, static_cast<std::uint16_t>(-3986)}, {kOpVolEnvDecay, 0}, {kOpVolEnvSustain, 60},
        {kOpVolEnvRelease, static_cast<std::uint16_t>(-1200)}, {kOpFilterCutoff, 9000}, {kOpFilterQ, 60},
        {kOpModEnvAttack, static_cast<std::uint16_t>(-2400)}, {kOpModEnvDecay, 0}, {kOpModEnvSustain, 500},
        {kOpModEnvToCutoff, 1800}, {kOpVibLfoDelay, static_cast<std::uint16_t>(-2400)}, {kOpVibLfoFreq, 0},
        {kOpVibLfoToPitch, 15}, {kOpSampleModes, 1}}},
      {{{kOpKeyRange, range(0, 63)}, {kOpPan, static_cast<std::uint16_t>(-150)}, {kOpSampleId, 0}}},
      {{{kOpKeyRange, range(64, 127)}, {kOpPan, 150}, {kOpModLfoFreq, 200}, {kOpModLfoToVolume, 30},
        {kOpModLfoToCutoff, 600}, {kOpSampleId, 0}}},
  }});
  // Noise serves two zones, first with its root key and tuning overridden. The hats share an
  // exclusive class, so a new one cuts off the last.
  font.instruments.push_back({"kit", {
      {{{kOpKeyRange, range(35, 36)}, {kOpVolEnvRelease, static_cast<std::uint16_t>(-2400)}, {kOpSampleId, 1}}},
      {{{kOpKeyRange, range(37, 41)}, {kOpRootKey, 38}, {kOpCoarseTune, 2}, {kOpFineTune, 20}, {kOpSampleId, 2}}},
      {{{kOpKeyRange, range(42, 46)}, {kOpExclusiveClass, 1}, {kOpScaleTuning, 50}, {kOpAttenuation, 30},
        {kOpSampleId, 3}}},
      {{{kOpKeyRange, range(47, 81)}, {kOpKeyToVolEnvHold, 20}, {kOpVolEnvHold, static_cast<std::uint16_t>(-2000)},
        {kOpSampleId, 2}}},
  }});
  font.presets.push_back({"Organ", 0, 0, {
      {{{kOpAttenuation, 20}}},  // global zone
      {{{kOpInstrument, 0}}},
  }});
  font.presets.push_back({"Kit", 0, 128, {{{{kOpInstrument, 1}}}}});
  return font;
}

}  // namespace corvalen::test
