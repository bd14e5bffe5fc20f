#include "gfx/transition/transition.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <vector>

#include "gfx/transition/black_screen.hpp"
#include "support/base/golden.hpp"

namespace corvalen::gfx {
namespace {

constexpr std::int32_t kWidth = 80;
constexpr std::int32_t kHeight = 60;
// What the screen held before the transition drew; it shows where a frame
// draws nothing.
constexpr Pixel kScreen = rgba(0, 0, 0xc0, 255);
constexpr Pixel kBlack = 0xff000000;

// Coded snapshots: each pixel names its snapshot in blue and its position
// in red and green, so a probe tells what was drawn where from where.
Pixel from_at(int x, int y) { return rgba(static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(y), 0x40, 255); }
Pixel to_at(int x, int y) { return rgba(static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(y), 0x80, 255); }

std::shared_ptr<Bitmap> coded(Pixel (*code)(int, int)) {
  auto bitmap = Bitmap::create(kWidth, kHeight, false);
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) bitmap->set_pixel(x, y, code(x, y));
  }
  return bitmap;
}

const std::shared_ptr<Bitmap> kFrom = coded(from_at);
const std::shared_ptr<Bitmap> kTo = coded(to_at);

std::shared_ptr<Bitmap> draw_frame(Transition& transition, std::int32_t frame) {
  auto screen = Bitmap::create_filled(kWidth, kHeight, kScreen);
  transition.frame = frame;
  transition.draw(*screen);
  return screen;
}

struct Probe {
  int x;
  int y;
  Pixel expected;
};

std::vector<Probe> everywhere(Pixel (*code)(int, int)) {
  std::vector<Probe> probes;
  for (const auto& [x, y] : {std::pair{0, 0}, {79, 0}, {0, 59}, {79, 59}, {40, 30}, {13, 47}}) {
    probes.push_back({x, y, code(x, y)});
  }
  return probes;
}

const std::vector<Probe> kAllFrom = everywhere(from_at);
const std::vector<Probe> kAllTo = everywhere(to_at);

struct KindFrame {
  std::uint8_t kind;
  std::int32_t frame;
  std::vector<Probe> probes;
};

// Screens of 80 x 60 at each kind's default length: 35 frames for kinds 0
// and 1 (the last is 34), 41 for kinds 2..34 (the last is 40; 20 is the
// middle), 1 for kinds 35 and 36. The mosaic offsets are zeroed for this
// table so the blocks start at the screen's corner.
std::vector<KindFrame> frame_table() {
  const auto F = from_at;
  const auto T = to_at;
  std::vector<KindFrame> table;
  for (std::uint8_t kind : {0, 1}) {
    // Opacity 7, then 139 over the old picture: blue (7·128 + 248·64) / 255
    // and (139·128 + 116·64) / 255; red and green are equal in both.
    table.push_back({kind, 0, {{5, 6, rgba(5, 6, 65, 255)}}});
    table.push_back({kind, 17, {{5, 6, rgba(5, 6, 98, 255)}}});
    table.push_back({kind, 32, {{5, 6, T(5, 6)}}});
    table.push_back({kind, 34, kAllTo});
  }
  // Bands of 8 rows; the last 4 rows form no band.
  table.push_back({5, 0, {{10, 0, F(10, 0)}, {10, 6, F(10, 6)}, {10, 7, T(10, 7)}, {10, 14, F(10, 14)},
                          {10, 15, T(10, 15)}, {10, 57, kScreen}}});
  table.push_back({5, 20, {{5, 2, F(5, 2)}, {5, 3, T(5, 3)}, {5, 7, T(5, 7)}, {5, 58, kScreen}}});
  table.push_back({5, 40, {{5, 0, T(5, 0)}, {79, 55, T(79, 55)}, {5, 56, kScreen}}});
  table.push_back({6, 0, {{10, 0, T(10, 0)}, {10, 1, F(10, 1)}, {10, 7, F(10, 7)}, {10, 8, T(10, 8)}}});
  table.push_back({6, 20, {{5, 4, T(5, 4)}, {5, 5, F(5, 5)}, {5, 59, kScreen}}});
  table.push_back({6, 40, {{5, 7, T(5, 7)}, {5, 56, kScreen}}});
  for (std::uint8_t kind : {7, 8}) {
    table.push_back({kind, 0, {{20, 1, T(20, 1)}, {20, 4, F(20, 4)}, {20, 7, F(20, 7)}, {20, 55, F(20, 55)},
                               {20, 58, T(20, 58)}}});
    table.push_back({kind, 4, {{0, 24, T(0, 24)}, {0, 27, F(0, 27)}, {0, 30, F(0, 30)}, {0, 33, T(0, 33)},
                               {0, 36, F(0, 36)}}});
    // 60 rows are covered from both edges by frame 10.
    table.push_back({kind, 20, kAllTo});
    table.push_back({kind, 40, kAllTo});
  }
  for (std::uint8_t kind : {9, 10}) {
    table.push_back({kind, 0, {{1, 10, T(1, 10)}, {5, 10, F(5, 10)}, {9, 10, F(9, 10)}, {73, 10, F(73, 10)},
                               {77, 10, T(77, 10)}}});
    table.push_back({kind, 4, {{32, 0, T(32, 0)}, {36, 0, F(36, 0)}, {40, 0, F(40, 0)}, {44, 0, T(44, 0)},
                               {48, 0, F(48, 0)}}});
    table.push_back({kind, 20, kAllTo});
    table.push_back({kind, 40, kAllTo});
  }
  // Kinds 11..28 start on the old picture and end on the new one.
  for (std::uint8_t kind = 11; kind <= 28; ++kind) {
    table.push_back({kind, 0, kAllFrom});
    table.push_back({kind, 40, kAllTo});
  }
  for (std::uint8_t kind : {11, 12}) {
    table.push_back({kind, 20, {{20, 15, F(20, 15)}, {59, 44, F(59, 44)}, {19, 15, T(19, 15)}, {60, 20, T(60, 20)},
                                {30, 45, T(30, 45)}, {30, 14, T(30, 14)}}});
  }
  for (std::uint8_t kind : {13, 14}) {
    table.push_back({kind, 20, {{20, 15, T(20, 15)}, {59, 44, T(59, 44)}, {19, 15, F(19, 15)}, {60, 20, F(60, 20)},
                                {30, 45, F(30, 45)}}});
  }
  for (std::uint8_t kind : {15, 19}) {
    table.push_back({kind, 20, {{10, 0, F(10, 30)}, {10, 29, F(10, 59)}, {10, 30, T(10, 0)}, {10, 59, T(10, 29)}}});
  }
  for (std::uint8_t kind : {16, 20}) {
    table.push_back({kind, 20, {{10, 0, T(10, 30)}, {10, 29, T(10, 59)}, {10, 30, F(10, 0)}, {10, 59, F(10, 29)}}});
  }
  for (std::uint8_t kind : {17, 21}) {
    table.push_back({kind, 20, {{0, 5, F(40, 5)}, {39, 5, F(79, 5)}, {40, 5, T(0, 5)}, {79, 5, T(39, 5)}}});
  }
  for (std::uint8_t kind : {18, 22}) {
    table.push_back({kind, 20, {{0, 5, T(40, 5)}, {39, 5, T(79, 5)}, {40, 5, F(0, 5)}, {79, 5, F(39, 5)}}});
  }
  // Halves and quarters a quarter of the way apart: 15 rows, 20 columns.
  table.push_back({23, 20, {{10, 0, T(10, 15)}, {10, 14, T(10, 29)}, {10, 15, F(10, 15)}, {10, 44, F(10, 44)},
                            {10, 45, T(10, 30)}, {10, 59, T(10, 44)}}});
  table.push_back({24, 20, {{10, 0, F(10, 15)}, {10, 14, F(10, 29)}, {10, 15, T(10, 15)}, {10, 44, T(10, 44)},
                            {10, 45, F(10, 30)}, {10, 59, F(10, 44)}}});
  table.push_back({25, 20, {{0, 5, T(20, 5)}, {19, 5, T(39, 5)}, {20, 5, F(20, 5)}, {59, 5, F(59, 5)},
                            {60, 5, T(40, 5)}, {79, 5, T(59, 5)}}});
  table.push_back({26, 20, {{0, 5, F(20, 5)}, {19, 5, F(39, 5)}, {20, 5, T(20, 5)}, {59, 5, T(59, 5)},
                            {60, 5, F(40, 5)}, {79, 5, F(59, 5)}}});
  table.push_back({27, 20, {{0, 0, T(20, 15)}, {79, 0, T(59, 15)}, {79, 59, T(59, 44)}, {0, 59, T(20, 44)},
                            {30, 0, F(30, 0)}, {0, 20, F(0, 20)}, {30, 50, F(30, 50)}, {40, 30, F(40, 30)}}});
  table.push_back({28, 20, {{0, 0, F(20, 15)}, {79, 0, F(59, 15)}, {79, 59, F(59, 44)}, {0, 59, F(20, 44)},
                            {30, 0, T(30, 0)}, {0, 20, T(0, 20)}, {30, 50, T(30, 50)}, {40, 30, T(40, 30)}}});
  // Zoom on the centre: the source rectangle (c, 30c / 40, 2 (40 - c),
  // 1.5 (40 - c)) after c = min(39, k) steps, scaled onto the screen.
  table.push_back({29, 0, kAllFrom});
  table.push_back({29, 20, {{0, 0, F(20, 15)}, {1, 1, F(20, 15)}, {79, 59, F(59, 44)}, {10, 20, F(25, 25)}}});
  table.push_back({29, 40, {{0, 0, F(39, 29)}, {39, 10, F(39, 29)}, {40, 10, F(40, 29)}, {79, 59, F(40, 29)}}});
  table.push_back({30, 0, {{0, 0, T(39, 29)}, {39, 10, T(39, 29)}, {40, 10, T(40, 29)}, {79, 59, T(40, 29)}}});
  table.push_back({30, 20, {{0, 0, T(20, 15)}, {1, 1, T(20, 15)}, {79, 59, T(59, 44)}, {10, 20, T(25, 25)}}});
  table.push_back({30, 40, kAllTo});
  // Mosaic blocks of 41 (x 0..20, 21..61, 62..) and 21 pixels (x 0..10,
  // 11..31, 32..52, 53..73, 74..), each showing its centre pixel.
  const auto blocks_of_41 = [](Pixel (*code)(int, int)) {
    return std::vector<Probe>{{0, 0, code(0, 0)},     {20, 20, code(0, 0)},   {21, 21, code(21, 21)},
                              {61, 59, code(21, 21)}, {62, 0, code(62, 0)},   {79, 59, code(62, 21)}};
  };
  const auto blocks_of_21 = [](Pixel (*code)(int, int)) {
    return std::vector<Probe>{{10, 10, code(0, 0)}, {11, 11, code(11, 11)}, {31, 31, code(11, 11)},
                              {32, 52, code(32, 32)}, {79, 59, code(74, 53)}};
  };
  table.push_back({31, 0, blocks_of_41(T)});
  table.push_back({31, 20, blocks_of_21(T)});
  table.push_back({31, 40, kAllTo});
  table.push_back({32, 0, kAllFrom});
  table.push_back({32, 20, blocks_of_21(F)});
  table.push_back({32, 40, blocks_of_41(F)});
  // Waves over black: row 0 moves by truncate(2·depth·sin(phase)), 31
  // pixels right at depth 41, 38 left at depth 21; at depth 1 row 0 stays
  // and row 4 moves 1 pixel left.
  table.push_back({33, 0, {{30, 0, kBlack}, {31, 0, T(0, 0)}, {79, 0, T(48, 0)}}});
  table.push_back({33, 20, {{0, 0, T(38, 0)}, {41, 0, T(79, 0)}, {42, 0, kBlack}}});
  table.push_back({33, 40, {{10, 0, T(10, 0)}, {10, 4, T(11, 4)}, {79, 4, kBlack}}});
  table.push_back({34, 0, {{10, 0, F(10, 0)}, {10, 4, F(11, 4)}, {79, 4, kBlack}}});
  table.push_back({34, 20, {{0, 0, F(38, 0)}, {41, 0, F(79, 0)}, {42, 0, kBlack}}});
  table.push_back({34, 40, {{30, 0, kBlack}, {31, 0, F(0, 0)}, {79, 0, F(48, 0)}}});
  table.push_back({35, 0, kAllTo});
  table.push_back({36, 0, kAllFrom});
  table.push_back({37, 0, everywhere([](int, int) { return kScreen; })});
  return table;
}

TEST(TransitionTest, FramesOfEveryKindShowTheRightPictureWhere) {
  for (const KindFrame& row : frame_table()) {
    SCOPED_TRACE(testing::Message() << "kind " << int{row.kind} << ", frame " << row.frame);
    Transition transition;
    transition.start(row.kind, kFrom, kTo, std::nullopt, false);
    std::fill(transition.mosaic_offsets.begin(), transition.mosaic_offsets.end(), 0u);
    const auto screen = draw_frame(transition, row.frame);
    for (const Probe& probe : row.probes) {
      EXPECT_EQ(screen->pixel(probe.x, probe.y), probe.expected) << "at (" << probe.x << ", " << probe.y << ")";
    }
  }
}

TEST(TransitionTest, DefaultLengthsByKindAndExplicitLengths) {
  for (int kind = 0; kind < kTransitionKindCount; ++kind) {
    Transition transition;
    transition.start(static_cast<std::uint8_t>(kind), kFrom, kTo, std::nullopt, false);
    const int expected = kind <= 1 ? 35 : kind <= 34 ? 41 : kind <= 36 ? 1 : 0;
    EXPECT_EQ(transition.frames, expected) << "kind " << kind;
    EXPECT_EQ(transition.frame, -1);
  }
  Transition transition;
  transition.start(0, kFrom, kTo, 6, false);
  EXPECT_EQ(transition.frames, 6);
  // A negative length counts as 0: the old picture for the one frame of
  // the start, then nothing.
  transition.start(0, kFrom, kTo, -5, false);
  EXPECT_EQ(transition.frames, 0);
  EXPECT_TRUE(transition.running());
  transition.advance();
  EXPECT_FALSE(transition.running());
  // Kinds beyond the table are no transition.
  transition.start(200, kFrom, kTo, std::nullopt, false);
  EXPECT_EQ(transition.kind, kNoTransition);
  EXPECT_EQ(transition.frames, 0);
}

TEST(TransitionTest, RunsFromTheOldPictureThroughItsFramesAndThenDrawsNothing) {
  Transition transition;
  EXPECT_FALSE(transition.running());
  transition.start(35, kFrom, kTo, 2, false);
  // Started, not yet advanced: the old picture.
  auto screen = Bitmap::create_filled(kWidth, kHeight, kScreen);
  transition.draw(*screen);
  EXPECT_EQ(screen->pixel(7, 8), from_at(7, 8));
  int frames_run = 0;
  while (transition.running()) {
    transition.advance();
    ++frames_run;
  }
  EXPECT_EQ(frames_run, 3);
  EXPECT_EQ(transition.frame, 2);
  transition.advance();
  EXPECT_EQ(transition.frame, 2);
  screen = Bitmap::create_filled(kWidth, kHeight, kScreen);
  transition.draw(*screen);
  EXPECT_EQ(screen->pixel(7, 8), kScreen);
  // The snapshots stay until the next start.
  EXPECT_EQ(transition.to, kTo);
}

TEST(TransitionTest, NothingIsDrawnWithoutBothSnapshots) {
  Transition transition;
  transition.start(35, nullptr, kTo, std::nullopt, false);
  EXPECT_EQ(transition.frames, 1);
  const auto screen = draw_frame(transition, 0);
  EXPECT_EQ(screen->pixel(3, 3), kScreen);
  // The working size falls back to the other snapshot, else 320 x 240.
  transition.start(2, nullptr, kTo, std::nullopt, false);
  EXPECT_EQ(transition.cell_order.size(), 20u * 15u);
  transition.start(2, nullptr, nullptr, std::nullopt, false);
  EXPECT_EQ(transition.cell_order.size(), 80u * 60u);
}

TEST(TransitionTest, ErasingAnErasedScreenDoesNothingAndOnlyAShowClearsIt) {
  Transition transition;
  transition.start_erase(1, kFrom, std::nullopt);
  EXPECT_TRUE(transition.erased);
  EXPECT_EQ(transition.kind, 1);
  EXPECT_EQ(transition.frames, 35);
  // The erase goes to opaque black of the snapshot's size.
  ASSERT_NE(transition.to, nullptr);
  EXPECT_EQ(transition.to->width(), 80u);
  const auto last = draw_frame(transition, 34);
  EXPECT_EQ(last->pixel(40, 30), kBlack);

  // A second erase keeps the stored snapshots and shows nothing.
  const auto black = transition.to;
  transition.start_erase(5, kTo, std::nullopt);
  EXPECT_EQ(transition.kind, kNoTransition);
  EXPECT_EQ(transition.frames, 0);
  EXPECT_EQ(transition.from, kFrom);
  EXPECT_EQ(transition.to, black);
  EXPECT_TRUE(transition.erased);

  // Kind 37 leaves the flag; a show clears it.
  transition.start(kNoTransition, kFrom, kTo, std::nullopt, false);
  EXPECT_TRUE(transition.erased);
  EXPECT_EQ(draw_frame(transition, 0)->pixel(1, 1), kScreen);
  transition.start(0, black, kTo, std::nullopt, false);
  EXPECT_FALSE(transition.erased);
  EXPECT_EQ(transition.frames, 35);
  transition.start(kNoTransition, kFrom, kTo, std::nullopt, true);
  EXPECT_FALSE(transition.erased);
}

TEST(TransitionTest, ErasesShareOneBlackScreenUntilTheSizeChanges) {
  const std::shared_ptr<const Bitmap> black = black_screen(kWidth, kHeight);
  ASSERT_EQ(black->width(), static_cast<std::uint32_t>(kWidth));
  ASSERT_EQ(black->height(), static_cast<std::uint32_t>(kHeight));
  // As create_filled makes it: the flags select the blits it is drawn with.
  EXPECT_TRUE(black->transparent());
  EXPECT_EQ(black->alpha_class(), AlphaClass::Mixed);
  EXPECT_TRUE(std::ranges::all_of(black->pixels(), [](Pixel p) { return p == kBlack; }));

  Transition first;
  first.start_erase(1, kFrom, std::nullopt);
  Transition second;
  second.start_erase(1, kTo, std::nullopt);
  EXPECT_EQ(first.to, black);
  EXPECT_EQ(second.to, black);

  // Another size gets its own picture, which then replaces the kept one.
  const auto small = Bitmap::create(8, 4, false);
  Transition other;
  other.start_erase(1, small, std::nullopt);
  ASSERT_NE(other.to, black);
  EXPECT_EQ(other.to->width(), 8u);
  EXPECT_EQ(other.to->height(), 4u);
  EXPECT_EQ(other.to->pixel(7, 3), kBlack);
  EXPECT_EQ(black_screen(8, 4), other.to);
  EXPECT_NE(black_screen(kWidth, kHeight), black);
  // The first transitions still hold theirs, unchanged.
  EXPECT_EQ(first.to->pixel(kWidth - 1, kHeight - 1), kBlack);
}

// The cells of the new picture visible on a screen, as cell indices.
std::vector<std::uint32_t> cells_shown(const Bitmap& screen) {
  std::vector<std::uint32_t> cells;
  for (std::uint32_t cell = 0; cell < 20 * 15; ++cell) {
    const int x = static_cast<int>(cell % 20) * 4;
    const int y = static_cast<int>(cell / 20) * 4;
    if (screen.pixel(x + 3, y + 3) == to_at(x + 3, y + 3)) {
      cells.push_back(cell);
    } else {
      EXPECT_EQ(screen.pixel(x, y), from_at(x, y));
    }
  }
  return cells;
}

TEST(TransitionTest, DissolvesShowTheirCellOrderFrameByFrame) {
  for (std::uint8_t kind : {2, 3, 4}) {
    SCOPED_TRACE(testing::Message() << "kind " << int{kind});
    Transition transition;
    transition.start(kind, kFrom, kTo, std::nullopt, false);
    std::vector<std::uint32_t> sorted = transition.cell_order;
    std::sort(sorted.begin(), sorted.end());
    std::vector<std::uint32_t> all(300);
    std::iota(all.begin(), all.end(), 0u);
    ASSERT_EQ(sorted, all);

    auto screen = Bitmap::create(kWidth, kHeight, false);
    for (transition.advance(); transition.running(); transition.advance()) {
      transition.draw(*screen);
      // min(300, 300 (S + 1) / 40) cells after frame S: all from frame 39.
      const std::size_t expected = std::min<std::size_t>(300, 300 * std::size_t(transition.frame + 1) / 40);
      std::vector<std::uint32_t> prefix(transition.cell_order.begin(), transition.cell_order.begin() + expected);
      std::sort(prefix.begin(), prefix.end());
      ASSERT_EQ(cells_shown(*screen), prefix) << "frame " << transition.frame;
    }
  }
}

TEST(TransitionTest, FrontsOfTheDirectedDissolvesMoveDownAndUp) {
  for (std::uint8_t kind : {3, 4}) {
    SCOPED_TRACE(testing::Message() << "kind " << int{kind});
    // Cell rows counted from the edge the front starts at.
    const auto depth = [&](std::uint32_t cell) { return kind == 3 ? cell / 20 : 14 - cell / 20; };
    Transition transition;
    transition.start(kind, kFrom, kTo, std::nullopt, false);
    // 7 cells, all in the first cell row.
    const auto first = cells_shown(*draw_frame(transition, 0));
    ASSERT_EQ(first.size(), 7u);
    for (const std::uint32_t cell : first) EXPECT_EQ(depth(cell), 0u);
    // 60 cells: the first row complete, nothing beyond the fifth.
    const auto early = cells_shown(*draw_frame(transition, 7));
    ASSERT_EQ(early.size(), 60u);
    EXPECT_EQ(std::count_if(early.begin(), early.end(), [&](std::uint32_t c) { return depth(c) == 0; }), 20);
    for (const std::uint32_t cell : early) EXPECT_LT(depth(cell), 5u);
    // Halfway most cells shown lie in the half the front started from.
    const auto middle = cells_shown(*draw_frame(transition, 20));
    const auto near = std::count_if(middle.begin(), middle.end(), [&](std::uint32_t c) { return depth(c) < 7; });
    const auto far = std::count_if(middle.begin(), middle.end(), [&](std::uint32_t c) { return depth(c) > 7; });
    EXPECT_GT(near, 2 * far);
  }
}

TEST(TransitionTest, FreshRunsGiveTheSameOrdersWhileTheGeneratorRunsOn) {
  const auto run = [] {
    Transition transition;
    std::vector<std::vector<std::uint32_t>> orders;
    for (std::uint8_t kind : {2, 3, 31, 4, 2, 32}) {
      transition.start(kind, kFrom, kTo, std::nullopt, false);
      orders.push_back(kind >= 31 ? transition.mosaic_offsets : transition.cell_order);
    }
    return orders;
  };
  const auto first = run();
  EXPECT_EQ(first, run());
  // The generator is never reseeded: the same kind twice gives new orders.
  EXPECT_NE(first[0], first[4]);
  EXPECT_NE(first[2], first[5]);
  // One offset per frame, the first 0, entry j below j + 1.
  ASSERT_EQ(first[2].size(), 41u);
  EXPECT_EQ(first[2][0], 0u);
  for (std::size_t j = 0; j < first[2].size(); ++j) EXPECT_LE(first[2][j], j);
}

TEST(TransitionTest, ZoomKeepsTheFocusInViewAtTheEdges) {
  struct Case {
    TransitionFocus focus;
    // Screen pixel and the old picture's pixel it shows on every frame.
    Probe fixed;
  };
  const Case cases[] = {
      {{0, 0}, {0, 0, from_at(0, 0)}},
      {{80, 60}, {79, 59, from_at(79, 59)}},
      {{-50, 500}, {0, 59, from_at(0, 59)}},
      {{80, 0}, {79, 0, from_at(79, 0)}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "focus " << c.focus.x << ", " << c.focus.y);
    Transition transition;
    transition.start(29, kFrom, kTo, std::nullopt, false, c.focus);
    EXPECT_EQ(transition.focus_x, std::clamp(c.focus.x, 0, 80));
    EXPECT_EQ(transition.focus_y, std::clamp(c.focus.y, 0, 60));
    for (std::int32_t frame = 0; frame <= 40; frame += 4) {
      EXPECT_EQ(draw_frame(transition, frame)->pixel(c.fixed.x, c.fixed.y), c.fixed.expected) << "frame " << frame;
    }
  }
  // A focus inside the outer quarter drifts: with x 10 the last frame shows
  // columns 10 and 11 (the centre row vertically).
  Transition transition;
  transition.start(29, kFrom, kTo, std::nullopt, false, TransitionFocus{10, 30});
  const auto last = draw_frame(transition, 40);
  EXPECT_EQ(last->pixel(0, 0), from_at(10, 29));
  EXPECT_EQ(last->pixel(79, 59), from_at(11, 29));
  // Without a focus the centre of the working size.
  transition.start(30, kFrom, kTo, std::nullopt, false);
  EXPECT_EQ(transition.focus_x, 40);
  EXPECT_EQ(transition.focus_y, 30);
}

TEST(TransitionTest, MosaicOffsetShiftsTheBlocks) {
  Transition transition;
  transition.start(32, kFrom, kTo, std::nullopt, false);
  // Blocks of 21 shifted by 5: x 0..5 show column 0, 6..26 column 11.
  transition.mosaic_offsets[20] = 5;
  const auto screen = draw_frame(transition, 20);
  EXPECT_EQ(screen->pixel(5, 0), from_at(0, 0));
  EXPECT_EQ(screen->pixel(6, 6), from_at(11, 11));
  EXPECT_EQ(screen->pixel(26, 26), from_at(11, 11));
  EXPECT_EQ(screen->pixel(27, 27), from_at(32, 32));
}

TEST(TransitionTest, MosaicReadsOnlyInsideASmallerSnapshotAndMakesItOpaque) {
  // A 20 x 10 half-transparent snapshot on the 80 x 60 screen: every source
  // position is held inside the snapshot.
  const auto small = Bitmap::create_filled(20, 10, 0x80123456);
  small->set_pixel(19, 9, 0x80abcdef);
  Transition transition;
  transition.start(31, kFrom, small, std::nullopt, false);
  const auto sharp = draw_frame(transition, 40);
  EXPECT_EQ(sharp->pixel(0, 0), 0xff123456u);
  EXPECT_EQ(sharp->pixel(79, 59), 0xffabcdefu);
  EXPECT_EQ(sharp->pixel(19, 40), 0xffabcdefu);
  const auto coarse = draw_frame(transition, 0);
  EXPECT_EQ(coarse->pixel(79, 59), 0xffabcdefu);

  // An empty snapshot draws nothing.
  transition.start(32, std::make_shared<Bitmap>(), kTo, std::nullopt, false);
  EXPECT_EQ(draw_frame(transition, 5)->pixel(3, 3), kScreen);
}

// Two pictures that are easy to tell apart by eye: a cool gradient with a
// grid, and warm diagonal stripes with a ring.
std::shared_ptr<Bitmap> golden_from() {
  auto bitmap = Bitmap::create(kWidth, kHeight, false);
  for (int y = 0; y < 60; ++y) {
    for (int x = 0; x < 80; ++x) {
      const bool grid = x % 10 == 0 || y % 10 == 0;
      bitmap->set_pixel(x, y, grid ? rgba(230, 240, 255, 255) : rgba(20 + x, 60 + y * 2, 160 + x, 255));
    }
  }
  return bitmap;
}

std::shared_ptr<Bitmap> golden_to() {
  auto bitmap = Bitmap::create(kWidth, kHeight, false);
  for (int y = 0; y < 60; ++y) {
    for (int x = 0; x < 80; ++x) {
      const int dx = x - 40;
      const int dy = y - 30;
      const int distance = dx * dx + dy * dy;
      const bool ring = distance >= 14 * 14 && distance <= 20 * 20;
      const bool stripe = (x + y) / 6 % 2 == 0;
      bitmap->set_pixel(x, y, ring ? rgba(90, 20, 10, 255)
                                   : stripe ? rgba(250, 170, 40, 255) : rgba(200, 90 + y, 30, 255));
    }
  }
  return bitmap;
}

TEST(TransitionTest, EveryKindAtItsMiddleFrameMatchesTheGolden) {
  constexpr std::int32_t kColumns = 8;
  const auto from = golden_from();
  const auto to = golden_to();
  const auto sheet = Bitmap::create(kColumns * kWidth, 5 * kHeight, false);
  for (std::uint8_t kind = 0; kind < kTransitionKindCount; ++kind) {
    Transition transition;
    transition.start(kind, from, to, std::nullopt, false);
    // The dissolves gather their cells frame by frame, as in a game.
    const std::int32_t middle = std::max(transition.frames - 1, 0) / 2;
    for (std::int32_t frame = 0; frame < middle; ++frame) draw_frame(transition, frame);
    const auto screen = Bitmap::create_filled(kWidth, kHeight, rgba(128, 128, 128, 255));
    transition.frame = middle;
    transition.draw(*screen);
    sheet->blit(kind % kColumns * kWidth, kind / kColumns * kHeight, *screen, {0, 0, kWidth, kHeight}, kFullOpacity,
                BlitMode::Copy);
  }
  EXPECT_TRUE(test::matches_golden_image("gfx", "TransitionKindsMidway", sheet->width(), sheet->height(),
                                         sheet->pixels()));
}

}  // namespace
}  // namespace corvalen::gfx
