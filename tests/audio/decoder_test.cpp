/*
 * Tests the reading loop that DecoderBase builds on a derived decoder's fill, rewind and
 * is_finished. decode takes bytes from fill, rewinds at the end if looping, and zeroes whatever
 * part of the buffer stays unfilled. decode_all repeats such reads in blocks until the stream
 * ends, and open_reader collects a stream's bytes and hands them to open. The scripted decoder
 * yields predictable bytes and counts its fills, so the tests can check both the data and the
 * number of passes.
 */
#include "audio/decoder/decoder.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>

#include "audio/decoder/decoder_base.hpp"
#include "vfs/fs/memory_stream.hpp"

namespace corvalen::audio {
namespace {

// A stream of `length` bytes counting 1, 2, 3, ...; after a rewind it
// holds `length_after_rewind` bytes. With `late_end` it reports the end
// only once a fill found nothing, as a codec stream does.
class ScriptedDecoder : public DecoderBase {
 public:
  // Both lengths start equal, so a rewind replays the same stream unless a test changes
  // length_after_rewind_ first.
  explicit ScriptedDecoder(std::size_t length) : DecoderBase("test"), length_after_rewind_(length), length_(length) {}

  std::size_t length_after_rewind_;
  bool late_end_ = false;
  bool failing_ = false;
  int fills_ = 0;
  Bytes opened_;

  // Only keeps the bytes for comparison; the scripted length and position do not depend on them.
  AudioResult<void> open(Bytes data) override {
    opened_ = std::move(data);
    return {};
  }
  std::int32_t fill(std::span<std::uint8_t> out) override {
    ++fills_;
    if (failing_) {
      // The text is stored before the failure is returned, so that error_text() can explain the -1
      // to the caller of decode.
      state_.error_text = "broken";
      return -1;
    }
    // The unsigned subtraction cannot wrap: position_ grows by no more than what remains, and
    // rewind sets it to 0 along with changing the length.
    const std::size_t n = std::min(out.size(), length_ - position_);
    // Each value is the byte's position plus one, cut to eight bits, so the 256th byte is 0 and
    // the 257th is 1 again.
    for (std::size_t i = 0; i < n; ++i) out[i] = static_cast<std::uint8_t>(position_ + i + 1);
    position_ += n;
    // Handing out the last bytes does not set this. With late_end_ the stream therefore still
    // counts as unfinished until one more fill returns 0.
    saw_end_ = n == 0;
    return static_cast<std::int32_t>(n);
  }
  bool rewind() override {
    position_ = 0;
    length_ = length_after_rewind_;
    // If the mark stayed set, a late_end_ stream would look finished straight after its restart.
    saw_end_ = false;
    return true;
  }
  bool seek(std::int64_t, vfs::SeekFrom) override { return false; }
  std::int64_t tell() const override { return static_cast<std::int64_t>(position_); }
  bool is_finished() const override { return late_end_ ? saw_end_ : position_ >= length_; }
  AudioFormat format() const override { return {}; }
  bool set_format(AudioFormat) override { return false; }
  std::int32_t ticks() const override { return 0; }

 private:
  std::size_t length_;
  std::size_t position_ = 0;
  bool saw_end_ = false;
};

// Reading fails while seeking succeeds, so an error seen by the test can only come from the read.
class FailingStream : public vfs::ReadStream {
 public:
  vfs::VfsResult<std::size_t> read(std::span<std::uint8_t>) override {
    return std::unexpected(vfs::VfsError::io(vfs::IoError::own(vfs::IoErrorKind::Other, "disk gone")));
  }
  vfs::VfsResult<std::uint64_t> seek(std::int64_t, vfs::SeekFrom) override { return 0; }
};

TEST(LoopingRead, PlainReads) {
  ScriptedDecoder decoder(10);
  Bytes buffer(16, 0xAA);
  EXPECT_EQ(decoder.decode(std::span(buffer).first(0)), 0) << "an empty buffer";
  // An empty buffer is answered without asking the derived decoder for data.
  EXPECT_EQ(decoder.fills_, 0);
  EXPECT_EQ(decoder.decode(std::span(buffer).first(4)), 4);
  EXPECT_EQ(buffer[0], 1);
  EXPECT_EQ(buffer[4], 0xAA) << "bytes beyond the buffer given stay";
  EXPECT_EQ(decoder.decode(buffer), 6) << "not looping: the end answers what was left";
  EXPECT_EQ(buffer[5], 10);
  EXPECT_TRUE(std::all_of(buffer.begin() + 6, buffer.end(), [](std::uint8_t b) { return b == 0; }))
      << "the rest of the buffer is zeroed";
  EXPECT_EQ(decoder.decode(buffer), 0);
  EXPECT_EQ(decoder.loop_count(), 0);
}

TEST(LoopingRead, LoopsRestartUntilTheBufferIsFull) {
  ScriptedDecoder decoder(3);
  decoder.set_looping(true);
  Bytes buffer(8);
  EXPECT_EQ(decoder.decode(buffer), 8);
  // The buffer takes 3 + 3 + 2 bytes, which needs two rewinds and leaves the third pass
  // unfinished.
  EXPECT_EQ(buffer, (Bytes{1, 2, 3, 1, 2, 3, 1, 2}));
  EXPECT_EQ(decoder.loop_count(), 2);
}

TEST(LoopingRead, ALoopTooShortForTheBufferStopsAfterTenRestarts) {
  ScriptedDecoder decoder(2);
  decoder.set_looping(true);
  Bytes buffer(100, 0xAA);
  // Passes at depths 0 to 10: the tenth restart is the last.
  EXPECT_EQ(decoder.decode(buffer), 22);
  // Eleven passes of two bytes make the 22 bytes, with ten rewinds between them, so the loop count
  // is one below the fill count. The limit keeps a tiny loop from restarting without bound.
  EXPECT_EQ(decoder.loop_count(), 10);
  EXPECT_EQ(decoder.fills_, 11);
  EXPECT_EQ(buffer[21], 2);
  EXPECT_EQ(buffer[22], 0);
}

TEST(LoopingRead, ARestartThatYieldsNothingEndsTheRead) {
  ScriptedDecoder decoder(5);
  decoder.length_after_rewind_ = 0;
  decoder.set_looping(true);
  Bytes buffer(16);
  // The first fill gives 5 bytes, then the restart is counted and its fill gives 0. Stopping there
  // avoids further restarts that could make no progress.
  EXPECT_EQ(decoder.decode(buffer), 5);
  EXPECT_EQ(decoder.loop_count(), 1);
  EXPECT_EQ(decoder.fills_, 2);
}

TEST(LoopingRead, AFailureZeroesTheBufferAndPassesOn) {
  ScriptedDecoder decoder(5);
  decoder.failing_ = true;
  Bytes buffer(8, 0xAA);
  EXPECT_EQ(decoder.decode(buffer), -1);
  // The fill wrote nothing, so the zeros show that decode clears old contents on failure too.
  EXPECT_EQ(buffer, Bytes(8, 0));
  EXPECT_EQ(decoder.error_text(), "broken");
}

TEST(ReadAll, GathersTheStreamInBlocks) {
  struct Case {
    const char* what;
    std::size_t length;
    bool late_end;
    int fills;
  };
  // The fill counts follow from blocks of 8192 bytes: 3 * 8192 + 5 takes three full blocks and one
  // of 5 bytes. An exact multiple needs an extra fill only if the end shows up late.
  const Case cases[] = {
      {"a short stream", 100, false, 1},
      {"an exact multiple sees the end", 2 * 8192, false, 2},
      {"an exact multiple makes one more pass that answers 0", 2 * 8192, true, 3},
      {"a long stream", 3 * 8192 + 5, false, 4},
      {"an empty stream", 0, true, 1},
  };
  for (const Case& c : cases) {
    ScriptedDecoder decoder(c.length);
    decoder.late_end_ = c.late_end;
    const Bytes all = decoder.decode_all();
    EXPECT_EQ(all.size(), c.length) << c.what;
    EXPECT_EQ(decoder.fills_, c.fills) << c.what;
    if (!all.empty()) {
      // The last byte is the length modulo 256, for example 24581 gives 5, so a lost or repeated
      // block tail would show.
      EXPECT_EQ(all.back(), static_cast<std::uint8_t>(c.length)) << c.what;
    }
  }
}

TEST(OpenReader, ReadsTheStreamThenOpens) {
  ScriptedDecoder decoder(0);
  const Bytes data = {'M', 'T', 'h', 'd', 0};
  vfs::MemoryReadStream stream(data);
  ASSERT_TRUE(decoder.open_reader(stream));
  EXPECT_EQ(decoder.opened_, data);

  FailingStream failing;
  const auto failed = decoder.open_reader(failing);
  ASSERT_FALSE(failed);
  // The stream's own message is kept, but it arrives as a decode error with a "read error: "
  // prefix.
  EXPECT_EQ(failed.error(), AudioError::decode("read error: I/O error: disk gone"));
}

TEST(DecoderBase, FixedAnswers) {
  ScriptedDecoder decoder(0);
  EXPECT_EQ(decoder.type_name(), "test");
  EXPECT_EQ(decoder.pitch(), 100);
  // The base refuses a pitch change, and the refusal must leave the reported pitch at 100.
  EXPECT_FALSE(decoder.set_pitch(150));
  EXPECT_EQ(decoder.pitch(), 100);
  EXPECT_TRUE(decoder.is_usable());
  EXPECT_EQ(decoder.error_text(), "");
  EXPECT_EQ(decoder.gains(), (Gains{100.0f, 100.0f}));
  EXPECT_EQ(decoder.pan(), 50);
  decoder.set_pan(0);
  EXPECT_EQ(decoder.pan(), 0);
  decoder.increment_loop_count();
  EXPECT_EQ(decoder.loop_count(), 1);
  decoder.set_looping(true);
  EXPECT_TRUE(decoder.is_looping());
  decoder.pause();
  // Pausing, advancing the clock and resuming must not move the position of a decoder that relies
  // on the base behaviour.
  decoder.advance_midi_clock(1000);
  decoder.resume();
  EXPECT_EQ(decoder.tell(), 0);
}

}  // namespace
}  // namespace corvalen::audio
