// Feeds arbitrary bytes to the host's save description, as a file from the
// save browser, with the options the host may send. Whatever the bytes, the
// answer is one of the three results, written whole (NUL-terminated,
// well-formed UTF-8 JSON within the capacity) or not at all.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "input_parity.hpp"
#include "ios/save_description.hpp"
#include "lcf/text/unicode.hpp"

namespace {

void check_answer(std::span<const std::uint8_t> bytes, const char* options, std::size_t capacity) {
  std::string buffer(capacity, '\xAA');
  const std::int32_t result = corvalen::ios::describe_save(bytes.data(), bytes.size(), options, buffer.data(), capacity);
  if (result != 1 && result != -1 && result != -2) __builtin_trap();
  const std::size_t end = buffer.find('\0');
  if (end == std::string::npos) {
    // Nothing written: the buffer is untouched.
    if (std::ranges::any_of(buffer, [](char c) { return c != '\xAA'; })) __builtin_trap();
    return;
  }
  if (result == -2) __builtin_trap();
  const std::string_view answer(buffer.data(), end);
  if (!answer.starts_with('{') || !answer.ends_with('}') || !corvalen::lcf::is_valid_utf8(answer)) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::span<const std::uint8_t> bytes(data, size);
  // Each call reads the whole save, so the save is described twice: once
  // detecting the encoding, with room for any answer, and once in a named
  // encoding, with room for any answer or for little more than the refusal.
  check_answer(bytes, R"({"file_name":"Save01.nsd","encoding":"auto"})", 4096);
  check_answer(bytes, R"({"fileName":"Save05.dyn","encoding":"932"})", odd_byte_sum(bytes) ? 64 : 4096);
  return 0;
}
