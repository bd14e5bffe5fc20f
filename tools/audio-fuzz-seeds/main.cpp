// Writes the seed files of the sampled-audio fuzz harnesses into
// fuzz/corpus/{wav,mp3,ogg}/: short files of every kind the decoders open,
// with loop tags, made by the tests' builders and encoders. Run by hand:
// corvalen-audio-fuzz-seeds
#include <fmt/format.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "support/audio/encoders.hpp"
#include "support/audio/ogg_encoders.hpp"
#include "support/audio/sampled_files.hpp"
#include "support/base/file_bytes.hpp"

namespace {

using namespace corvalen;

const std::filesystem::path kCorpusDir = std::filesystem::path(CORVALEN_SOURCE_DIR) / "fuzz" / "corpus";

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
  test::append_chunk(adpcm, "smpl", test::smpl_chunk_body({10, 60}), false);
  write_seed("wav", "ima-adpcm-smpl.wav", adpcm);
  write_seed("wav", "alaw.wav", *test::sndfile_encode(mono, test::SndfileCodec::Alaw));
  test::AiffOptions looped;
  looped.markers = {{1, 10, "a"}, {2, 100, "bc"}};
  looped.sustain = {{1, 2}};
  write_seed("wav", "loop.aiff", test::aiff_file(stereo, looped));
  test::AiffOptions sowt;
  sowt.form = "AIFC";
  sowt.compression = "sowt";
  sowt.bits = 24;
  write_seed("wav", "sowt.aifc", test::aiff_file(mono, sowt));
  write_seed("wav", "loop.flac", test::flac_encode(mono, {"LOOPSTART=10", "LOOPLENGTH=50"}));

  const test::WavSound longer = test::melody(8000, 1, 0.3);
  auto mp3 = *test::sndfile_encode(longer, test::SndfileCodec::Mp3);
  const std::vector<test::Id3Frame> frames{{"TXXX", test::txxx_body(0, "LOOPSTART", "100")},
                                          {"TXXX", test::txxx_utf16_body(1, "LOOPLENGTH", "800", true, true)}};
  auto tagged = test::id3v2_tag(3, frames);
  tagged.insert(tagged.end(), mp3.begin(), mp3.end());
  write_seed("mp3", "id3-loop.mp3", tagged);
  write_seed("mp3", "plain.mp3", mp3);

  write_seed("ogg", "vorbis-loop.ogg", test::encode_vorbis(longer, {"LOOPSTART=800", "LOOPLENGTH=1600"}));
  write_seed("ogg", "opus-loop.opus", test::encode_opus(test::melody(48000, 2, 0.1), {"LOOPSTART=960", "LOOPEND=3000"}).file);
  write_seed("ogg", "opus-mono.opus", test::encode_opus(test::melody(48000, 1, 0.06), {}).file);
  write_seed("ogg", "opus-empty-loop.opus", test::encode_opus(test::melody(48000, 1, 0.04), {"LOOPSTART=100", "LOOPEND=100"}).file);
  return 0;
}
