// The patches one FM synthesiser plays: melodic patches by program and
// drum patches by key, each map with a fall-back entry under key -1.
// Inserting under an existing key replaces the entry.
#pragma once

#include <cstdint>
#include <map>

#include "audio/midi/synth/fm_patch.hpp"

namespace corvalen::audio {

class FmInstrumentBank {
 public:
  // Only the default melodic patch: a plain sine at half the note.
  FmInstrumentBank() { clear(); }

  void clear();
  // The built-in sound set; invalid records are skipped.
  void load_defaults();
  // Inserted only when the patch is valid, key < 128 and panpot < 16384.
  bool insert_drum(std::int32_t key, const FmDrumPatch& drum);
  void insert_melodic(std::int32_t program, const FmPatch& patch) { melodic_[program] = patch; }

  const FmPatch* melodic(std::int32_t key) const;
  const FmDrumPatch* drum(std::int32_t key) const;

 private:
  std::map<std::int32_t, FmPatch> melodic_;
  std::map<std::int32_t, FmDrumPatch> drums_;
};

}  // namespace corvalen::audio
