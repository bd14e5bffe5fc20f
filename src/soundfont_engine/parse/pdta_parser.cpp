/*
 * Parses a RIFF "sfbk" stream into an SfeFontModel in two stages. parse walks the top-level chunks
 * once: read_pdta decodes the record arrays into a temporary Pdta and read_sdta finds the sample
 * data, in whichever order the lists come. Only when the required arrays and the samples are there
 * does RegionBuilder expand each preset's zones, and the instruments they name, into regions,
 * because those need the final frame count. On success a list reader must consume exactly its
 * list's byte count, or the next header is read from the wrong place.
 */
#include "soundfont_engine/parse/pdta_parser.hpp"

#include <algorithm>
#include <cstring>
#include <new>
#include <optional>
#include <string_view>
#include <vector>

#include "lcf/limits.hpp"
#include "soundfont_engine/parse/generators.hpp"
#include "soundfont_engine/riff_bytes.hpp"

namespace corvalen::soundfont_engine {
namespace {

// Records read from a chunk reserve at most this many up front.
constexpr std::size_t kRecordReserve = 4096;

struct Chunk {
  std::array<char, 4> id{};
  std::uint32_t size = 0;
  std::array<char, 4> type{};  // "LIST" and "RIFF" only

  bool is(std::string_view name) const { return std::string_view(id.data(), 4) == name; }
  bool of_type(std::string_view name) const { return std::string_view(type.data(), 4) == name; }
};


bool valid_id(char first) {
  const auto c = static_cast<unsigned char>(first);
  return c >= 0x21 && c <= 0x79;
}

// A chunk header; inside a parent its whole size (plus 8) must fit in what
// the parent has left, which shrinks by it.
std::optional<Chunk> read_chunk(SfeStream& stream, std::uint32_t* parent_left) {
  std::uint8_t header[8];
  if (!stream.read(header, 8)) return std::nullopt;
  Chunk chunk;
  std::memcpy(chunk.id.data(), header, 4);
  chunk.size = read_u32(header + 4);
  if (!valid_id(chunk.id[0])) return std::nullopt;
  if (parent_left != nullptr) {
    // Summed in 64 bits, since a claimed size near 2^32 plus 8 would wrap to a small number and
    // pass.
    if (std::uint64_t{chunk.size} + 8 > *parent_left) return std::nullopt;
    *parent_left -= chunk.size + 8;
    if (chunk.is("RIFF")) return std::nullopt;
  }
  if (chunk.is("LIST") || chunk.is("RIFF")) {
    if (chunk.size < 4 || !stream.read(chunk.type.data(), 4) || !valid_id(chunk.type[0])) return std::nullopt;
    // The type was part of the size, so callers see only the bytes of the children: a LIST of 100
    // takes 108 from its parent and leaves 96 to walk.
    chunk.size -= 4;
  }
  return chunk;
}

// The end of a list whose remaining bytes cannot hold a chunk: the pad
// byte after an odd-sized last sub-chunk.
bool skip_rest(SfeStream& stream, std::uint32_t list_left) { return stream.skip(list_left); }

struct PresetHeader {
  std::array<char, 20> name{};
  std::uint16_t number = 0, bank = 0, bag = 0;
};
struct Bag {
  std::uint16_t generator = 0;
};
struct Generator {
  std::uint16_t op = 0, amount = 0;
};
struct Instrument {
  std::uint16_t bag = 0;
};

// An empty optional means the chunk was missing, which parse refuses, while a chunk with no
// records gives an empty vector. pmod and imod only record that their chunk was seen.
struct Pdta {
  std::optional<std::vector<PresetHeader>> phdr;
  std::optional<std::vector<Bag>> pbag, ibag;
  std::optional<std::vector<Generator>> pgen, igen;
  bool pmod = false, imod = false;
  std::optional<std::vector<Instrument>> inst;
  std::optional<std::vector<SfeSampleHeader>> shdr;
};

// The chunk's records, read one at a time so that a size the file only
// claims never becomes an allocation; false when the stream ends.
template <typename Record, typename Decode>
bool read_records(SfeStream& stream, std::uint32_t size, std::size_t record_size, Decode decode,
                  std::optional<std::vector<Record>>& out) {
  const std::size_t count = size / record_size;
  std::vector<Record> records;
  records.reserve(std::min(count, kRecordReserve));
  // Sized for the largest record, the sample header; a record_size above 46 would overrun it.
  std::array<std::uint8_t, 46> bytes{};
  for (std::size_t i = 0; i < count; ++i) {
    if (!stream.read(bytes.data(), record_size)) return false;
    records.push_back(decode(bytes.data()));
  }
  // Set only after the last record is read; a repeated chunk replaces the earlier one.
  out = std::move(records);
  return true;
}

bool read_pdta(SfeStream& stream, std::uint32_t list_left, Pdta& pdta) {
  while (list_left >= 8) {
    const std::optional<Chunk> chunk = read_chunk(stream, &list_left);
    if (!chunk) return false;
    const std::uint32_t size = chunk->size;
    // An array whose size is no whole number of records falls through to the final skip, so it
    // counts as missing.
    auto sized = [&](std::uint32_t record) { return size % record == 0; };
    auto bag = [](const std::uint8_t* p) { return Bag{read_u16(p)}; };
    auto gen = [](const std::uint8_t* p) { return Generator{read_u16(p), read_u16(p + 2)}; };
    bool ok = true;
    if (chunk->is("phdr") && sized(38)) {
      ok = read_records(stream, size, 38, [](const std::uint8_t* p) {
        PresetHeader h;
        std::memcpy(h.name.data(), p, 20);
        h.number = read_u16(p + 20);
        h.bank = read_u16(p + 22);
        h.bag = read_u16(p + 24);
        return h;
      }, pdta.phdr);
    } else if (chunk->is("pbag") && sized(4)) {
      ok = read_records(stream, size, 4, bag, pdta.pbag);
    } else if (chunk->is("ibag") && sized(4)) {
      ok = read_records(stream, size, 4, bag, pdta.ibag);
    } else if (chunk->is("pgen") && sized(4)) {
      ok = read_records(stream, size, 4, gen, pdta.pgen);
    } else if (chunk->is("igen") && sized(4)) {
      ok = read_records(stream, size, 4, gen, pdta.igen);
    } else if ((chunk->is("pmod") || chunk->is("imod")) && sized(10)) {
      // Modulators are read past: the synthesiser's controllers are fixed.
      (chunk->is("pmod") ? pdta.pmod : pdta.imod) = true;
      ok = stream.skip(size);
    } else if (chunk->is("inst") && sized(22)) {
      ok = read_records(stream, size, 22, [](const std::uint8_t* p) { return Instrument{read_u16(p + 20)}; }, pdta.inst);
    } else if (chunk->is("shdr") && sized(46)) {
      ok = read_records(stream, size, 46, [](const std::uint8_t* p) {
        SfeSampleHeader h;
        std::memcpy(h.name.data(), p, 20);
        h.start = read_u32(p + 20);
        h.end = read_u32(p + 24);
        h.loop_start = read_u32(p + 28);
        h.loop_end = read_u32(p + 32);
        h.sample_rate = read_u32(p + 36);
        h.original_pitch = p[40];
        h.pitch_correction = static_cast<std::int8_t>(p[41]);
        h.sample_link = read_u16(p + 42);
        h.sample_type = read_u16(p + 44);
        return h;
      }, pdta.shdr);
    } else {
      ok = stream.skip(size);
    }
    if (!ok) return false;
  }
  return skip_rest(stream, list_left);
}

// The first "smpl" larger than a byte, in place when the stream can, else
// copied with one zero frame after it.
bool read_sdta(SfeStream& stream, std::uint32_t list_left, SfeFontModel& model, bool& found) {
  while (list_left >= 8) {
    const std::optional<Chunk> chunk = read_chunk(stream, &list_left);
    if (!chunk) return false;
    // found is shared by all sdta lists of the file, so a later smpl never replaces the one taken;
    // a size of 0 or 1 holds no frame.
    if (found || !chunk->is("smpl") || chunk->size <= 1) {
      if (!stream.skip(chunk->size)) return false;
      continue;
    }
    const std::uint32_t frames = chunk->size / 2;
    // A non-null answer has already moved the stream past the chunk; after null the bytes are
    // still to be consumed, which the block loop below does.
    const std::uint8_t* in_place = stream.map_samples(chunk->size);
    if (in_place != nullptr && reinterpret_cast<std::uintptr_t>(in_place) % 2 == 0) {
      model.samples = reinterpret_cast<const std::int16_t*>(in_place);
    } else {
      std::vector<std::int16_t>& copy = model.private_copy;
      // In place but at an odd address: int16_t access needs alignment, so the frames are copied
      // out.
      if (in_place != nullptr) {
        copy.resize(std::size_t{frames} + 1);
        std::memcpy(copy.data(), in_place, std::size_t{frames} * 2);
      } else {
        // Grown as the bytes arrive: the chunk's size is only a claim.
        constexpr std::size_t kBlock = 32768;
        // Blocks of 32768 frames are 64 KiB each, so a file that claims far more than it holds
        // fails on a read before memory for the whole claim is taken.
        for (std::size_t done = 0; done < frames;) {
          const std::size_t n = std::min<std::size_t>(kBlock, frames - done);
          copy.resize(done + n);
          if (!stream.read(copy.data() + done, n * 2)) return false;
          done += n;
        }
        // frames rounds down, so an odd-sized chunk has one byte left over here.
        if (!stream.skip(chunk->size % 2)) return false;
        copy.push_back(0);
      }
      copy[frames] = 0;
      // Taken only once the vector has its final size, as growth could move the buffer;
      // private_copy must not be resized afterwards.
      model.samples = copy.data();
      model.private_bytes = std::uint64_t{frames} * 2 + 2;
    }
    model.frame_count = frames;
    found = true;
  }
  return skip_rest(stream, list_left);
}

// [first, next) cut to [0, limit).
struct Span {
  std::size_t begin = 0, end = 0;
};
// A backwards range comes out empty: first 5 and next 3 give [3, 3). With a limit of 10, 2 to 50
// becomes [2, 10).
Span cut(std::size_t first, std::size_t next, std::size_t limit) {
  const std::size_t end = std::min(next, limit);
  return {std::min(first, end), end};
}

// Keeps a reference to the Pdta, which must outlive it and have phdr and inst non-empty, as parse
// checks. One builder serves the whole font, so regions_ counts across presets.
class RegionBuilder {
 public:
  RegionBuilder(const Pdta& pdta, std::uint32_t frame_count) : p_(pdta), frame_count_(frame_count) {}

  // false when the font asks for more regions than allowed.
  bool build_preset(std::size_t index, SfePreset& preset) {
    const std::vector<PresetHeader>& phdr = *p_.phdr;
    // A bag runs to the next bag's generator index, so the last bag record
    // is a terminal one.
    const std::size_t bags = p_.pbag->empty() ? 0 : p_.pbag->size() - 1;
    // index + 1 is in range because parse leaves out the terminal header, and zone + 1 below
    // because bags leaves out the terminal bag.
    const Span zones = cut(phdr[index].bag, phdr[index + 1].bag, bags);
    SfeGenValues global = preset_defaults();
    for (std::size_t zone = zones.begin; zone < zones.end; ++zone) {
      SfeGenValues values = global;
      bool had_instrument = false;
      const Span gens = cut((*p_.pbag)[zone].generator, (*p_.pbag)[zone + 1].generator, p_.pgen->size());
      for (std::size_t g = gens.begin; g < gens.end; ++g) {
        const Generator& gen = (*p_.pgen)[g];
        if (gen.op == kGenInstrument) {
          if (gen.amount < instrument_count()) {
            had_instrument = true;
            // The instrument is expanded at once with the values so far, so generators after it in
            // the zone do not reach its regions.
            if (!build_instrument(gen.amount, values, preset)) return false;
          }
          continue;
        }
        apply_generator(values, gen.op, gen.amount);
      }
      // Only the first zone can be global, and only if it named no instrument in range; later
      // zones then start from its values.
      if (zone == zones.begin && !had_instrument) global = values;
    }
    return true;
  }

 private:
  std::size_t instrument_count() const { return p_.inst->size() - 1; }

  bool build_instrument(std::size_t index, const SfeGenValues& preset_values, SfePreset& preset) {
    const std::vector<Instrument>& inst = *p_.inst;
    const std::size_t bags = p_.ibag->empty() ? 0 : p_.ibag->size() - 1;
    const Span zones = cut(inst[index].bag, inst[index + 1].bag, bags);
    SfeGenValues global = instrument_defaults();
    for (std::size_t zone = zones.begin; zone < zones.end; ++zone) {
      SfeGenValues values = global;
      bool had_sample = false;
      const Span gens = cut((*p_.ibag)[zone].generator, (*p_.ibag)[zone + 1].generator, p_.igen->size());
      for (std::size_t g = gens.begin; g < gens.end; ++g) {
        const Generator& gen = (*p_.igen)[g];
        if (gen.op != kGenSampleId) {
          apply_generator(values, gen.op, gen.amount);
          continue;
        }
        // Set before the checks below, so a first zone that names a sample is not taken as the
        // global one even when it yields no region.
        had_sample = true;
        if (!ranges_overlap(values, preset_values) || gen.amount >= p_.shdr->size()) continue;
        // Tested before the push, so the total can reach the limit but not pass it; false goes up
        // through build_preset, and parse drops the whole model.
        if (regions_ >= limits::kSoundFontRegions) return false;
        preset.regions.push_back(combine_region(values, preset_values, (*p_.shdr)[gen.amount], frame_count_));
        ++regions_;
      }
      if (zone == zones.begin && !had_sample) global = values;
    }
    return true;
  }

  const Pdta& p_;
  std::uint32_t frame_count_;
  std::size_t regions_ = 0;
};

SfeParseResult parse(SfeStream& stream) {
  std::optional<Chunk> riff = read_chunk(stream, nullptr);
  if (!riff || !riff->is("RIFF") || !riff->of_type("sfbk")) return {};
  auto model = std::make_unique<SfeFontModel>();
  Pdta pdta;
  bool have_samples = false;
  std::uint32_t left = riff->size;
  while (left >= 8) {
    const std::optional<Chunk> chunk = read_chunk(stream, &left);
    if (!chunk) return {};
    bool ok = true;
    if (chunk->is("LIST") && chunk->of_type("pdta")) {
      ok = read_pdta(stream, chunk->size, pdta);
    } else if (chunk->is("LIST") && chunk->of_type("sdta")) {
      ok = read_sdta(stream, chunk->size, *model, have_samples);
    } else {
      ok = stream.skip(chunk->size);
    }
    if (!ok) return {};
  }
  if (!pdta.phdr || !pdta.pbag || !pdta.pmod || !pdta.pgen || !pdta.inst || !pdta.ibag || !pdta.imod ||
      !pdta.igen || !pdta.shdr || !have_samples) {
    return {};
  }
  // Without its terminal record a list has no count.
  if (pdta.phdr->empty() || pdta.inst->empty()) return {};

  const std::size_t count = pdta.phdr->size() - 1;
  model->presets.resize(count);
  RegionBuilder builder(pdta, model->frame_count);
  for (std::size_t i = 0; i < count; ++i) {
    SfePreset& preset = model->presets[i];
    const PresetHeader& header = (*pdta.phdr)[i];
    preset.name = header.name;
    // The 20 bytes of a name need not end in a zero, so the last is given up for one.
    preset.name[19] = 0;
    preset.number = header.number;
    preset.bank = header.bank;
    if (!builder.build_preset(i, preset)) return {SfeParseStatus::kTooManyRegions, nullptr};
  }
  // Sorted only after building, since build_preset takes an index in file order. The sort is
  // stable, so presets sharing bank and number keep the file's order.
  std::stable_sort(model->presets.begin(), model->presets.end(), [](const SfePreset& a, const SfePreset& b) {
    return a.bank != b.bank ? a.bank < b.bank : a.number < b.number;
  });
  const auto is_compressed = [](const SfeSampleHeader& h) { return (h.sample_type & kSampleTypeCompressed) != 0; };
  const auto headers_end = pdta.shdr->end() - (pdta.shdr->empty() ? 0 : 1);  // the terminal one aside
  const bool compressed = std::any_of(pdta.shdr->begin(), headers_end, is_compressed);
  // Compressed samples are no error here: the status is kOk and the caller has to look at the
  // flag.
  return {SfeParseStatus::kOk, std::move(model), compressed};
}

}  // namespace

SfeParseResult sfe_parse_pdta(SfeStream& stream) noexcept {
  try {
    return parse(stream);
  } catch (const std::bad_alloc&) {
    // Unwinding has already freed the partial model, which a unique_ptr held.
    return {SfeParseStatus::kNoMemory, nullptr};
  }
}

}  // namespace corvalen::soundfont_engine
