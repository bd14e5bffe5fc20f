/*
 * Encodes short melodies into many audio formats, storing loop points in whatever metadata each
 * format has: ID3 frames, Vorbis comments, smpl chunks or AIFF markers. The format functions
 * return whole files as bytes, and sampled_fixtures collects them, together with unlooped
 * variants, under file names. An empty vector from the MP3 builder means that the encoder gave
 * nothing, and the list then omits that entry.
 */
#include "support/audio/sampled_fixtures.hpp"

#include "support/audio/encoders.hpp"
#include "support/audio/ogg_encoders.hpp"
#include "support/audio/sampled_files.hpp"

namespace corvalen::test {
namespace {

ByteVector with_id3(ByteVector audio, std::vector<Id3Frame> frames) {
  ByteVector file = id3v2_tag(3, frames);
  file.insert(file.end(), audio.begin(), audio.end());
  return file;
}

}  // namespace

ByteVector mp3_loop_from_id3_tags() {
  const auto mp3 = sndfile_encode(melody(44100, 2, 1.0), SndfileCodec::Mp3);
  if (!mp3) return {};
  // The loop end is implied: 11025 + 22050 = 33075, the same point the FLAC file names directly
  // with LOOPEND.
  return with_id3(*mp3, {{"TXXX", txxx_body(0, "LOOPSTART", "11025")}, {"TXXX", txxx_body(3, "LOOPLENGTH", "22050")}});
}

ByteVector flac_loop_from_vorbis_comment() {
  return flac_encode(melody(44100, 2, 1.0), {"LOOPSTART=11025", "LOOPEND=33075"});
}

ByteVector wav_ima_adpcm_with_smpl_loop() {
  ByteVector file = *sndfile_encode(melody(22050, 1, 1.0), SndfileCodec::ImaAdpcm);
  // A smpl loop names its last played frame. At 22050 Hz, three quarters of a second is frame
  // 16537 rounded down, so the end is 16536.
  append_chunk(file, "smpl", smpl_chunk_body({5512, 16536}), false);
  return file;
}

ByteVector vorbis_loop_from_comments() {
  return encode_vorbis(melody(44100, 2, 1.0), {"LOOPSTART=11025", "LOOPLENGTH=22050"});
}

ByteVector opus_loop_from_comments() {
  return encode_opus(melody(48000, 2, 1.0), {"LOOPSTART=12000", "LOOPLENGTH=24000"}).file;
}

std::vector<NamedFixture> sampled_fixtures() {
  const WavSound stereo = melody(44100, 2, 1.0);
  const WavSound mono = melody(22050, 1, 1.0);
  std::vector<NamedFixture> fixtures{
      {"WavPcm8.wav", wav_file(mono, 8)},
      {"WavPcm16WithSmplLoop.wav", wav_file(stereo, 16, SmplLoop{11025, 33074})},
      {"WavPcm24.wav", wav_file(stereo, 24)},
      {"WavPcm32.wav", wav_file(mono, 32)},
      {"WavFloat.wav", float_wav_file(stereo)},
      {"WavImaAdpcmWithSmplLoop.wav", wav_ima_adpcm_with_smpl_loop()},
      {"WavMsAdpcm.wav", *sndfile_encode(mono, SndfileCodec::MsAdpcm)},
      {"WavAlaw.wav", *sndfile_encode(mono, SndfileCodec::Alaw)},
      {"WavUlaw.wav", *sndfile_encode(mono, SndfileCodec::Ulaw)},
      {"Aiff16WithSustainLoop.aiff", aiff_file(stereo, [] {
         AiffOptions options;
         // AIFF markers lie between frames, so the end is 33075 here but 33074 in the smpl loop
         // above.
         options.markers = {{1, 11025, "start"}, {2, 33075, "end"}};
         // These are marker IDs, not positions.
         options.sustain = {{1, 2}};
         return options;
       }())},
      {"AifcSowt24.aiff", aiff_file(mono, [] {
         AiffOptions options;
         options.form = "AIFC";
         // "sowt" means little-endian samples, the reverse of plain AIFF.
         options.compression = "sowt";
         options.bits = 24;
         return options;
       }())},
      {"FlacLoopFromVorbisComment.flac", flac_loop_from_vorbis_comment()},
      {"VorbisLoopFromComments.ogg", vorbis_loop_from_comments()},
      {"VorbisMono.ogg", encode_vorbis(mono, {})},
      {"OpusLoopFromComments.opus", opus_loop_from_comments()},
      {"OpusMono.opus", encode_opus(melody(48000, 1, 1.0), {}).file},
  };
  if (auto mp3 = mp3_loop_from_id3_tags(); !mp3.empty()) fixtures.push_back({"Mp3LoopFromId3Tags.mp3", std::move(mp3)});
  return fixtures;
}

}  // namespace corvalen::test
