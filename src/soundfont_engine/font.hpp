// An opened font: the mapped file and either its parsed model (plain mode)
// or its streaming sample store, behind an atomic reference count.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>

#include "soundfont_engine/api.hpp"
#include "soundfont_engine/parse/font_model.hpp"
#include "soundfont_engine/store/sample_store.hpp"

namespace corvalen::soundfont_engine {

struct SfeFontData {
  SfeFontData() = default;
  SfeFontData(const SfeFontData&) = delete;
  SfeFontData& operator=(const SfeFontData&) = delete;
  ~SfeFontData();

  const SfeFontModel& model() const { return store ? store->model() : *plain_model; }

  std::int32_t mode = kSfeModePlain;
  const std::uint8_t* file = nullptr;
  std::size_t file_size = 0;
  bool unmap = false;  // the file is our own mapping
  int descriptor = -1;
  std::unique_ptr<SfeSampleStore> store;  // streaming mode
  std::unique_ptr<SfeFontModel> plain_model;
};

// Every synthesiser holds a reference, so a font outlives them all and its
// model needs no count of its own.
struct SfeFont {
  std::atomic<std::uint32_t> references{1};
  SfeFontData data;
};

// The font in `bytes`, which must outlive it: the same opening as a file's
// after the mapping (tests and fuzzing read fonts from memory).
SfeFont* sfe_open_font_memory(const std::uint8_t* bytes, std::size_t size, std::uint64_t budget,
                              std::int32_t* error) noexcept;

}  // namespace corvalen::soundfont_engine
