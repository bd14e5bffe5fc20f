// Every sampled-audio fixture file, named by what it shows: the files the
// decoder tests and goldens play and that `corvalen-audio fixtures` writes.
#pragma once

#include <string>
#include <vector>

#include "support/audio/tag_builders.hpp"

namespace corvalen::test {

struct NamedFixture {
  std::string name;  // file name with its extension
  ByteVector bytes;
};

// A second melody whose loop (frames 11025..33074, or a quarter to three
// quarters of a second at other rates) the looping goldens play.
ByteVector mp3_loop_from_id3_tags();
ByteVector flac_loop_from_vorbis_comment();
ByteVector wav_ima_adpcm_with_smpl_loop();
ByteVector vorbis_loop_from_comments();
// At 48 kHz: frames 12000..35999.
ByteVector opus_loop_from_comments();

// All of them, one per format and flavour (the MP3 ones only when this
// libsndfile can encode MP3).
std::vector<NamedFixture> sampled_fixtures();

}  // namespace corvalen::test
