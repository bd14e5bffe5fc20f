// Publishing text blocks and the registry's document: trimming and
// dropping, the sequence and its hash, buffers, the size cap, escaping,
// and documents that parse as JSON whatever the texts hold.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <limits>
#include <random>
#include <string>
#include <vector>

#include "gfx/context/text_layout.hpp"
#include "gfx/context/text_layout_registry.hpp"

namespace corvalen::gfx {
namespace {

std::vector<GlyphCluster> one_cluster(std::uint32_t end, float x = 0) { return {{0, end, x, 0, 6, 12}}; }

// The document as the host copies it; "" without content.
std::string document(TextLayoutRegistry& registry, std::uint64_t* sequence = nullptr) {
  // A null buffer of size 0 asks for the length, which leaves out the closing NUL. A result of 0
  // (no content) or below (an error) ends as an empty string here.
  const std::int32_t length = registry.write_json(sequence, nullptr, 0);
  if (length <= 0) return {};
  // One byte more than the length, for the NUL: a buffer of exactly the length is refused with -2.
  // The extra byte is cut off again after the copy.
  std::string out(static_cast<std::size_t>(length) + 1, '\0');
  EXPECT_EQ(registry.write_json(nullptr, out.data(), out.size()), length);
  out.resize(static_cast<std::size_t>(length));
  return out;
}

std::uint64_t sequence_of(TextLayoutRegistry& registry) {
  std::uint64_t sequence = 0;
  registry.write_json(&sequence, nullptr, 0);
  return sequence;
}

TEST(TextLayoutTest, PublishingTrimsAndDrops) {
  std::vector<TextLayoutBlock> blocks;
  // Three ways to publish nothing: empty text, no clusters, and a cluster whose byte range 1 to 1
  // is empty.
  publish_text_block(blocks, "a", TextLayoutRole::Dialogue, WritingMode::Ltr, "", one_cluster(1));
  publish_text_block(blocks, "a", TextLayoutRole::Dialogue, WritingMode::Ltr, "hi", {});
  publish_text_block(blocks, "a", TextLayoutRole::Dialogue, WritingMode::Ltr, "hi", {{1, 1, 0, 0, 1, 1}});
  EXPECT_TRUE(blocks.empty());

  publish_text_block(blocks, "a", TextLayoutRole::Dialogue, WritingMode::Ltr, "h\xC3\xA9", one_cluster(1));
  publish_text_block(blocks, "b", TextLayoutRole::Choice, WritingMode::Ltr, "x", one_cluster(1));
  // All clusters invalid: "a" keeps its content.
  publish_text_block(blocks, "a", TextLayoutRole::Ui, WritingMode::Rtl, "new", {{0, 9, 0, 0, 1, 1}});
  ASSERT_EQ(blocks.size(), 2u);
  EXPECT_EQ(blocks[0].utf8_text, "h\xC3\xA9");
  // The same id again: replaced in place.
  const float nan = std::numeric_limits<float>::quiet_NaN();
  // The text has four bytes: h at 0, a two-byte character at 1 and 2, the exclamation mark at 3.
  // Kept are 0 to 1 with its width raised from 0.25 to 1, 1 to 3, and 3 to 4 with its height
  // raised from -3 to 1. Dropped are 1 to 2, which splits a character, the one at x NaN, the
  // reversed 2 to 1, and 3 to 5, which runs past the text.
  publish_text_block(blocks, "a", TextLayoutRole::Speaker, WritingMode::VerticalRl, "h\xC3\xA9!",
                     {{0, 1, 0, 0, 0.25f, 12}, {1, 2, 6, 0, 6, 12}, {1, 3, 6, 0, 6, 12}, {3, 4, nan, 0, 1, 1},
                      {3, 4, 12, 0, 6, -3}, {2, 1, 0, 0, 1, 1}, {3, 5, 0, 0, 1, 1}});
  ASSERT_EQ(blocks.size(), 2u);
  EXPECT_EQ(blocks[0].block_id, "a");
  EXPECT_EQ(blocks[0].role, TextLayoutRole::Speaker);
  ASSERT_EQ(blocks[0].clusters.size(), 3u);
  EXPECT_EQ(blocks[0].clusters[0].w, 1.0f);
  EXPECT_EQ(blocks[0].clusters[1].e, 3u);
  EXPECT_EQ(blocks[0].clusters[2].h, 1.0f);

  // Long texts and ids are cut back to a character boundary.
  const std::string long_text = std::string(8191, 'x') + "\xC3\xA9";
  // 63 + 2 bytes: the two-byte character goes as a whole and 63 bytes stay. The text shrinks the
  // same way from 8193 bytes to 8191, and the cluster that ends at 8191 still fits it.
  const std::string long_id = std::string(63, 'i') + "\xC3\xA9";
  publish_text_block(blocks, long_id, TextLayoutRole::Ui, WritingMode::Ltr, long_text, one_cluster(8191));
  EXPECT_EQ(blocks.back().utf8_text.size(), 8191u);
  EXPECT_EQ(blocks.back().block_id, std::string(63, 'i'));
  // At most 2048 clusters are looked at.
  std::vector<GlyphCluster> many(2049, GlyphCluster{0, 1, 0, 0, 1, 1});
  publish_text_block(blocks, "many", TextLayoutRole::Ui, WritingMode::Ltr, "x", many);
  EXPECT_EQ(blocks.back().clusters.size(), 2048u);
  // Text or id that is not UTF-8 is not published.
  publish_text_block(blocks, "bad", TextLayoutRole::Ui, WritingMode::Ltr, "a\xFF", one_cluster(1));
  publish_text_block(blocks, "\xC3", TextLayoutRole::Ui, WritingMode::Ltr, "a", one_cluster(1));
  EXPECT_EQ(blocks.size(), 4u);
  // 64 blocks at most.
  for (int i = 0; i < 70; ++i)
    publish_text_block(blocks, "n" + std::to_string(i), TextLayoutRole::Ui, WritingMode::Ltr, "x", one_cluster(1));
  // Four blocks were there and 70 new ids follow, so the list has to stop growing after 60 of
  // them.
  EXPECT_EQ(blocks.size(), kMaxTextLayoutBlocks);
}

TEST(TextLayoutTest, JsonStrings) {
  struct Case {
    std::string text;
    std::string json;
  };
  // Control characters with a short JSON form use it; the others become a backslash, u and four
  // lower-case hex digits. Byte 7f, the slash and multi-byte characters pass through.
  for (const Case& c : {Case{"plain", "\"plain\""}, Case{"a\tb\x01", "\"a\\tb\\u0001\""},
                        Case{"\"q\\\b\f\n\r\x1f", "\"\\\"q\\\\\\b\\f\\n\\r\\u001f\""},
                        Case{"\x7f\xC3\xA9/", "\"\x7f\xC3\xA9/\""}}) {
    std::string out;
    write_json_string(out, c.text);
    EXPECT_EQ(out, c.json);
  }
}

std::vector<TextLayoutBlock> sample(float x = 12.0f, std::string text = "Hi") {
  std::vector<TextLayoutBlock> blocks;
  publish_text_block(blocks, "msg", TextLayoutRole::Dialogue, WritingMode::Ltr, text,
                     {{0, 1, x, 7.5f, 6, 12}, {1, 2, x + 6, 7.5f, 0.25f, 12}});
  return blocks;
}

TEST(TextLayoutRegistryTest, TheDocument) {
  TextLayoutRegistry registry;
  registry.replace(sample(), 320, 240);
  EXPECT_EQ(document(registry),
            "{\"schema\":1,\"sequence\":1,\"canvas_width\":320,\"canvas_height\":240,\"blocks\":[{\"block_id\":"
            "\"msg\",\"role\":\"dialogue\",\"writing_mode\":\"ltr\",\"utf8_text\":\"Hi\",\"clusters\":[{\"s\":0,"
            "\"e\":1,\"x\":12.0,\"y\":7.5,\"w\":6.0,\"h\":12.0},{\"s\":1,\"e\":2,\"x\":18.0,\"y\":7.5,\"w\":1.0,"
            "\"h\":12.0}]}]}");
  // -0.04 rounds to zero tenths and must lose its sign as well. Parsing alone would not show this,
  // since -0.0 equals 0.0 as a double, so the text is searched too.
  std::vector<TextLayoutBlock> odd = sample(-0.04f);
  // Set after publishing, so that step cannot alter it. A huge but finite coordinate must still
  // leave a document that parses.
  odd[0].clusters[0].y = 1e30f;
  registry.replace(odd, 320, 240);
  const auto parsed = nlohmann::json::parse(document(registry));
  EXPECT_EQ(parsed["blocks"][0]["clusters"][0]["x"].get<double>(), 0.0);
  EXPECT_EQ(document(registry).find("\"x\":-0.0"), std::string::npos);
}

TEST(TextLayoutRegistryTest, SequenceFollowsTheContent) {
  TextLayoutRegistry registry;
  EXPECT_EQ(sequence_of(registry), 0u);
  registry.replace(sample(12.0f), 320, 240);
  EXPECT_EQ(sequence_of(registry), 1u);
  registry.replace(sample(12.0f), 320, 240);
  EXPECT_EQ(sequence_of(registry), 1u) << "an identical snapshot";
  // 12.0 and 12.04 are both 120 tenths and hash alike; 12.1 is 121 tenths and counts as new
  // content.
  registry.replace(sample(12.04f), 320, 240);
  EXPECT_EQ(sequence_of(registry), 1u) << "the hash sees tenths";
  registry.replace(sample(12.1f), 320, 240);
  EXPECT_EQ(sequence_of(registry), 2u);
  registry.clear();
  EXPECT_EQ(sequence_of(registry), 3u);
  registry.clear();
  EXPECT_EQ(sequence_of(registry), 3u);
  // The sequence wraps from its largest value to 1 and skips 0, which is what a registry without
  // any content so far reports.
  EXPECT_EQ(advance_sequence(std::numeric_limits<std::uint64_t>::max()), 1u);
  EXPECT_EQ(advance_sequence(0), 1u);

  // A canvas of width 0 is no content.
  registry.replace(sample(), 0, 240);
  // The junk shows that a result of 0 still puts a NUL in the first byte, so the host reads an
  // empty string.
  char buffer[8] = "junk";
  EXPECT_EQ(registry.write_json(nullptr, buffer, sizeof buffer), 0);
  EXPECT_EQ(buffer[0], '\0');
}

TEST(TextLayoutRegistryTest, Buffers) {
  TextLayoutRegistry registry;
  registry.replace(sample(), 320, 240);
  const std::int32_t length = registry.write_json(nullptr, nullptr, 0);
  ASSERT_GT(length, 0);
  std::string exact(static_cast<std::size_t>(length), 'z');
  EXPECT_EQ(registry.write_json(nullptr, exact.data(), exact.size()), -2);
  EXPECT_EQ(exact[0], '\0');
  std::string room(static_cast<std::size_t>(length) + 1, 'z');
  std::uint64_t sequence = 0;
  EXPECT_EQ(registry.write_json(&sequence, room.data(), room.size()), length);
  EXPECT_EQ(room.back(), '\0');
  EXPECT_EQ(sequence, 1u);
  // With a real pointer, size 0 means a buffer that is too small; the length query needs a null
  // pointer.
  EXPECT_EQ(registry.write_json(nullptr, room.data(), 0), -2);

  // Poisoning lasts: neither new content nor clearing brings the registry back, and the length
  // query gives -1 too.
  registry.poison();
  EXPECT_EQ(registry.write_json(nullptr, room.data(), room.size()), -1);
  registry.replace({}, 320, 240);
  registry.clear();
  EXPECT_EQ(registry.write_json(nullptr, nullptr, 0), -1);
}

TEST(TextLayoutRegistryTest, TheArrayEndsAtTheFirstBlockThatDoesNotFit) {
  // Equal big blocks, then a small one that would still fit.
  std::vector<TextLayoutBlock> blocks;
  for (int i = 0; i < 40; ++i) {
    // Ids b10 to b49 have equal length, so these blocks take equal space in the document and the
    // arithmetic below holds. 8000 bytes and 41 blocks stay under the publishing limits, so
    // nothing is trimmed.
    publish_text_block(blocks, "b" + std::to_string(10 + i), TextLayoutRole::Ui, WritingMode::Ltr,
                       std::string(8000, 'x'), one_cluster(8000));
  }
  publish_text_block(blocks, "small", TextLayoutRole::Ui, WritingMode::Ltr, "s", one_cluster(1));
  TextLayoutRegistry one;
  one.replace({blocks[0]}, 320, 240);
  const std::string single = document(one);
  // The header runs through the opening bracket. Both registries are at sequence 1 with the same
  // canvas, so its length is the same in both documents.
  const std::size_t header = single.find('[') + 1;
  const std::size_t block = single.size() - header - 2;

  TextLayoutRegistry registry;
  registry.replace(blocks, 320, 240);
  const std::string full = document(registry);
  ASSERT_LE(full.size(), kTextLayoutDocumentBytes);
  const auto parsed = nlohmann::json::parse(full);
  const std::size_t n = parsed["blocks"].size();
  // The n blocks have n - 1 commas between them, and the 2 is the closing bracket and brace.
  EXPECT_EQ(full.size(), header + n * block + (n - 1) + 2);
  EXPECT_GT(full.size() + 1 + block, kTextLayoutDocumentBytes);
  // The last block that fits has index n - 1 and so id b followed by 10 + n - 1. Had the small one
  // been added after the first misfit, it would stand here instead.
  EXPECT_EQ(parsed["blocks"].back()["block_id"], "b" + std::to_string(10 + n - 1));
}

TEST(TextLayoutRegistryTest, RandomTextsGiveJsonThatKeepsThem) {
  std::mt19937 random(20);
  const std::vector<std::string> pieces = {"a", " ", "\t", "\n", "\x01", "\x1f", "\x7f", "\"", "\\", "/",
                                           "\xC3\xA9", "\xE6\xBC\xA2", "\xF0\x9F\x98\x80", "\r", "\b"};
  for (int round = 0; round < 30; ++round) {
    std::vector<TextLayoutBlock> blocks;
    std::vector<std::string> texts;
    for (int b = 0; b < 5; ++b) {
      std::string text;
      std::vector<GlyphCluster> clusters;
      const int length = 1 + static_cast<int>(random() % 30);
      for (int i = 0; i < length; ++i) {
        const std::string& piece = pieces[random() % pieces.size()];
        clusters.push_back({static_cast<std::uint32_t>(text.size()),
                            static_cast<std::uint32_t>(text.size() + piece.size()), static_cast<float>(i) * 6.25f,
                            static_cast<float>(random() % 240) / 3.0f, 6, 12});
        text += piece;
      }
      texts.push_back(text);
      // The index at the end keeps the five ids distinct, since a repeated id would replace a
      // block and shift the rest. The random piece in front puts characters that need escaping
      // into ids as well.
      publish_text_block(blocks, pieces[random() % pieces.size()] + std::to_string(b), TextLayoutRole::Ui,
                         WritingMode::Ltr, text, clusters);
    }
    TextLayoutRegistry registry;
    registry.replace(blocks, 320, 240);
    const auto parsed = nlohmann::json::parse(document(registry));
    ASSERT_EQ(parsed["blocks"].size(), texts.size());
    for (std::size_t b = 0; b < texts.size(); ++b) {
      EXPECT_EQ(parsed["blocks"][b]["utf8_text"].get<std::string>(), texts[b]);
      EXPECT_EQ(parsed["blocks"][b]["block_id"].get<std::string>(), blocks[b].block_id);
    }
  }
}

}  // namespace
}  // namespace corvalen::gfx
