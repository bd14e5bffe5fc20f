/*
 * Finds one value in a Wine registry text file by scanning it line by line. WineRegistry::open
 * picks the prefix folder and hands over to parse, which builds the header and value texts to look
 * for, compares them with the lines from LineReader and passes the raw value to
 * value_to_host_path. The scan ends at the first match, at the section after the wanted one, at
 * invalid text or at the end of the file.
 */
#include "vfs/rtp/registry.hpp"

#include <array>
#include <cctype>
#include <memory>

#include <fmt/format.h>

#include "lcf/limits.hpp"
#include "lcf/text/unicode.hpp"
#include "vfs/fs/path_utils.hpp"

namespace corvalen::vfs {
namespace {

// Both literals end in two real backslashes, the doubled form used in the file, so they fit a key
// only after its backslashes were doubled.
constexpr std::string_view kSoftwareKey = "Software\\\\";
constexpr std::string_view kWow64Node = "Wow6432Node\\\\";

// Lines of a stream read through an 8 KiB buffer. Lines longer than
// limits::kRegistryLineBytes come back empty-handed as skipped, and the
// reader stops after limits::kRegistryFileBytes.
class LineReader {
 public:
  // Keeps only a reference, so the stream has to outlive the reader.
  explicit LineReader(ReadStream& stream) : stream_(stream) {}

  // Skipped means the next line can still be read; Failed covers a read error as well as a file
  // over the size limit.
  enum class Status : std::uint8_t { Line, Skipped, End, Failed };

  // The next line without its "\n" or "\r\n".
  Status next(std::string& line) {
    line.clear();
    bool overlong = false;
    while (true) {
      if (position_ == filled_) {
        // Checked only before a refill, so the total can pass the limit by less than one buffer.
        if (total_ >= limits::kRegistryFileBytes) return Status::Failed;
        const auto count = stream_.read(buffer_);
        if (!count) return Status::Failed;
        if (*count == 0) {
          // A last line without a newline still counts. An overlong one has had its text cleared,
          // hence the second test.
          if (line.empty() && !overlong) return Status::End;
          return finish(line, overlong);
        }
        position_ = 0;
        filled_ = *count;
        total_ += *count;
      }
      const std::string_view rest(reinterpret_cast<const char*>(buffer_.data()) + position_, filled_ - position_);
      const auto end = rest.find('\n');
      const std::string_view piece = rest.substr(0, end);
      // Once a line is too long its later pieces are dropped too; otherwise its tail would come
      // back as a line of its own.
      if (!overlong && line.size() + piece.size() <= limits::kRegistryLineBytes) {
        line.append(piece);
      } else {
        overlong = true;
        line.clear();
      }
      if (end == std::string_view::npos) {
        position_ = filled_;
        continue;
      }
      position_ += end + 1;
      return finish(line, overlong);
    }
  }

 private:
  static Status finish(std::string& line, bool overlong) {
    if (overlong) return Status::Skipped;
    // Taken off the finished line, not off a piece, as "\r" and "\n" may fall into different
    // buffers.
    if (line.ends_with('\r')) line.pop_back();
    return Status::Line;
  }

  ReadStream& stream_;
  std::array<std::uint8_t, 8192> buffer_{};
  std::size_t position_ = 0;
  std::size_t filled_ = 0;
  std::size_t total_ = 0;
};

// `from` must not be empty, or start would stop moving and the loop would never end. In the last
// round found - start is huge, and substr cuts it to what is left.
std::string replace_all(std::string_view text, std::string_view from, std::string_view to) {
  std::string result;
  std::size_t start = 0;
  while (true) {
    const auto found = text.find(from, start);
    result.append(text.substr(start, found - start));
    if (found == std::string_view::npos) return result;
    result.append(to);
    start = found + from.size();
  }
}

// The stored form of a string value as a host path.
std::string value_to_host_path(std::string_view prefix, std::string_view raw) {
  if (raw.starts_with('"')) {
    raw.remove_prefix(1);
    if (raw.empty()) return {};
  }
  if (raw.ends_with('"')) raw.remove_suffix(1);
  if (raw.size() < 3 || raw[0] < 'A' || raw[0] > 'Z' || raw[1] != ':' || raw[2] != '\\') return std::string(raw);
  // Doubled backslashes go first, as the other order would turn each pair into "//". With the
  // prefix /w, the stored C:\\RTP\\2000 becomes C:/RTP/2000 and then /w/drive_c/RTP/2000.
  const std::string path = replace_all(replace_all(raw, "\\\\", "/"), "\\", "/");
  const char drive = static_cast<char>(std::tolower(static_cast<unsigned char>(path[0])));
  const std::string_view rest = std::string_view(path).substr(2);
  if (drive == 'z') return std::string(rest);
  return fmt::format("{}/drive_{}{}", prefix, drive, rest);
}

}  // namespace

bool host_path_exists(const FileSystemView& root, std::string_view path) {
  return root.backend()->exists(join_path(root.base(), path));
}

std::optional<std::string> WineRegistry::open(const FileSystemView& root, bool per_user, std::string_view key,
                                              std::string_view value_name, std::uint32_t view,
                                              const lcf::Environment& environment) {
  std::string prefix;
  if (auto wine_prefix = environment.get_text("WINEPREFIX")) {
    prefix = std::move(*wine_prefix);
  } else if (auto home = environment.get_text("HOME")) {
    prefix = *home + "/.wine";
  } else {
    return std::nullopt;
  }
  return parse(root, prefix, per_user, key, value_name, view);
}

std::optional<std::string> WineRegistry::parse(const FileSystemView& root, std::string_view prefix, bool per_user,
                                               std::string_view key, std::string_view value_name,
                                               std::uint32_t view) {
  const std::string file = join_path(prefix, per_user ? "user.reg" : "system.reg");
  if (!host_path_exists(root, prefix) || !host_path_exists(root, file)) return std::nullopt;

  // The files write each backslash of a key name twice.
  std::string stored_key = replace_all(key, "\\", "\\\\");
  if (!per_user && view == kRegistryView32 && stored_key.starts_with(kSoftwareKey) &&
      host_path_exists(root, join_path(prefix, "drive_c/windows/syswow64")))
    stored_key.insert(kSoftwareKey.size(), kWow64Node);
  const std::string header = "[" + lcf::ascii_lower(stored_key) + "]";
  const std::string value_prefix = "\"" + lcf::ascii_lower(value_name) + "\"=";

  auto opened = root.open_read(file);
  if (!opened) return std::nullopt;
  LineReader reader(*opened->stream);
  bool in_section = false;
  std::string line;
  while (true) {
    const auto status = reader.next(line);
    if (status == LineReader::Status::End || status == LineReader::Status::Failed) return std::nullopt;
    if (status == LineReader::Status::Skipped) continue;
    // Invalid UTF-8 ahead of the value gives up the whole search, not just this line.
    if (!lcf::is_valid_utf8(line)) return std::nullopt;
    if (!in_section) {
      // Text after the header's bracket (the time stamp) is allowed.
      in_section = line.starts_with('[') && lcf::ascii_lower(line).starts_with(header);
      continue;
    }
    if (line.empty()) continue;
    // The next header ends the wanted section, so the value is missing; a second section of the
    // same name is not looked for.
    if (line.starts_with('[')) return std::nullopt;
    if (!lcf::ascii_lower(line).starts_with(value_prefix)) continue;
    // Lower-casing ASCII keeps the byte count, so the prefix length also fits the original line,
    // whose letter case the path needs.
    const std::string_view raw = std::string_view(line).substr(value_prefix.size());
    if (raw.empty()) return std::nullopt;
    return value_to_host_path(prefix, raw);
  }
}

}  // namespace corvalen::vfs
