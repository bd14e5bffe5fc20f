// Writes the seed files of the audio fuzz harnesses into
// fuzz/corpus/{wav,mp3,ogg,smf,fm_synth,tracker,sf2,sf_store}/: short files of
// every kind the decoders open, with loop tags or loop markers, message
// streams for the FM synthesiser, and small SoundFonts in both forms, made
// by the tests' builders and encoders. Run by hand:
// corvalen-audio-fuzz-seeds
#include <fmt/format.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "support/audio/encoders.hpp"
#include "support/audio/midi_fixtures.hpp"
#include "support/audio/module_fixtures.hpp"
#include "support/audio/ogg_encoders.hpp"
#include "support/audio/sampled_files.hpp"
#include "support/audio/sf2_builder.hpp"
#include "support/audio/smf_builder.hpp"
#include "support/base/file_bytes.hpp"

namespace {

using namespace corvalen;

// Taken from a macro fixed at build time, so the seeds do not depend on the folder the tool is run
// from.
const std::filesystem::path kCorpusDir = std::filesystem::path(CORVALEN_SOURCE_DIR) / "fuzz" / "corpus";

// Prefixes the file name with "seed-". The first failed write ends the program with status 1,
// leaving the seeds written before it in place.
void write_seed(const std::string& harness, const std::string& name, const std::vector<std::uint8_t>& bytes) {
  if (auto written = test::write_whole_file(kCorpusDir / harness / ("seed-" + name), bytes); !written) {
    fmt::print(stderr, "corvalen-audio-fuzz-seeds: {}\n", written.error());
    std::exit(1);
  }
}

}  // namespace

int main() {
  const test::WavSound mono = test::melody(8000, 1, 0.02);
  const test::WavSound stereo = test::melody(8000, 2, 0.02);
  write_seed("wav", "pcm16-smpl.wav", test::wav_file(stereo, 16, test::SmplLoop{20, 99}));
  write_seed("wav", "pcm8.wav", test::wav_file(mono, 8));
  write_seed("wav", "pcm24.wav", test::wav_file(mono, 24));
  write_seed("wav", "float.wav", test::float_wav_file(mono));
  auto adpcm = *test::sndfile_encode(mono, test::SndfileCodec::ImaAdpcm);
  // The loop is appended to the finished encoding as a chunk of its own, since the encoder is
  // given only the sound and the codec.
  test::append_chunk(adpcm, "smpl", test::smpl_chunk_body({10, 60}), false);
  write_seed("wav", "ima-adpcm-smpl.wav", adpcm);
  write_seed("wav", "alaw.wav", *test::sndfile_encode(mono, test::SndfileCodec::Alaw));
  test::AiffOptions looped;
  // The sustain loop names marker ids, not positions: markers 1 and 2 make it run from 10 to 100.
  // Names of one and two letters cover both paddings of an AIFF string, which is filled up to an
  // even size with its length byte.
  looped.markers = {{1, 10, "a"}, {2, 100, "bc"}};
  looped.sustain = {{1, 2}};
  write_seed("wav", "loop.aiff", test::aiff_file(stereo, looped));
  test::AiffOptions sowt;
  sowt.form = "AIFC";
  // "sowt" marks little-endian samples, where AIFF otherwise stores them big-endian.
  sowt.compression = "sowt";
  sowt.bits = 24;
  write_seed("wav", "sowt.aifc", test::aiff_file(mono, sowt));
  write_seed("wav", "loop.flac", test::flac_encode(mono, {"LOOPSTART=10", "LOOPLENGTH=50"}));

  const test::WavSound longer = test::melody(8000, 1, 0.3);
  auto mp3 = *test::sndfile_encode(longer, test::SndfileCodec::Mp3);
  // One loop tag uses text encoding 0, Latin-1, and the other encoding 1, UTF-16, so a single file
  // exercises both decoders.
  const std::vector<test::Id3Frame> frames{{"TXXX", test::txxx_body(0, "LOOPSTART", "100")},
                                          {"TXXX", test::txxx_utf16_body(1, "LOOPLENGTH", "800", true, true)}};
  auto tagged = test::id3v2_tag(3, frames);
  // The tag has to stand in front of the audio. The audio is copied rather than moved, because the
  // untagged file is written from it next.
  tagged.insert(tagged.end(), mp3.begin(), mp3.end());
  write_seed("mp3", "id3-loop.mp3", tagged);
  write_seed("mp3", "plain.mp3", mp3);

  write_seed("ogg", "vorbis-loop.ogg", test::encode_vorbis(longer, {"LOOPSTART=800", "LOOPLENGTH=1600"}));
  write_seed("ogg", "opus-loop.opus", test::encode_opus(test::melody(48000, 2, 0.1), {"LOOPSTART=960", "LOOPEND=3000"}).file);
  write_seed("ogg", "opus-mono.opus", test::encode_opus(test::melody(48000, 1, 0.06), {}).file);
  // Start and end are equal, which gives a loop of zero length.
  write_seed("ogg", "opus-empty-loop.opus", test::encode_opus(test::melody(48000, 1, 0.04), {"LOOPSTART=100", "LOOPEND=100"}).file);

  write_seed("smf", "piano-pedal-bend.mid", test::piano_chords_with_pedal_and_bend());
  write_seed("smf", "drums.mid", test::drum_kit_hihat_cuts());
  write_seed("smf", "loop-marker.mid", test::loop_marker_song());
  write_seed("smf", "village.mid", test::village_song());
  // The division 0xE728 is in SMPTE form: its high byte is -25, for 25 frames a second, and its
  // low byte 0x28 gives 40 ticks a frame, so 1000 ticks a second.
  write_seed("smf", "format2-smpte.mid",
             test::smf_file(2, 0xE728,
                            {test::SmfTrack().meta(0, 0x54, {0x20, 0, 0, 5, 0}).sysex(0, {0x41, 0x10, 0x42}).note_on(10, 0, 60, 90).end(40),
                             test::SmfTrack().note_on(0, 1, 64, 90).escape(5, {1, 2}).note_off(40, 1, 64).end()}));
  // The raw event has data bytes but no status byte. It relies on running status from the note-on
  // before it, so no other kind of event may be put between them.
  write_seed("smf", "loop-end.mid",
             test::smf_file(1, 96,
                            {test::SmfTrack().tempo(0, 300'000).control(96, 0, 116, 0).control(96, 0, 117, 0).end(),
                             test::SmfTrack().note_on(0, 9, 42, 100).raw(48, {46, 100}).note_off(48, 9, 46).end()}));

  for (const auto& fixture : test::module_fixtures()) write_seed("tracker", fixture.name, fixture.bytes);

  // The FM harness reads chunks: a kind byte below 0x80 and three message
  // bytes, 0x80..0xBF and that many SysEx bytes (low nibble), or a render.
  write_seed("fm_synth", "notes-pedal-render",
             {0, 0xB0, 64, 127, 0, 0x90, 60, 100, 0, 0x90, 64, 100, 0xC3, 0, 0x80, 60, 0, 0xC1, 0, 0xB0, 64, 0, 0xC2});
  // 0x89 announces nine SysEx bytes, 0xF0 to 0xF7. The bank select must come before the program
  // change that puts it into effect. After a kind byte 0xC1 is that program change; at the start
  // of a chunk it would be a render.
  write_seed("fm_synth", "drums-xg-bend",
             {0x89, 0xF0, 0x43, 0x10, 0x4C, 0x00, 0x00, 0x7E, 0x00, 0xF7, 0, 0xB1, 0, 127, 0, 0xC1, 0, 0,
              0, 0x91, 42, 100, 0, 0x91, 46, 100, 0, 0xE1, 0x7F, 0x7F, 0xC4, 0, 0xFE, 0, 0, 0xCF, 0xCF});
  // Controllers 101 and 100 select parameter 0, the bend range, before controller 6 sets it to 24.
  // Channel pressure has one data byte, so a zero fills the third place.
  write_seed("fm_synth", "rpn-modulation-mono",
             {0, 0xB0, 101, 0, 0, 0xB0, 100, 0, 0, 0xB0, 6, 24, 0, 0xB0, 1, 127, 0, 0xB0, 126, 0, 0, 0xD0, 90, 0,
              0, 0x90, 50, 100, 0, 0x90, 55, 100, 0, 0xB0, 69, 100, 0xC8});

  // Small fonts: a looped tone with a filter and vibrato, a drum kit entry
  // with an exclusive class. The SoundFont harness reads MIDI from the
  // input's end: three bytes a message, the count in the last byte.
  auto small_font = [](bool streaming) {
    // The loop from 100 to 500 lies inside the 600 frames, and root key 69 is the MIDI key of the
    // 440 Hz tone.
    test::Sf2Font font = test::single_sample_font(
        {"tone", test::sine_frames(440, 22050, 600, 0.5), 100, 500, 22050, 69},
        {{test::kOpSampleModes, 1}, {test::kOpFilterCutoff, 6000}, {test::kOpVibLfoToPitch, 20},
         {test::kOpExclusiveClass, 1}});
    // Bank 128 is where SoundFonts keep percussion; the kit reuses instrument 0.
    font.presets.push_back({"kit", 0, 128, {{{{test::kOpInstrument, 0}}}}});
    font.compressed = streaming;
    return test::build_sf2(font);
  };
  // Eight messages in 24 bytes; the program change at the end is padded with a zero to keep to
  // three.
  const std::vector<std::uint8_t> song{0x90, 69, 100, 0xB0, 64, 127, 0x80, 69, 0, 0xE0, 0x7F, 0x7F,
                                       0x99, 42, 90, 0x99, 42, 90, 0xB0, 64, 0, 0xC0, 1, 0};
  for (const bool streaming : {false, true}) {
    std::vector<std::uint8_t> seed = small_font(streaming);
    seed.insert(seed.end(), song.begin(), song.end());
    // Holds the song's length in bytes, 24, so a song can have at most 255.
    seed.push_back(static_cast<std::uint8_t>(song.size()));
    write_seed("sf2", streaming ? "streaming-song" : "plain-song", seed);
  }
  write_seed("sf_store", "streaming.sf3", small_font(true));
  return 0;
}
