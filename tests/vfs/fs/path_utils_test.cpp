/*
 * Checks the text functions for virtual paths, mostly with tables of input and expected output; no
 * file system is touched. The functions differ in how much they change a path: joining only
 * converts separators, normalising also resolves "." and "..", and the two validators refuse ".."
 * instead of resolving it. An optional extra separator, here the yen sign, counts like a slash in
 * the functions that take it. Validation for lookups works on the folded name and so refuses
 * look-alike characters that plain validation accepts.
 */
#include "vfs/fs/path_utils.hpp"

#include <gtest/gtest.h>

namespace corvalen::vfs {
namespace {

// This is one character but two bytes in UTF-8, so code that compared single bytes with a
// separator would not handle it.
constexpr std::string_view kYen = "\u00A5";

// Builds the full text of a refusal. The path goes in exactly as the caller gave it, so comparing
// with this also checks that messages don't show a folded or converted path.
std::string refusal(std::string_view path, std::string_view reason) {
  return fmt::format("I/O error: invalid VFS path '{}': {}", path, reason);
}

TEST(PathUtils, JoinPath) {
  struct Case {
    std::string_view base, relative;
    ExtraSeparator separator;
    std::string_view joined;
  };
  // Separators become "/" in both parts, and one is put between the parts only where it is needed:
  // "dir/" and "x" give no double slash, and an empty part adds nothing.
  const Case cases[] = {
      {"", "Picture/a", {}, "Picture/a"},
      {"dir/", "x", {}, "dir/x"},
      {"a\\b", "c", {}, "a/b/c"},
      {"Picture\u00A5a", "", kYen, "Picture/a"},
      {"a", "./../b", {}, "a/./../b"},  // nothing is normalised
      {"a", "", {}, "a"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.base << " + " << c.relative);
    EXPECT_EQ(join_path(c.base, c.relative, c.separator), c.joined);
  }
}

TEST(PathUtils, ToForwardSlashesAndSplit) {
  EXPECT_EQ(to_forward_slashes("a\\b\u00A5c", kYen), "a/b/c");
  // Without the extra separator the yen sign is an ordinary character and stays.
  EXPECT_EQ(to_forward_slashes("a\u00A5b"), "a\u00A5b");
  EXPECT_EQ(to_forward_slashes("a\\b", "\\"), "a/b");
  // Empty components are kept, so "a//b" has three of them and the empty path has one, not none.
  EXPECT_EQ(split_path_components("a//b"), (std::vector<std::string>{"a", "", "b"}));
  EXPECT_EQ(split_path_components(""), (std::vector<std::string>{""}));
  EXPECT_EQ(split_path_components("a\\b\u00A5c/d", kYen), (std::vector<std::string>{"a", "b", "c", "d"}));
  // Only the separator's first character splits.
  EXPECT_EQ(split_path_components("a\u00A5xb", "\u00A5x"), (std::vector<std::string>{"a", "xb"}));
}

TEST(PathUtils, NormalizePath) {
  struct Case {
    std::string_view path, normalized;
  };
  // The first row splits into a, b, ".", c, ".." and d; "." is dropped and ".." takes c away,
  // which leaves a/b/d. A ".." with nothing left to take away is dropped without an error, so
  // "../a" becomes "a". A leading "/", a drive or a scheme is never taken away.
  const Case cases[] = {
      {"a\\b/./c/../d", "a/b/d"},
      {"/x//y/", "/x/y"},
      {"../a", "a"},
      {"../../a/./b", "a/b"},
      {"C:/", "C:/"},
      {"C:/x/", "C:/x"},
      {"file:///sd/x/../y", "file:///sd/y"},
      {"root://x/../y", "root://y"},
      {"", ""},
      {"\\a", "a"},  // a leading backslash does not make the path absolute
      {"/..", "/"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(normalize_path(c.path), c.normalized);
    // Normalising a second time must change nothing.
    EXPECT_EQ(normalize_path(c.normalized), c.normalized);
  }
  EXPECT_EQ(normalize_path("Picture\u00A5..\u00A5a", kYen), "a");
}

TEST(PathUtils, SplitParent) {
  struct Case {
    std::string_view path, parent, name;
  };
  // The parent keeps its slash where that slash is the root, as in "/" and "C:/". A trailing slash
  // gives an empty name, and a path without separators gives an empty parent.
  const Case cases[] = {
      {"a/b/c.txt", "a/b", "c.txt"}, {"/c.txt", "/", "c.txt"}, {"C:/x", "C:/", "x"},
      {"a/b/", "a/b", ""},           {"save.lsd", "", "save.lsd"}, {"", "", ""},
      {"a\\b", "a", "b"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(split_parent(c.path), (ParentAndName{std::string(c.parent), std::string(c.name)}));
  }
  EXPECT_EQ(split_parent("Save\u00A5a.lsd", kYen), (ParentAndName{"Save", "a.lsd"}));
}

TEST(PathUtils, PathPrefixes) {
  using List = std::vector<std::string>;
  EXPECT_EQ(path_prefixes("games/Quest.zip/data"), (List{"games", "games/Quest.zip", "games/Quest.zip/data"}));
  // The scheme is one prefix of its own; its slashes do not split it.
  EXPECT_EQ(path_prefixes("file:///sd/a.zip"), (List{"file://", "file:///sd", "file:///sd/a.zip"}));
  // A "." step vanishes, but ".." is kept as text and not resolved, so "a/b/.." is a prefix too.
  EXPECT_EQ(path_prefixes("a/./b/../c"), (List{"a", "a/b", "a/b/..", "a/b/../c"}));
  EXPECT_EQ(path_prefixes("/a/b/"), (List{"/a", "/a/b/"}));
  EXPECT_EQ(path_prefixes(""), List{});
}

TEST(PathUtils, StripPathPrefix) {
  EXPECT_EQ(strip_path_prefix("dir", "dir\\x.zip"), "x.zip");
  // The prefix is compared as plain text and need not end at a separator: "dirx" loses "dir" and
  // leaves "x". A caller that means a folder has to check the boundary itself. At most one
  // separator is removed after it, so "dir//x" leaves "/x".
  EXPECT_EQ(strip_path_prefix("dir", "dirx"), "x");
  EXPECT_EQ(strip_path_prefix("dir", "other"), "other");
  EXPECT_EQ(strip_path_prefix("dir", "dir"), "");
  EXPECT_EQ(strip_path_prefix("dir", "dir//x"), "/x");
}

TEST(PathUtils, IsArchivePath) {
  for (const auto name : {"Game.ZIP", "save.Corvalen", "x.loamkin", "a/b.tar", "c.LZH", "d.cext"}) EXPECT_TRUE(is_archive_path(name)) << name;
  // Only the last extension counts, a dot is required, and the case-insensitive match does not
  // extend to full-width letters.
  for (const auto name : {"x.zip.bak", "zip", "x.7z", "x.\uFF5Aip"}) EXPECT_FALSE(is_archive_path(name)) << name;
}

TEST(PathUtils, ValidateRelativePathAccepts) {
  struct Case {
    std::string_view path, validated;
  };
  // Accepted paths come back tidied: "a\b//c/" loses its empty steps and its backslash and becomes
  // "a/b/c".
  const Case cases[] = {
      {"Picture/./a.png", "Picture/a.png"},
      {"a\\b//c/", "a/b/c"},
      {"ab:c", "ab:c"},  // a colon is a drive only in second place
      {"...", "..."},
      {"\u2025/x", "\u2025/x"},  // look-alikes are plain names to the host
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    const auto validated = validate_relative_path(c.path);
    ASSERT_TRUE(validated.has_value()) << validated.error().format_message();
    EXPECT_EQ(*validated, c.validated);
    // A validated path passes again unchanged, so validating twice on the way down does no harm.
    EXPECT_EQ(validate_relative_path(*validated), validated);
  }
}

TEST(PathUtils, ValidateRelativePathRefuses) {
  struct Case {
    std::string_view path, reason;
  };
  using namespace std::string_view_literals;
  // The sv suffix keeps the bytes after the NUL; a plain literal would be cut there, and the first
  // row would test only "a". The order of the checks shows in the messages: "../" with a NUL
  // behind it is reported for the NUL, not for the "..".
  const Case cases[] = {
      {"a\0b"sv, "NUL byte not allowed"},
      {"../\0"sv, "NUL byte not allowed"},  // the first failing check decides
      {"dir/file://x", "URI namespace not allowed"},
      {"file:///etc/passwd", "URI namespace not allowed"},
      {"/etc/passwd", "absolute paths are not allowed"},
      {"\\x", "absolute paths are not allowed"},
      {"C:x", "drive-qualified paths are not allowed"},
      {"z:/x", "drive-qualified paths are not allowed"},
      {"a/b/../c", "parent traversal ('..') is not allowed"},
      {"..\\x", "parent traversal ('..') is not allowed"},
      {"./", "empty path after normalization"},
      {".//.", "empty path after normalization"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.path));
    const auto validated = validate_relative_path(c.path);
    ASSERT_FALSE(validated.has_value());
    ASSERT_NE(validated.error().io_error(), nullptr);
    EXPECT_EQ(validated.error().io_error()->kind, IoErrorKind::PermissionDenied);
    EXPECT_EQ(validated.error().format_message(), refusal(c.path, c.reason));
  }
  // An empty path is reported as not found, unlike "./", which becomes empty only through tidying
  // and is refused as an I/O error.
  EXPECT_EQ(validate_relative_path("").error(), VfsError::path_not_found(""));
}

TEST(PathUtils, ValidateLookupPathChecksTheFoldedName) {
  struct Case {
    std::string_view path;
    ExtraSeparator separator;
    std::string_view reason;
  };
  // Folding turns compatibility characters into ASCII before the checks, so a one-character "‥"
  // counts as "..". The last row shows that a longer separator is replaced as a whole here:
  // "a¥x.." is read as "a/..", whereas split_path_components would split at the yen sign alone.
  const Case cases[] = {
      {"\u2025/x", {}, "parent traversal ('..') is not allowed"},       // ‥ folds to ..
      {"a/\uFF0E\uFF0E/x", {}, "parent traversal ('..') is not allowed"},
      {"a/\uFF0E/x", {}, "parent traversal ('..') is not allowed"},     // a folded "." is no empty step
      {"a\uFF0F\u2025\uFF0Fx", {}, "parent traversal ('..') is not allowed"},  // ／ folds to /
      {"\uFF0Fetc/passwd", {}, "absolute paths are not allowed"},
      {"\uFF46ile\uFF1A\uFF0F\uFF0Fx", {}, "URI namespace not allowed"},
      {"\uFF23\uFF1Ax", {}, "drive-qualified paths are not allowed"},
      {"..\u00A5x", kYen, "parent traversal ('..') is not allowed"},  // the game's separator
      {"a\u00A5x..", "\u00A5x", "parent traversal ('..') is not allowed"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    const auto validated = validate_lookup_path(c.path, c.separator);
    ASSERT_FALSE(validated.has_value());
    EXPECT_EQ(validated.error().format_message(), refusal(c.path, c.reason));
  }
  // On success the caller gets its own spelling back, with separators converted and "." removed;
  // the capital A shows that folding served only the checks.
  EXPECT_EQ(validate_lookup_path("Picture\u00A5./A.png", kYen), "Picture/A.png");
  EXPECT_EQ(validate_lookup_path("\u00C9t\u00E9/x"), "\u00C9t\u00E9/x");  // the name, not its key
}

}  // namespace
}  // namespace corvalen::vfs
