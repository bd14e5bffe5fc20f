/*
 * Stores patches in two maps and checks their ranges. Lookups answer null for a missing key and
 * leave falling back to -1 to the caller. Drums are checked on insertion, melodic patches only by
 * load_defaults().
 */
#include "audio/midi/synth/fm_instrument_bank.hpp"

namespace corvalen::audio {
namespace {

bool in(std::int32_t value, std::int32_t high) { return value >= 0 && value <= high; }

FmPatch half_note_sine() {
  FmPatch patch;
  patch.operators[0] = {31, 0, 0, 15, 0, 0, 0, 0, 0, 0};
  for (int op = 1; op < 4; ++op) patch.operators[op] = {0, 0, 0, 15, 0, 127, 0, 0, 0, 0};
  patch.algorithm = 7;
  return patch;
}

// The pointer goes into the map's own node, so later insertions leave it valid, but clear() does
// not.
template <typename Map>
const typename Map::mapped_type* find(const Map& map, std::int32_t key) {
  const auto it = map.find(key);
  return it == map.end() ? nullptr : &it->second;
}

}  // namespace

bool FmPatch::is_valid() const {
  for (const FmOperatorPatch& op : operators) {
    if (!in(op.attack_rate, 31) || !in(op.decay_rate, 31) || !in(op.sustain_rate, 31) || !in(op.release_rate, 15) ||
        !in(op.sustain_level, 15) || !in(op.total_level, 127) || !in(op.key_scale, 3) || !in(op.multiple, 15) ||
        !in(op.detune, 7) || !in(op.ams, 3))
      return false;
  }
  return in(algorithm, 7) && in(feedback, 7) && in(lfo, 7);
}

// Drums get no fall-back entry here, so a drum note finds nothing until records are inserted.
void FmInstrumentBank::clear() {
  melodic_.clear();
  drums_.clear();
  melodic_[-1] = half_note_sine();
}

// Adds to what the bank already holds; a record under an existing key replaces that entry.
void FmInstrumentBank::load_defaults() {
  for (const FmMelodicRecord& record : fm_melodic_patches())
    if (record.patch.is_valid()) insert_melodic(record.program, record.patch);
  for (const FmDrumRecord& record : fm_drum_patches()) insert_drum(record.key, record.drum);
}

bool FmInstrumentBank::insert_drum(std::int32_t key, const FmDrumPatch& drum) {
  // Negative keys pass, which lets the fall-back be stored under -1.
  if (!drum.patch.is_valid() || key >= 128 || !in(drum.panpot, 16383)) return false;
  drums_[key] = drum;
  return true;
}

const FmPatch* FmInstrumentBank::melodic(std::int32_t key) const { return find(melodic_, key); }
const FmDrumPatch* FmInstrumentBank::drum(std::int32_t key) const { return find(drums_, key); }

}  // namespace corvalen::audio
