// The cursor over LCF bytes, the binary container of the RPG Maker 2000/2003
// database, map tree, maps and saves: BER integers, the chunk loop every
// record reader runs, the readers of single fields and the layout of lists
// of records.
//
// A record is a run of chunks (BER id, BER size, size bytes of data) ended
// by id 0 or by the end of the data. Reading starts from the record's
// defaults and overwrites only the fields whose chunks appear, so unknown
// ids, sizes that do not fit the field's type and missing terminators are
// tolerated; only bytes that run past the end of the data are errors. Every
// error ends the read at once and travels up unchanged.
//
// The bytes are untrusted: nothing is reserved for a count before the count
// has been compared with the bytes left, so a damaged file costs memory in
// proportion to the data actually present.
#pragma once

#include <algorithm>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "lcf/limits.hpp"
#include "lcf/propagate.hpp"
#include "lcf/reader/flag_set.hpp"
#include "lcf/reader/lcf_error.hpp"
#include "lcf/text/encoding.hpp"

namespace corvalen::lcf {

// One read of one byte sequence. It borrows the bytes (they must outlive
// it) and never copies or changes them. The position never exceeds the
// length.
class LcfReader {
 public:
  // BER groups carry 7 bits; more than five groups cannot be a 32-bit value.
  static constexpr int kMaxBerBytes = 5;

  // Texts are decoded with EncodingChoice::from_name(encoding_name). Never
  // fails: the caller checks encoding().recognised and refuses the name
  // itself when it must.
  LcfReader(std::span<const std::uint8_t> data, std::string_view encoding_name);

  // Every text read becomes one character per byte (U+0000..U+00FF), so the
  // bytes can be recovered with to_latin1_bytes; used to read a file before
  // its encoding is known.
  static LcfReader raw(std::span<const std::uint8_t> data);

  // A big-endian base-128 integer of at most 5 significant bytes; bits
  // beyond 32 are dropped. At the end of the data it reads as 0 without
  // moving: that is how records and lists find their end. A run of more
  // than five bytes with the high bit set reads as 0 and is consumed up to
  // its last byte. A value cut off by the end of the data is a Ber error at
  // the data length.
  LcfResult<std::uint32_t> read_ber() {
    if (std::uint32_t value = 0; read_short_ber(value)) return value;
    if (const auto value = read_multi_byte_ber()) return *value;
    return cut_off_ber_error();
  }
  // read_ber for a BER of one or two bytes (ids, sizes, command codes and
  // most values), without the cost of a result that may hold an error;
  // false, without moving, for anything else.
  bool read_short_ber(std::uint32_t& value) {
    if (position_ < data_.size() && data_[position_] < 0x80) {
      value = data_[position_++];
      return true;
    }
    if (data_.size() - position_ >= 2 && data_[position_ + 1] < 0x80) {
      value = (std::uint32_t{data_[position_]} & 0x7Fu) << 7 | data_[position_ + 1];
      position_ += 2;
      return true;
    }
    return false;
  }

  // The next `count` bytes, consumed. Eof (offset = position, wanted =
  // count) when they run past the data; the position does not move then.
  LcfResult<std::span<const std::uint8_t>> read_bytes(std::uint64_t count) {
    if (count > remaining()) return eof_error(count);
    const auto bytes = data_.subspan(position_, static_cast<std::size_t>(count));
    position_ += bytes.size();
    return bytes;
  }

  // One byte per flag, any non-zero byte is true; fails as read_bytes.
  LcfResult<FlagSet> read_flag_set(std::uint64_t count);

  // Stored text bytes decoded in the reader's encoding. Once
  // count_doubtful_texts was called, a result holding U+FFFD or a
  // private-use character (contains_doubtful_character) is counted: the
  // game was likely written in another encoding.
  std::string decode_text(std::span<const std::uint8_t> bytes);
  // decode_text onto the end of `out`, counted the same way.
  void append_decoded_text(std::span<const std::uint8_t> bytes, std::string& out);
  // Starts counting doubtful texts. Reading never depends on the count and
  // only tools report it, so a plain read skips the second look at every
  // text it costs.
  void count_doubtful_texts() { counting_doubtful_ = true; }
  // The texts decode_text found doubtful since counting started.
  std::size_t doubtful_texts() const { return doubtful_texts_; }

  const EncodingChoice& encoding() const { return encoding_; }
  std::span<const std::uint8_t> data() const { return data_; }
  std::size_t length() const { return data_.size(); }
  std::size_t position() const { return position_; }
  std::size_t remaining() const { return data_.size() - position_; }
  bool at_end() const { return position_ >= data_.size(); }

  // Clamped to the length. Going back is how the chunk loop returns to a
  // chunk's end after a damaged nested record or list read on past it;
  // such bytes are then read again, and nesting multiplies that. Over one
  // read, going back may cover limits::kLcfRereadFactor times the length in
  // total; a move back beyond that goes to the end instead, so the data
  // counts as exhausted and time and memory stay proportional to the file.
  // Well-formed data never goes back.
  void seek(std::size_t position) {
    if (position >= position_) {
      position_ = std::min(position, data_.size());
    } else {
      seek_back(position);
    }
  }

  // min(chunk_start + size, length) without overflow; a negative size
  // reaches past the end of the data.
  std::size_t chunk_end(std::size_t chunk_start, std::int64_t size) const {
    if (size < 0 || chunk_start >= data_.size()) return data_.size();
    const std::size_t room = data_.size() - chunk_start;
    return static_cast<std::uint64_t>(size) >= room ? data_.size() : chunk_start + static_cast<std::size_t>(size);
  }

  // Whether a list may make one more default element for a count that runs
  // past the end of the data, counting it when so. One read makes at most
  // limits::kDefaultElementsPastEnd of them, however many lists ask.
  bool take_element_past_end();
  std::size_t elements_past_end_left() const { return elements_past_end_left_; }

 private:
  LcfReader(std::span<const std::uint8_t> data, EncodingChoice encoding);
  // The end of the data, a BER of 2 or more bytes, or an over-long run;
  // none for a value cut off by the end of the data. Out of line and without
  // the error, so that read_ber stays small where it is inlined.
  std::optional<std::uint32_t> read_multi_byte_ber();
  // Ber at the data length; out of line for the same reason.
  std::unexpected<LcfError> cut_off_ber_error() const;
  void seek_back(std::size_t position);
  // Eof at the position for `count` bytes that run past the data.
  std::unexpected<LcfError> eof_error(std::uint64_t count) const;

  std::span<const std::uint8_t> data_;
  std::size_t position_ = 0;
  EncodingChoice encoding_;
  std::size_t reread_left_;
  std::size_t elements_past_end_left_ = limits::kDefaultElementsPastEnd;
  std::size_t doubtful_texts_ = 0;
  bool counting_doubtful_ = false;
};

// Field readers. Each is called with the position at the first byte of the
// chunk's data and the chunk size as the file gives it (a 32-bit value
// taken as signed). A negative size reaches past the end of the data.
// Texts, byte arrays, arrays and flag sets are replaced, never appended to.

// Size 1 to 5: one BER from the chunk start, its 32 bits taken as signed
// (the BER may run past a chunk of size 1 to 4). Any other size gives 0 and
// the chunk is skipped.
inline LcfResult<void> read_lcf_int_field(std::int32_t& field, LcfReader& reader, std::int64_t size) {
  // Integers are most of the chunks, so this is inline.
  if (size >= 1 && size <= LcfReader::kMaxBerBytes) {
    CORVALEN_ASSIGN_OR_RETURN(const auto value, reader.read_ber());
    field = static_cast<std::int32_t>(value);
    return {};
  }
  field = 0;
  reader.seek(reader.chunk_end(reader.position(), size));
  return {};
}

// Size 0 gives false; otherwise one BER whatever the size, true when it is
// greater than 0 as a signed 32-bit value.
LcfResult<void> read_lcf_bool_field(bool& field, LcfReader& reader, std::int64_t size);

// The chunk's bytes in the reader's encoding, measured in bytes. Eof at the
// chunk start (wanted = size) when they run past the data; the field keeps
// its value then.
LcfResult<void> read_lcf_string_field(std::string& field, LcfReader& reader, std::int64_t size);
LcfResult<void> read_lcf_bytes_field(Bytes& field, LcfReader& reader, std::int64_t size);

// floor(size / 2) little-endian values; an odd trailing byte is skipped and
// adds one 0. The records say which fields are signed. Values that run past
// the data give Eof at the first one that does not fit (wanted = 2), after
// the ones before it have been appended.
LcfResult<void> read_lcf_i16_array_field(std::vector<std::int16_t>& field, LcfReader& reader, std::int64_t size);
LcfResult<void> read_lcf_i16_array_field(std::vector<std::uint16_t>& field, LcfReader& reader, std::int64_t size);

// floor(size / 4) little-endian values; 1 to 3 trailing bytes are skipped
// and add one 0. Fails as the 16-bit reader, with wanted = 4.
LcfResult<void> read_lcf_i32_array_field(std::vector<std::int32_t>& field, LcfReader& reader, std::int64_t size);
LcfResult<void> read_lcf_i32_array_field(std::vector<std::uint32_t>& field, LcfReader& reader, std::int64_t size);

// `size` flags, one byte each. Eof at the chunk start (wanted = size) when
// they run past the data; the field keeps its value then.
LcfResult<void> read_lcf_flag_set_field(FlagSet& field, LcfReader& reader, std::int64_t size);

// One BER read and dropped: a count whose list's own chunk size gives its
// length, or a value nothing keeps. Fails only as read_ber does.
LcfResult<void> skip_lcf_ber(LcfReader& reader);

// A record's field reader: given the record, the chunk id, the chunk size
// and the reader, it reads the chunk's field when it knows the id and gives
// true, or reads nothing and gives false. A free function, a callable or a
// member function pointer all fit.
template <typename F, typename Record>
concept LcfFieldReader =
    std::is_invocable_r_v<LcfResult<bool>, F&, Record&, std::int32_t, std::int64_t, LcfReader&>;

// For field readers: a field read by one of the readers above reports
// itself handled, or passes the error up.
inline LcfResult<bool> lcf_field_handled(LcfResult<void> read) {
  CORVALEN_RETURN_IF_ERROR(std::move(read));
  return true;
}

// The chunk loop: reads chunks into `record` until id 0 or the end of the
// data. After each chunk the position is put at the chunk's end whatever
// the field reader consumed: unknown chunks are skipped, a short integer's
// padding is passed over, and a nested record or list that read on past its
// chunk (it stops only at its own id 0 or the end of the data) is brought
// back to it.
template <typename Record, LcfFieldReader<Record> FieldReader>
LcfResult<void> read_lcf_chunks(Record& record, FieldReader&& read_field, LcfReader& reader) {
  while (!reader.at_end()) {
    CORVALEN_ASSIGN_OR_RETURN(const auto id, reader.read_ber());
    if (id == 0) return {};
    CORVALEN_ASSIGN_OR_RETURN(const auto size, reader.read_ber());
    const std::size_t chunk_start = reader.position();
    const std::int64_t signed_size = static_cast<std::int32_t>(size);
    CORVALEN_RETURN_IF_ERROR(std::invoke(read_field, record, static_cast<std::int32_t>(id), signed_size, reader));
    reader.seek(reader.chunk_end(chunk_start, signed_size));
  }
  return {};
}

// The default element of a list: the record's default constructor.
template <typename Record>
struct DefaultLcfElement {
  Record operator()() const { return Record{}; }
};

namespace lcf_list_detail {

// The counted lists below: a BER count (0 or less, taken as signed, means
// none), the list emptied first, then `read_element(element)` for each
// element made by `make_element()`, which is appended. Only the count marks
// the list's end, so elements past the end of the data are defaults. A
// damaged count must not turn into memory: room is reserved only for what
// the bytes left could hold (each element takes at least
// `min_element_bytes`), and once the data is exhausted the list stops when
// the read's allowance of such elements is used up
// (LcfReader::take_element_past_end).
template <typename Record, typename ReadElement, std::invocable MakeElement>
LcfResult<void> read_counted_list(std::vector<Record>& list, LcfReader& reader, std::size_t min_element_bytes,
                                  MakeElement& make_element, ReadElement&& read_element) {
  CORVALEN_ASSIGN_OR_RETURN(const auto count, reader.read_ber());
  list.clear();
  const std::int32_t wanted = static_cast<std::int32_t>(count);
  if (wanted <= 0) return {};
  // The defaults a count past the end can still make count too, so such a
  // list never grows by copying what it holds.
  list.reserve(std::min({static_cast<std::size_t>(wanted),
                         reader.remaining() / min_element_bytes + reader.elements_past_end_left(),
                         limits::kListReserveBytes / sizeof(Record)}));
  for (std::int32_t i = 0; i < wanted; ++i) {
    if (reader.at_end() && !reader.take_element_past_end()) break;
    // Read in place: a failed element fails the whole read, list and all.
    CORVALEN_RETURN_IF_ERROR(read_element(list.emplace_back(make_element())));
  }
  return {};
}

}  // namespace lcf_list_detail

// A list of records inside a chunk: a BER count, then per element its BER
// id and its chunks up to id 0. Each element starts from `make_element()`
// and its id is stored unchanged (no check of order, range or repeats)
// through `element_id`, a pointer to the id member or a callable giving a
// reference to it. Like a nested record, the list reads on past its chunk's
// end. Elements past the end of the data are defaults with id 0, bounded as
// lcf_list_detail::read_counted_list says.
template <typename Record, typename ElementId, LcfFieldReader<Record> FieldReader,
          std::invocable MakeElement = DefaultLcfElement<Record>>
  requires std::is_lvalue_reference_v<std::invoke_result_t<ElementId&, Record&>>
LcfResult<void> read_lcf_record_list(std::vector<Record>& list, ElementId element_id, FieldReader&& read_field,
                                     LcfReader& reader, MakeElement make_element = {}) {
  using Id = std::remove_cvref_t<std::invoke_result_t<ElementId&, Record&>>;
  return lcf_list_detail::read_counted_list(list, reader, 2, make_element, [&](Record& element) -> LcfResult<void> {
    CORVALEN_ASSIGN_OR_RETURN(const auto id, reader.read_ber());
    std::invoke(element_id, element) = static_cast<Id>(id);
    if (reader.at_end()) return {};
    return read_lcf_chunks(element, read_field, reader);
  });
}

// The same list without element ids: a BER count, then per element only
// its chunks up to id 0.
template <typename Record, LcfFieldReader<Record> FieldReader, std::invocable MakeElement = DefaultLcfElement<Record>>
LcfResult<void> read_lcf_unnumbered_record_list(std::vector<Record>& list, FieldReader&& read_field,
                                                LcfReader& reader, MakeElement make_element = {}) {
  return lcf_list_detail::read_counted_list(list, reader, 1, make_element, [&](Record& element) -> LcfResult<void> {
    if (reader.at_end()) return {};
    return read_lcf_chunks(element, read_field, reader);
  });
}

}  // namespace corvalen::lcf
