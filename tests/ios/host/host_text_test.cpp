/*
 * Checks the two ways the host gets at a game's text: the visible message text with its source and
 * serial, and the JSON document of text boxes. A small scene posts or closes messages at chosen
 * moments of a tick and publishes one fixed block. Ticks take the message text, while the layout
 * is refreshed by a copy, or by presented frames once tracking is on. The later tests cover buffer
 * sizes, a runtime without a game, a poisoned mutex, and a real map message with choices.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "gfx/context/text_layout.hpp"
#include "ios/c_api/runtime_call.hpp"
#include "ios/c_api/runtime_fixture.hpp"
#include "runtime/state/game_state.hpp"
#include "support/player/map_message.hpp"

namespace corvalen::ios::test {
namespace {

// Runs the test's own step on every update and publishes one block.
class TextScene final : public scenes::Scene {
 public:
  runtime::SceneType scene_type() const override { return runtime::SceneType::Map; }
  void start(const runtime::GameParts&) override {}
  runtime::SceneAction update(const runtime::GameParts& game) override {
    // Tests that set no step leave this empty, and calling an empty std::function throws.
    if (on_update) on_update(game);
    return runtime::scene_actions::None{};
  }
  void draw(const runtime::GameParts&, gfx::Bitmap&) override {}
  void publish_text_layout(std::vector<gfx::TextLayoutBlock>& blocks) const override {
    // The first two numbers of each entry cut "Hi" into its letters, 0 to 1 and 1 to 2.
    gfx::publish_text_block(blocks, "dialogue-0", gfx::TextLayoutRole::Dialogue, gfx::WritingMode::Ltr, "Hi",
                            {{0, 1, 8, 8, 6, 12}, {1, 2, 14, 8, 6, 12}});
  }

  std::function<void(const runtime::GameParts&)> on_update;
};

// Puts the lines straight into the game's message state, so no window or event command is needed.
void post(const runtime::GameParts& game, std::vector<std::string> lines) {
  runtime::MessageContent content;
  content.lines = std::move(lines);
  game.message.set_lines(std::move(content), false);
}

class HostTextTest : public RuntimeTest {
 protected:
  // Also called by hand to get a fresh runtime within a test. The player must be attached before
  // its scene stack is used, and the scene's address is taken before ownership moves to that
  // stack.
  void SetUp() override {
    handle = create(make_config("g", "s"));
    attach_player(*handle);
    auto made = std::make_unique<TextScene>();
    scene = made.get();
    runtime().player()->scenes().push(game(), std::move(made));
    // Starts from a fresh transition, since an erased screen would publish no text at all.
    game().graphics.transition = gfx::Transition{};
  }
  HostRuntime& runtime() { return runtime_of(*handle); }
  runtime::GameState& game() { return runtime().player()->game(); }
  void tick(std::int32_t steps = 1) {
    // ASSERT leaves only this helper on failure, not the test that called it.
    for (std::int32_t i = 0; i < steps; ++i) ASSERT_EQ(qmcorvalen_tick(handle.get(), 1.0 / 60), 1);
  }
  // The registry's document as the runtime holds it, without a refresh.
  std::string registry_json() {
    std::vector<char> buffer(4096);
    return runtime().text().text_layout().write_json(nullptr, buffer.data(), buffer.size()) > 0 ? buffer.data() : "";
  }
  // Goes through the C call, which refreshes the registry first; registry_json shows what was
  // there without that.
  std::string copied_json() {
    std::vector<char> buffer(4096);
    return qmcorvalen_copy_text_layout(handle.get(), nullptr, buffer.data(), buffer.size()) > 0 ? buffer.data() : "";
  }

  HandlePtr handle;
  // Owned by the player's scene stack, and valid only as long as the handle keeps that player.
  TextScene* scene = nullptr;
};

TEST_F(HostTextTest, VisibleTextOfAMessage) {
  struct Case {
    std::vector<std::string> lines;
    std::string want;  // empty: nothing taken
  };
  // Lines with nothing but blanks or form feeds are dropped, and form feeds at the end of a line
  // go too. Indentation, trailing spaces and a form feed inside a line stay. The bytes E3 80 80
  // are the ideographic space, which counts as blank.
  const std::vector<Case> cases = {
      {{"Hello", "   ", "World\f\f"}, "Hello\nWorld"},
      {{"  indented  ", "\f", "a\fb"}, "  indented  \na\fb"},
      {{" ", "\xE3\x80\x80", "", "\f\f"}, ""},
      {{}, ""},
  };
  for (const Case& c : cases) {
    // A new runtime for each case, so the serial starts from 0 again.
    SetUp();
    game().system.face_name = "Hero";
    post(game(), c.lines);
    tick();
    EXPECT_EQ(runtime().text().visible_text(), c.want);
    // The face is set in every case, yet it is reported only along with a text that was taken.
    EXPECT_EQ(runtime().text().visible_text_source(), c.want.empty() ? "" : "Hero");
    EXPECT_EQ(runtime().text().visible_text_serial(), c.want.empty() ? 0u : 1u);
  }
}

// The serial lets a host notice new text without comparing strings: it moves when the text or the
// face changes, not when the same message is seen again.
TEST_F(HostTextTest, SerialCountsEachChangeOnce) {
  post(game(), {"Hi"});
  tick(3);
  EXPECT_EQ(runtime().text().visible_text_serial(), 1u);
  // The same text with a new face.
  game().system.face_name = "Elder";
  tick(3);
  EXPECT_EQ(runtime().text().visible_text_serial(), 2u);
  EXPECT_EQ(runtime().text().visible_text_source(), "Elder");
  // Closed, then a blank message: the last text stays.
  game().message.clear();
  tick();
  post(game(), {"  "});
  tick();
  EXPECT_EQ(runtime().text().visible_text(), "Hi");
  EXPECT_EQ(runtime().text().visible_text_serial(), 2u);
  post(game(), {"Bye"});
  tick();
  EXPECT_EQ(runtime().text().visible_text(), "Bye");
  EXPECT_EQ(runtime().text().visible_text_serial(), 3u);
}

// The message is looked at on both sides of the scene's update. A look before it alone would miss
// "After", a look after it alone would miss "Going".
TEST_F(HostTextTest, MessagesSeenBeforeOrAfterTheUpdate) {
  // Pending before the step and closed within it.
  post(game(), {"Going"});
  scene->on_update = [](const runtime::GameParts& g) { g.message.clear(); };
  tick();
  EXPECT_EQ(runtime().text().visible_text(), "Going");
  // Posted within the step; the later one wins over the earlier.
  post(game(), {"Before"});
  scene->on_update = [](const runtime::GameParts& g) { post(g, {"After"}); };
  tick();
  EXPECT_EQ(runtime().text().visible_text(), "After");
  // "Going" was 1 and "After" is 2, so the overwritten "Before" was never counted.
  EXPECT_EQ(runtime().text().visible_text_serial(), 2u);
}

TEST_F(HostTextTest, TrackingRefreshesThePresentedFrames) {
  tick();
  EXPECT_EQ(registry_json(), "");
  // A copy refreshes whatever the tracking.
  EXPECT_NE(copied_json().find("\"utf8_text\":\"Hi\""), std::string::npos);

  // The copy above has filled the registry, so it is emptied before tracking is tested.
  runtime().text().text_layout().clear();
  runtime().set_text_layout_tracking(true);
  // Turning tracking on fills the registry at once, before any tick; turning it off empties it
  // again.
  EXPECT_NE(registry_json(), "");
  runtime().text().text_layout().clear();
  tick();
  EXPECT_NE(registry_json().find("\"canvas_width\":320"), std::string::npos);
  runtime().set_text_layout_tracking(false);
  EXPECT_EQ(registry_json(), "");
}

TEST_F(HostTextTest, AnErasedScreenPublishesNothing) {
  gfx::Transition& transition = game().graphics.transition;
  transition.start_erase(1, nullptr, 10);
  // While the fade runs the text still shows.
  EXPECT_NE(copied_json(), "");
  while (transition.running()) transition.advance();
  EXPECT_EQ(copied_json(), "");
  // A new transition shows the text again from its beginning, not only once it has finished.
  transition.start(1, nullptr, nullptr, 10, false);
  EXPECT_NE(copied_json(), "");
}

TEST_F(HostTextTest, CopyTextLayoutCapacities) {
  std::uint64_t sequence = 0;
  // A null buffer of capacity 0 asks for the length. The same capacity with a real pointer is a
  // buffer too small and gives -2, as the first case below shows.
  const std::int32_t length = qmcorvalen_copy_text_layout(handle.get(), &sequence, nullptr, 0);
  ASSERT_GT(length, 0);
  EXPECT_GT(sequence, 0u);
  const std::string document = copied_json();
  ASSERT_EQ(document.size(), static_cast<std::size_t>(length));
  struct Case {
    std::size_t capacity;
    std::int32_t result;
  };
  const auto size = static_cast<std::size_t>(length);
  // The length leaves out the closing zero byte, so a capacity of exactly `size` still fails and
  // size + 1 is the smallest that works.
  for (const Case c : {Case{0, -2}, Case{1, -2}, Case{size - 1, -2}, Case{size, -2}, Case{size + 1, length}}) {
    // Exact-size heap buffers: a write past the end is an ASan failure.
    auto buffer = std::make_unique<char[]>(c.capacity);
    EXPECT_EQ(qmcorvalen_copy_text_layout(handle.get(), nullptr, buffer.get(), c.capacity), c.result) << c.capacity;
    if (c.capacity == 0) continue;
    // A buffer that is too small gets an empty string, not a cut-off document.
    EXPECT_EQ(std::string(buffer.get()), c.result > 0 ? document : "") << c.capacity;
  }
}

TEST_F(RuntimeTest, CopyTextLayoutWithoutAGame) {
  HandlePtr handle = create(make_config("g", "s"));
  // The 77 and the "xyz" are marks that tell an output that was written from one left alone.
  std::uint64_t sequence = 77;
  char buffer[4] = "xyz";
  EXPECT_EQ(qmcorvalen_copy_text_layout(handle.get(), &sequence, buffer, sizeof buffer), 0);
  EXPECT_EQ(buffer[0], '\0');
  EXPECT_EQ(sequence, 0u);
  EXPECT_EQ(qmcorvalen_copy_text_layout(nullptr, &sequence, buffer, sizeof buffer), -1);

  // An exception that passes through the held lock poisons the mutex. From then on the call fails
  // with -1 and must not touch its outputs, unlike the case without a game, which clears them.
  try {
    auto guard = handle->mutex.lock();
    throw std::runtime_error("failed while held");
  } catch (const std::runtime_error&) {
  }
  sequence = 77;
  std::strcpy(buffer, "xyz");
  EXPECT_EQ(qmcorvalen_copy_text_layout(handle.get(), &sequence, buffer, sizeof buffer), -1);
  EXPECT_EQ(sequence, 77u);
  EXPECT_STREQ(buffer, "xyz");
}

TEST_F(RuntimeTest, MessageWindowOnAMap) {
  HandlePtr handle = create(make_config("g", "s"));
  attach_player(*handle);
  HostRuntime& runtime = runtime_of(*handle);
  // The 2 divides the four lines into two of text and two choices.
  corvalen::test::show_map_message(*runtime.player(), {"Welcome, traveller.", "Where to?", "North", "South"}, 2);
  runtime.player()->game().system.face_name = "Elder";
  runtime.set_text_layout_tracking(true);
  for (std::int32_t i = 0; i < 120; ++i) ASSERT_EQ(qmcorvalen_tick(handle.get(), 1.0 / 60), 1);

  std::uint64_t serial = 0;
  char source[16];
  char text[64];
  EXPECT_EQ(get_visible_text(handle.get(), &serial, source, sizeof source, text, sizeof text), 1);
  // The same message over 120 steps is still one change.
  EXPECT_EQ(serial, 1u);
  EXPECT_STREQ(source, "Elder");
  EXPECT_STREQ(text, "Welcome, traveller.\nWhere to?\nNorth\nSouth");
  std::vector<char> buffer(16384);
  ASSERT_GT(runtime.text().text_layout().write_json(nullptr, buffer.data(), buffer.size()), 0);
  const std::string json = buffer.data();
  EXPECT_NE(json.find("\"dialogue-0\""), std::string::npos) << json;
  EXPECT_NE(json.find("\"utf8_text\":\"North\""), std::string::npos) << json;
  EXPECT_NE(json.find("\"role\":\"choice\""), std::string::npos) << json;
}

}  // namespace
}  // namespace corvalen::ios::test
