/*
 * Checks how audio data becomes a decoder. The kind found from the leading bytes selects a table
 * entry, and that entry supplies the builder, the type name and a flag that, together with the
 * caller's own flag, decides whether the result is wrapped in a resampler. create_decoder stops
 * once the decoder is built, while open_decoder also opens it and answers with the decoder or an
 * error. The recording builder passes what it was handed to the assertions through one shared
 * record, which has to be reset before its calls are counted.
 */
#include "audio/decoder/decoder_factory.hpp"

#include <gtest/gtest.h>

#include "audio/resample/resampler.hpp"
#include "support/audio/tone_decoder.hpp"

namespace corvalen::audio {
namespace {

using test::tone_factory;
using test::tone_file;
using test::ToneDecoder;
using test::ToneSpec;

const ToneSpec kTone{{22050, 1, SampleFormat::U8}, 100, 440};

// What a builder was handed, for the kind whose builder wraps itself.
struct BuilderCall {
  std::string_view type_name;
  std::string soundfont;
  bool resampled = false;
  int calls = 0;
};
// Sits at namespace scope because recording_builder is a free function with no object to write to.
// It keeps its values until reset, and type_name is a view, so the text behind it must outlive the
// assertions that read it.
BuilderCall last_call;

std::unique_ptr<Decoder> recording_builder(std::string_view type_name, const AudioSettings& settings,
                                           bool resampled, const lcf::LogSink&) {
  // The old count is read before the assignment replaces the whole record, so calls grows by one
  // while the other fields are overwritten.
  last_call = {type_name, settings.soundfont, resampled, last_call.calls + 1};
  return std::make_unique<ToneDecoder>(type_name);
}

TEST(DecoderFactory, TheBuiltInTableRegistersTheSampledFormats) {
  struct Case {
    AudioKind kind;
    std::string_view type_name;
    bool resampled;
  };
  const Case cases[] = {
      {AudioKind::Riff, "wav", true}, {AudioKind::Form, "wav", true}, {AudioKind::Flac, "wav", true},
      {AudioKind::Mpeg, "mp3", true}, {AudioKind::Wma, "wma", false},
  };
  for (const auto& c : cases) {
    const DecoderEntry& entry = DecoderFactory::built_in().entry(c.kind);
    EXPECT_NE(entry.build, nullptr) << c.type_name;
    EXPECT_EQ(entry.type_name, c.type_name);
    EXPECT_EQ(entry.resampled, c.resampled) << c.type_name;
  }
  // Three bytes that match no kind give an error here, not a null decoder as create_decoder does.
  const auto opened = open_decoder({1, 2, 3}, {}, true);
  ASSERT_FALSE(opened);
  EXPECT_EQ(fmt::format("{}", opened.error()), "audio decode error: unrecognized audio format");
}

TEST(DecoderFactory, MusicIsWrappedInACubicResampler) {
  const Bytes file = tone_file(kTone);
  const auto music = open_decoder(file, {}, true, tone_factory());
  ASSERT_TRUE(music) << music.error().format_message();
  // The cast is what proves the wrapping, since the type name alone cannot: the wrapper reports
  // the inner decoder's "wav".
  ASSERT_NE(dynamic_cast<Resampler*>(music->get()), nullptr);
  EXPECT_EQ((*music)->type_name(), "wav");
  EXPECT_EQ((*music)->format(), (AudioFormat{22050, 1, SampleFormat::F32})) << "opened through the resampler";

  const auto sound = open_decoder(file, {}, false, tone_factory());
  ASSERT_TRUE(sound);
  EXPECT_NE(dynamic_cast<ToneDecoder*>(sound->get()), nullptr) << "sound effects are resampled later";
  EXPECT_EQ((*sound)->format(), kTone.format);

  const auto built = create_decoder(file, {}, false, tone_factory());
  ASSERT_NE(built, nullptr);
  EXPECT_TRUE(built->is_finished()) << "create_decoder does not open";
}

TEST(DecoderFactory, EntriesDecideBuilderNameAndWrapping) {
  DecoderFactory factory;
  factory.register_kind(AudioKind::Wma, {recording_builder, "wma", false});
  factory.register_kind(AudioKind::Midi, {recording_builder, "midi", false});
  // Registering a builder for Unknown has no effect, so unrecognized data cannot reach a builder
  // even by way of a custom table.
  factory.register_kind(AudioKind::Unknown, {recording_builder, "none", true});
  EXPECT_EQ(factory.entry(AudioKind::Unknown).build, nullptr) << "unknown data has no builder";
  EXPECT_EQ(factory.entry(AudioKind::Riff).build, nullptr);

  AudioSettings settings;
  settings.soundfont = "GM.sf2";
  // Starts the count at zero, so the two successful builds below must bring it to exactly 2.
  last_call = {};
  // The caller asks for resampling with true, but the Wma entry was registered with false, and
  // wrapping needs both.
  const auto wma = create_decoder(Bytes{0x30, 0x26, 0xB2, 0x75}, settings, true, factory);
  ASSERT_NE(wma, nullptr);
  EXPECT_NE(dynamic_cast<ToneDecoder*>(wma.get()), nullptr) << "an entry that is not resampled stays bare";
  EXPECT_EQ(wma->type_name(), "wma");

  const auto midi = create_decoder(Bytes{'M', 'T', 'h', 'd'}, settings, true, factory);
  ASSERT_NE(midi, nullptr);
  EXPECT_EQ(midi->type_name(), "midi");
  EXPECT_EQ(last_call.type_name, "midi");
  EXPECT_EQ(last_call.soundfont, "GM.sf2") << "the builder sees the settings";
  // This is the caller's flag, not the entry's: the Midi entry says false, yet the builder
  // receives true.
  EXPECT_TRUE(last_call.resampled) << "and whether to wrap itself";
  EXPECT_EQ(last_call.calls, 2);

  // Both lookups give null without running a builder, which the unchanged count of 2 confirms.
  EXPECT_EQ(create_decoder(Bytes{'a', 'b', 'c', 'd'}, settings, true, factory), nullptr);
  EXPECT_EQ(create_decoder(Bytes{'R', 'I', 'F', 'F'}, settings, true, factory), nullptr)
      << "a kind without an entry";
  EXPECT_EQ(last_call.calls, 2);
}

TEST(DecoderFactory, OpenFailuresAreTheDecoders) {
  // Four bytes are enough to pick the kind, but six are too few for the tone header, so the error
  // comes from the decoder's own open. It must be the same with and without the wrapper.
  const Bytes cut = {'R', 'I', 'F', 'F', 0x22, 0x56};
  for (const bool resampled : {false, true}) {
    const auto opened = open_decoder(cut, {}, resampled, tone_factory());
    ASSERT_FALSE(opened);
    EXPECT_EQ(opened.error(), AudioError::decode("tone header too short"));
  }
}

}  // namespace
}  // namespace corvalen::audio
