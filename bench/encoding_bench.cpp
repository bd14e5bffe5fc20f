// Decoding speed of the text codecs: every text field of every record read
// goes through them.
#include <benchmark/benchmark.h>

#include "lcf/text/encoding.hpp"

namespace {

using corvalen::lcf::Bytes;
using corvalen::lcf::EncodingChoice;

constexpr std::size_t kInputSize = 1024 * 1024;

// A Japanese game's text: mostly two-byte characters with ASCII mixed in.
Bytes shift_jis_text() {
  const auto sjis = EncodingChoice::from_name("932");
  const Bytes line = sjis.encode_text("「勇者よ、魔王を倒してくれ！」 HP 120/120 ゴールドを 50G 手に入れた。\n");
  Bytes out;
  while (out.size() + line.size() <= kInputSize) out.insert(out.end(), line.begin(), line.end());
  return out;
}

Bytes windows_1252_text() {
  Bytes out(kInputSize);
  for (std::size_t i = 0; i < out.size(); ++i) out[i] = static_cast<std::uint8_t>(0x20 + i % 0xE0);
  return out;
}

void decode(benchmark::State& state, const char* encoding, const Bytes& input) {
  const auto choice = EncodingChoice::from_name(encoding);
  for (auto _ : state) benchmark::DoNotOptimize(choice.decode_bytes(input));
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * input.size()));
}

void BM_DecodeShiftJis(benchmark::State& state) {
  static const Bytes input = shift_jis_text();
  decode(state, "932", input);
}
BENCHMARK(BM_DecodeShiftJis);

void BM_DecodeWindows1252(benchmark::State& state) {
  static const Bytes input = windows_1252_text();
  decode(state, "1252", input);
}
BENCHMARK(BM_DecodeWindows1252);

}  // namespace

BENCHMARK_MAIN();
