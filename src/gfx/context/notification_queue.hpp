// Notification lines drawn over every frame: half-transparent black bands
// with a line of text each, at the top of the screen. Lines expire one at
// a time, oldest first, 150 sixtieths of a second after the previous one;
// the text is drawn into a layer that is redrawn only when the lines
// change.
#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <string>

#include "gfx/bitmap/bitmap.hpp"
#include "gfx/bitmap/rect.hpp"
#include "gfx/text/font.hpp"

namespace corvalen::gfx {

struct NotificationLine {
  std::string text;
  Pixel colour = 0xffffffffu;
  // The same line arrived this many further times.
  std::uint32_t repeat = 0;
  bool done = false;  // expired
};

class NotificationQueue {
 public:
  static constexpr std::size_t kMaxKeptLines = 64;
  static constexpr double kExpiryTicks = 150;

  explicit NotificationQueue(std::uint32_t screen_width);

  // A line with the same text and colour as the newest shown one raises
  // its repeat count; any other is appended, the oldest dropped past 64.
  void push(std::string text, Pixel colour);

  // Takes a width (at least 16): the layer and the band are made at it when
  // lines are next drawn, so a screen resized many times before it shows a
  // line makes them once.
  void layout(std::uint32_t width);
  // One game frame at the tick rate: the oldest shown line expires when
  // the timer passes 150 (sixtieths of a second; 1 a frame at a rate of 0
  // or below).
  void update(double ticks_per_second);
  void draw(Bitmap& frame);

  const std::deque<NotificationLine>& lines() const { return lines_; }
  double timer() const { return timer_; }
  std::uint32_t width() const { return width_; }
  // Null until lines are drawn at the current width.
  const std::shared_ptr<Bitmap>& layer() const { return layer_; }
  // When set, expired lines are still drawn.
  void set_show_done(bool show);

 private:
  NotificationLine* oldest_shown();
  void make_layer();

  std::deque<NotificationLine> lines_;
  SharedFont font_;
  std::shared_ptr<Bitmap> layer_;
  std::shared_ptr<Bitmap> strip_;
  PixelRect layer_rect_;
  PixelRect strip_rect_;
  std::uint32_t max_lines_ = 10;
  double timer_ = 0;
  std::int32_t x_ = 0;
  std::int32_t y_ = 0;
  std::uint32_t line_height_ = 12;
  std::uint32_t width_;
  bool show_done_ = false;
  bool dirty_ = false;
};

}  // namespace corvalen::gfx
