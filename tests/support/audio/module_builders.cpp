/*
 * Turns small descriptions of tracker songs into the bytes of MOD, S3M, XM and IT files. Each
 * builder starts from a zero-filled header, writes fields at fixed offsets, then appends patterns,
 * instruments and samples in the order its format wants. S3M and IT reserve a pointer table first
 * and fill its slots as the position of each record becomes known. The builders share the byte
 * writers, the sample encoders and the row sorter, and keep no state between calls. Values are
 * narrowed to their field width without checks, so the caller must keep them in range.
 */
#include "support/audio/module_builders.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace corvalen::test {
namespace {

// Little-endian. The buffer grows when the write ends past it, so writing at out.size() appends,
// and a skipped gap reads as zero.
void put_u16(ByteVector& out, std::size_t at, std::uint16_t value) {
  if (out.size() < at + 2) out.resize(at + 2);
  out[at] = static_cast<std::uint8_t>(value);
  out[at + 1] = static_cast<std::uint8_t>(value >> 8);
}
// Big-endian twin of put_u16, used for the word fields of MOD headers.
void put_u16_be(ByteVector& out, std::size_t at, std::uint16_t value) {
  if (out.size() < at + 2) out.resize(at + 2);
  out[at] = static_cast<std::uint8_t>(value >> 8);
  out[at + 1] = static_cast<std::uint8_t>(value);
}
void put_u32(ByteVector& out, std::size_t at, std::uint32_t value) {
  put_u16(out, at, static_cast<std::uint16_t>(value));
  put_u16(out, at + 2, static_cast<std::uint16_t>(value >> 16));
}
// Grows the buffer to the whole field, not just the text. Text longer than the field is cut
// without a terminator; after shorter text the bytes already there stay, which are zero in a fresh
// header.
void put_text(ByteVector& out, std::size_t at, std::string_view text, std::size_t field) {
  if (out.size() < at + field) out.resize(at + field);
  std::copy_n(text.begin(), std::min(text.size(), field), out.begin() + static_cast<std::ptrdiff_t>(at));
}
void append(ByteVector& out, const ByteVector& bytes) { out.insert(out.end(), bytes.begin(), bytes.end()); }
// Pads with zeros up to the next multiple of unit: with 16, a size of 33 becomes 48 and 32 stays
// 32.
void align(ByteVector& out, std::size_t unit) { out.resize((out.size() + unit - 1) / unit * unit); }

// Sample data as stored: 8-bit (the high byte) or 16-bit little-endian,
// signed or offset by half the range.
ByteVector pcm_bytes(const ModuleSample& sample, bool is_signed) {
  ByteVector out;
  for (const std::int16_t value : sample.data) {
    if (sample.sixteen_bit) {
      // The sum is done in int, so -32768..32767 maps to 0..65535 without overflow; -1 is stored
      // as 0x7FFF.
      const auto stored = static_cast<std::uint16_t>(is_signed ? value : value + 32768);
      out.push_back(static_cast<std::uint8_t>(stored));
      out.push_back(static_cast<std::uint8_t>(stored >> 8));
    } else {
      // The shift keeps the sign, so -1 gives -1, stored as 0xFF when signed and as 127 when
      // offset.
      const int high = value >> 8;
      out.push_back(static_cast<std::uint8_t>(is_signed ? high : high + 128));
    }
  }
  return out;
}

// Delta coding: each stored value is the difference to the previous one.
ByteVector delta_bytes(const ModuleSample& sample) {
  ByteVector out;
  std::int32_t previous = 0;
  for (const std::int16_t value : sample.data) {
    const std::int32_t stored = sample.sixteen_bit ? value : value >> 8;
    // Differences wrap, and the reader's sum wraps back. In 8 bits, going from 100 to -100 is
    // -200, whose low byte is 56; 100 + 56 = 156, which is -100 as a signed byte.
    const auto delta = static_cast<std::uint16_t>(stored - previous);
    previous = stored;
    out.push_back(static_cast<std::uint8_t>(delta));
    if (sample.sixteen_bit) out.push_back(static_cast<std::uint8_t>(delta >> 8));
  }
  return out;
}

// Picks the entries of one row and sorts them by channel, so a pattern may list them in any order.
// The pointers refer into pattern.entries and last only while it is unchanged. Two entries for the
// same row and channel come out in no guaranteed order.
std::vector<const ModuleEntry*> row_entries(const ModulePattern& pattern, std::uint16_t row) {
  std::vector<const ModuleEntry*> entries;
  for (const ModuleEntry& entry : pattern.entries)
    if (entry.row == row) entries.push_back(&entry);
  std::ranges::sort(entries, {}, &ModuleEntry::channel);
  return entries;
}

}  // namespace

// Sample headers and data are both limited to the first 31 samples. A pattern cell has no volume
// column, so an entry's volume is not written here; the volume has to come from the sample or an
// effect.
ByteVector mod_file(const ModModule& module) {
  // 20 bytes of title, 31 sample headers of 30 bytes (up to 950), length and restart, 128 orders
  // (up to 1080) and the 4-byte tag.
  ByteVector out(1084);
  put_text(out, 0, module.title, 20);
  std::vector<ByteVector> data;
  for (std::size_t i = 0; i < module.samples.size() && i < 31; ++i) {
    const ModuleSample& sample = module.samples[i];
    ByteVector bytes = pcm_bytes(sample, true);
    // Lengths are stored in 16-bit words, so an odd byte count gets a zero byte to keep the header
    // and the data in step.
    align(bytes, 2);
    const std::size_t at = 20 + i * 30;
    put_u16_be(out, at + 22, static_cast<std::uint16_t>(bytes.size() / 2));
    // Two's complement in a nibble: -1 becomes 15 and -8 becomes 8.
    out[at + 24] = static_cast<std::uint8_t>(sample.fine_tune & 15);
    out[at + 25] = sample.volume;
    const bool looped = sample.loop != ModuleLoop::None;
    put_u16_be(out, at + 26, static_cast<std::uint16_t>(looped ? sample.loop_start / 2 : 0));
    // Loop points are in words too: frames 16..48 of an 8-bit sample give start 8 and length 16. A
    // length of one word at start 0 is how the format says there is no loop.
    put_u16_be(out, at + 28, static_cast<std::uint16_t>(looped ? (sample.loop_end - sample.loop_start) / 2 : 1));
    data.push_back(std::move(bytes));
  }
  out[950] = module.song_length;
  out[951] = module.restart;
  // The copy does not grow the buffer, so the table must fit its 128 bytes.
  std::ranges::copy(module.order_table, out.begin() + 952);
  put_text(out, 1080, module.tag, 4);
  // The format stores no pattern count; readers take it from the highest order. Orders 0, 3, 1
  // therefore need four patterns written, and a pattern the module lacks goes out as empty cells.
  const std::size_t patterns =
      module.order_table.empty() ? 1 : std::size_t{*std::ranges::max_element(module.order_table)} + 1;
  for (std::size_t p = 0; p < patterns; ++p) {
    ByteVector cells(64u * module.channels * 4);
    if (p < module.patterns.size()) {
      for (const ModuleEntry& entry : module.patterns[p].entries) {
        // Cells run row by row: with 4 channels, row 2 channel 1 starts at (2 * 4 + 1) * 4 = 36.
        // The row must be below 64 and the channel below module.channels.
        const std::size_t at = (entry.row * std::size_t{module.channels} + entry.channel) * 4;
        // The instrument number is split around the 12-bit period. Instrument 0x12, period 428
        // (0x1AC) and effect 12 give 0x11, 0xAC, 0x2C, then the parameter.
        cells[at] = static_cast<std::uint8_t>((entry.instrument & 0xF0) | (entry.note >> 8 & 0x0F));
        cells[at + 1] = static_cast<std::uint8_t>(entry.note);
        cells[at + 2] = static_cast<std::uint8_t>((entry.instrument & 0x0F) << 4 | (entry.effect & 0x0F));
        cells[at + 3] = entry.parameter;
      }
    }
    append(out, cells);
  }
  // No offsets are stored, so the data must follow the patterns in the order of the headers.
  for (const ByteVector& bytes : data) append(out, bytes);
  return out;
}

ByteVector s3m_file(const S3mModule& module) {
  ByteVector out(96);
  put_text(out, 0, module.title, 28);
  out[28] = 0x1A;
  out[29] = 16;
  put_u16(out, 32, static_cast<std::uint16_t>(module.orders.size()));
  put_u16(out, 34, static_cast<std::uint16_t>(module.samples.size()));
  put_u16(out, 36, static_cast<std::uint16_t>(module.patterns.size()));
  put_u16(out, 40, 0x1320);
  // 1 marks signed samples and 2 unsigned; this must agree with the flag given to pcm_bytes below.
  put_u16(out, 42, module.signed_samples ? 1 : 2);
  put_text(out, 44, "SCRM", 4);
  out[48] = module.global_volume;
  out[49] = module.speed;
  out[50] = module.tempo;
  out[51] = 0xB0;
  std::ranges::copy(module.channel_settings, out.begin() + 64);
  append(out, module.orders);
  // Two bytes for each sample, then two for each pattern, reserved here and filled in as the
  // records are placed.
  const std::size_t pointers = out.size();
  out.resize(pointers + 2 * (module.samples.size() + module.patterns.size()));

  for (std::size_t i = 0; i < module.samples.size(); ++i) {
    const ModuleSample& sample = module.samples[i];
    align(out, 16);
    const std::size_t record = out.size();
    // Pointers count units of 16 bytes, which is why each record is aligned first: offset 0x70 is
    // stored as 7.
    put_u16(out, pointers + 2 * i, static_cast<std::uint16_t>(record / 16));
    out.resize(record + 80);
    out[record] = 1;
    // Length and loop points are in frames here, whatever the sample width.
    put_u32(out, record + 16, static_cast<std::uint32_t>(sample.data.size()));
    put_u32(out, record + 20, sample.loop_start);
    put_u32(out, record + 24, sample.loop_end);
    out[record + 28] = sample.volume;
    // There is a single loop bit, so a ping-pong loop is written the same as a forward one.
    out[record + 31] = static_cast<std::uint8_t>((sample.loop != ModuleLoop::None ? 1 : 0) | (sample.sixteen_bit ? 4 : 0));
    put_u32(out, record + 32, sample.rate);
    put_text(out, record + 76, "SCRS", 4);
    align(out, 16);
    const std::size_t data = out.size() / 16;
    // The data pointer has 24 bits, high byte first and then a little-endian word: unit 0x12345
    // becomes 0x01 and 0x2345.
    out[record + 13] = static_cast<std::uint8_t>(data >> 16);
    put_u16(out, record + 14, static_cast<std::uint16_t>(data));
    append(out, pcm_bytes(sample, module.signed_samples));
  }

  for (std::size_t p = 0; p < module.patterns.size(); ++p) {
    ByteVector packed;
    // Always 64 rows, whatever pattern.rows says.
    for (std::uint16_t row = 0; row < 64; ++row) {
      for (const ModuleEntry* entry : row_entries(module.patterns[p], row)) {
        const bool note = entry->note != 0 || entry->instrument != 0;
        // The low bits hold the channel and the high three tell which fields follow: channel 1
        // with a note and a volume is 0x61. The volume counts as present even when it is 0, but a
        // parameter without an effect is dropped.
        packed.push_back(static_cast<std::uint8_t>(entry->channel | (note ? 0x20 : 0) | (entry->volume ? 0x40 : 0) |
                                                   (entry->effect != 0 ? 0x80 : 0)));
        if (note) {
          // Note and instrument share one flag, so an instrument alone needs 0xFF as its empty
          // note.
          packed.push_back(entry->note != 0 ? static_cast<std::uint8_t>(entry->note) : 0xFF);
          packed.push_back(entry->instrument);
        }
        if (entry->volume) packed.push_back(*entry->volume);
        if (entry->effect != 0) {
          packed.push_back(entry->effect);
          packed.push_back(entry->parameter);
        }
      }
      packed.push_back(0);
    }
    align(out, 16);
    put_u16(out, pointers + 2 * (module.samples.size() + p), static_cast<std::uint16_t>(out.size() / 16));
    const std::size_t at = out.size();
    put_u16(out, at, static_cast<std::uint16_t>(packed.size()));
    append(out, packed);
  }
  return out;
}

ByteVector xm_file(const XmModule& module) {
  ByteVector out(336);
  put_text(out, 0, "Extended Module: ", 17);
  put_text(out, 17, module.title, 20);
  out[37] = 0x1A;
  put_text(out, 38, "corvalen tests", 20);
  put_u16(out, 58, 0x0104);
  // The header size counts from its own offset: 60 + 276 = 336, the end of the 256-byte order
  // table.
  put_u32(out, 60, 276);
  put_u16(out, 64, static_cast<std::uint16_t>(module.orders.size()));
  put_u16(out, 66, module.restart);
  put_u16(out, 68, module.channels);
  put_u16(out, 70, static_cast<std::uint16_t>(module.patterns.size()));
  put_u16(out, 72, static_cast<std::uint16_t>(module.instruments.size()));
  put_u16(out, 74, module.linear ? 1 : 0);
  put_u16(out, 76, module.speed);
  put_u16(out, 78, module.tempo);
  std::ranges::copy(module.orders, out.begin() + 80);

  for (const ModulePattern& pattern : module.patterns) {
    ByteVector packed;
    for (std::uint16_t row = 0; row < pattern.rows; ++row) {
      const auto entries = row_entries(pattern, row);
      // Channels are implied by position, so an empty one still takes a byte, 0x80 with no field
      // bits set. If a channel has two entries in a row, only the first found is written.
      for (std::uint8_t channel = 0; channel < module.channels; ++channel) {
        const auto found = std::ranges::find(entries, channel, &ModuleEntry::channel);
        if (found == entries.end()) {
          packed.push_back(0x80);
          continue;
        }
        const ModuleEntry& entry = **found;
        const std::uint8_t fields[] = {static_cast<std::uint8_t>(entry.note), entry.instrument, entry.volume.value_or(0),
                                       entry.effect, entry.parameter};
        // A full cell goes out raw, without a flag byte. The reader tells the two forms apart by
        // bit 7 of the first byte, so notes must stay below 128.
        if (std::ranges::all_of(fields, [](std::uint8_t f) { return f != 0; })) {
          packed.insert(packed.end(), std::begin(fields), std::end(fields));
          continue;
        }
        // Only non-zero fields are stored: note 49 with instrument 1 becomes 0x83, 49, 1.
        std::uint8_t flags = 0x80;
        for (int f = 0; f < 5; ++f)
          if (fields[f] != 0) flags |= static_cast<std::uint8_t>(1 << f);
        packed.push_back(flags);
        for (const std::uint8_t field : fields)
          if (field != 0) packed.push_back(field);
      }
    }
    const std::size_t at = out.size();
    // These writes grow the buffer to exactly the 9 header bytes, leaving the packing type at
    // offset 4 zero, so the packed rows must be appended after them.
    put_u32(out, at, 9);
    put_u16(out, at + 5, pattern.rows);
    put_u16(out, at + 7, static_cast<std::uint16_t>(packed.size()));
    append(out, packed);
  }

  for (const XmInstrument& instrument : module.instruments) {
    const std::size_t at = out.size();
    const bool sampled = !instrument.samples.empty();
    // An instrument without samples has only the short header, with no key map, envelope or sample
    // header size.
    const std::size_t size = sampled ? 263 : 29;
    out.resize(at + size);
    put_u32(out, at, static_cast<std::uint32_t>(size));
    put_text(out, at + 4, "instrument", 22);
    put_u16(out, at + 27, static_cast<std::uint16_t>(instrument.samples.size()));
    if (!sampled) continue;
    put_u32(out, at + 29, 40);
    std::ranges::copy(instrument.key_map, out.begin() + static_cast<std::ptrdiff_t>(at + 33));
    // Each point takes 4 bytes, position then value, so point 2 lands at 137 and 139.
    for (std::size_t p = 0; p < instrument.envelope.size() && p < 12; ++p) {
      put_u16(out, at + 129 + p * 4, instrument.envelope[p].first);
      put_u16(out, at + 131 + p * 4, instrument.envelope[p].second);
    }
    out[at + 225] = static_cast<std::uint8_t>(instrument.envelope.size());
    out[at + 227] = instrument.sustain_point;
    out[at + 228] = instrument.loop_start_point;
    out[at + 229] = instrument.loop_end_point;
    out[at + 233] = instrument.envelope_type;
    put_u16(out, at + 239, instrument.fade_out);
    // All sample headers of an instrument come before any of its data, so the encoded bytes wait
    // here.
    std::vector<ByteVector> data;
    for (const ModuleSample& sample : instrument.samples) {
      const std::size_t header = out.size();
      const std::uint32_t width = sample.sixteen_bit ? 2 : 1;
      data.push_back(delta_bytes(sample));
      out.resize(header + 40);
      put_u32(out, header, static_cast<std::uint32_t>(data.back().size()));
      const bool looped = sample.loop != ModuleLoop::None;
      // XM counts bytes, and stores a loop length rather than an end: frames 16..48 in 16 bits
      // give start 32 and length 64.
      put_u32(out, header + 4, looped ? sample.loop_start * width : 0);
      put_u32(out, header + 8, looped ? (sample.loop_end - sample.loop_start) * width : 0);
      out[header + 12] = sample.volume;
      out[header + 13] = static_cast<std::uint8_t>(sample.fine_tune);
      // The loop type is the value of ModuleLoop itself, so the order of that enum is part of the
      // file format. A 16-bit ping-pong sample gives 0x12.
      out[header + 14] = static_cast<std::uint8_t>((sample.sixteen_bit ? 0x10 : 0) | static_cast<int>(sample.loop));
      out[header + 15] = sample.pan;
      out[header + 16] = static_cast<std::uint8_t>(sample.relative_note);
    }
    for (const ByteVector& bytes : data) append(out, bytes);
  }
  return out;
}

ByteVector it_file(const ItModule& module) {
  // 64 bytes of header, 64 channel pans and 64 channel volumes, the last set to full below.
  ByteVector out(192);
  put_text(out, 0, "IMPM", 4);
  put_text(out, 4, module.title, 26);
  put_u16(out, 32, static_cast<std::uint16_t>(module.orders.size()));
  put_u16(out, 34, static_cast<std::uint16_t>(module.instruments.size()));
  put_u16(out, 36, static_cast<std::uint16_t>(module.samples.size()));
  put_u16(out, 38, static_cast<std::uint16_t>(module.patterns.size()));
  put_u16(out, 40, 0x0214);
  put_u16(out, 42, 0x0214);
  // Bit 0 is stereo; bit 2 makes players read a pattern's instrument numbers as instruments rather
  // than samples.
  put_u16(out, 44, static_cast<std::uint16_t>(1 | (module.instruments.empty() ? 0 : 4)));
  out[48] = module.global_volume;
  out[49] = 48;
  out[50] = module.speed;
  out[51] = module.tempo;
  out[52] = 128;
  std::ranges::copy(module.pans, out.begin() + 64);
  std::fill(out.begin() + 128, out.begin() + 192, std::uint8_t{64});
  append(out, module.orders);
  const std::size_t offsets = out.size();
  const std::size_t count = module.instruments.size() + module.samples.size() + module.patterns.size();
  out.resize(offsets + 4 * count);
  // One table of absolute offsets serves instruments, samples and patterns, in that order. The
  // three loops share this index, so they must not be reordered.
  std::size_t slot = 0;

  for (const ItInstrument& instrument : module.instruments) {
    const std::size_t at = out.size();
    put_u32(out, offsets + 4 * slot++, static_cast<std::uint32_t>(at));
    out.resize(at + 554);
    put_text(out, at, "IMPI", 4);
    put_u16(out, at + 20, instrument.fade_out);
    for (std::size_t k = 0; k < 120; ++k) {
      // Each key plays its own note, through the sample number in the second byte of the pair.
      out[at + 64 + 2 * k] = static_cast<std::uint8_t>(k);
      out[at + 65 + 2 * k] = instrument.samples[k];
    }
  }
  // Data follows all the sample headers, so their positions are kept to fill in the data offsets
  // afterwards.
  std::vector<std::size_t> records;
  for (const ModuleSample& sample : module.samples) {
    const std::size_t at = out.size();
    records.push_back(at);
    put_u32(out, offsets + 4 * slot++, static_cast<std::uint32_t>(at));
    out.resize(at + 80);
    put_text(out, at, "IMPS", 4);
    out[at + 17] = 64;
    std::uint8_t flags = 1;
    if (sample.sixteen_bit) flags |= 2;
    if (sample.loop != ModuleLoop::None) flags |= 0x10;
    // A ping-pong loop needs both the loop bit and this one: a 16-bit sample with it gets 1 + 2 +
    // 0x10 + 0x40 = 0x53.
    if (sample.loop == ModuleLoop::PingPong) flags |= 0x40;
    if (sample.compressed) flags |= 8;
    out[at + 18] = flags;
    out[at + 19] = sample.volume;
    out[at + 46] = 1;
    // Bit 7 turns the default pan on. A pan of 24 becomes 0x98, and anything above 64 is capped,
    // so the field's default of 128 gives 0xC0.
    out[at + 47] = static_cast<std::uint8_t>(0x80 | std::min<std::uint8_t>(sample.pan, 64));
    put_u32(out, at + 48, static_cast<std::uint32_t>(sample.data.size()));
    put_u32(out, at + 52, sample.loop_start);
    put_u32(out, at + 56, sample.loop_end);
    put_u32(out, at + 60, sample.rate);
  }
  for (std::size_t i = 0; i < module.samples.size(); ++i) {
    put_u32(out, records[i] + 72, static_cast<std::uint32_t>(out.size()));
    append(out, pcm_bytes(module.samples[i], true));
  }

  for (const ItPattern& pattern : module.patterns) {
    ByteVector packed;
    // Given bytes go in untouched, but the row count still comes from cells.rows, which the caller
    // must set to match them.
    if (pattern.packed) {
      packed = *pattern.packed;
    } else {
      for (std::uint16_t row = 0; row < pattern.cells.rows; ++row) {
        for (const ModuleEntry* entry : row_entries(pattern.cells, row)) {
          const std::uint8_t mask = static_cast<std::uint8_t>((entry->note != 0 ? 1 : 0) | (entry->instrument != 0 ? 2 : 0) |
                                                              (entry->volume ? 4 : 0) | (entry->effect != 0 ? 8 : 0));
          // Channels are stored from 1, leaving 0 to end the row. Bit 7 says a mask follows, so no
          // cell relies on a remembered one: channel 0 with note 48, instrument 1 and volume 64 is
          // 0x81, 0x07, 48, 1, 64.
          packed.push_back(static_cast<std::uint8_t>((entry->channel + 1) | 0x80));
          packed.push_back(mask);
          if (mask & 1) packed.push_back(static_cast<std::uint8_t>(entry->note));
          if (mask & 2) packed.push_back(entry->instrument);
          if (mask & 4) packed.push_back(*entry->volume);
          if (mask & 8) {
            packed.push_back(entry->effect);
            packed.push_back(entry->parameter);
          }
        }
        packed.push_back(0);
      }
    }
    const std::size_t at = out.size();
    put_u32(out, offsets + 4 * slot++, static_cast<std::uint32_t>(at));
    // The stored length leaves out the 8-byte header, whose last four bytes stay zero.
    put_u16(out, at, static_cast<std::uint16_t>(packed.size()));
    put_u16(out, at + 2, pattern.cells.rows);
    out.resize(at + 8);
    append(out, packed);
  }
  return out;
}

std::vector<std::int16_t> wave_cycle(std::size_t frames, bool square) {
  std::vector<std::int16_t> data;
  for (std::size_t i = 0; i < frames; ++i) {
    // The phase stops one step short of 1, so a loop over the whole cycle does not repeat its
    // first frame. Four frames give 0, 32000, 0, -32000 as a sine and 32000, 32000, -32000, -32000
    // as a square; zero frames give no data.
    const double phase = static_cast<double>(i) / static_cast<double>(frames);
    const double value = square ? (phase < 0.5 ? 1.0 : -1.0) : std::sin(2.0 * std::numbers::pi * phase);
    data.push_back(static_cast<std::int16_t>(std::lround(value * 32000.0)));
  }
  return data;
}

}  // namespace corvalen::test
