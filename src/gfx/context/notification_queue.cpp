/*
 * Keeps a list of short-lived text lines and paints them over a frame. New lines join at the back
 * and expiry marks the frontmost live one, so expired lines form a run at the front. Changes to
 * the lines only raise dirty_; the cached layer is repainted at the next draw that has something
 * to show.
 */
#include "gfx/context/notification_queue.hpp"

#include <algorithm>
#include <utility>

#include <fmt/format.h>

#include "gfx/builtin/glyph_table.hpp"
#include "gfx/text/plain_text.hpp"

namespace corvalen::gfx {
namespace {

constexpr Opacity kHalf{128, 128, 0};

}  // namespace

NotificationQueue::NotificationQueue(std::uint32_t screen_width)
    : font_(Font::builtin(builtin::kTtyp0Selector, false, 12)), width_(std::max<std::uint32_t>(screen_width, 16)) {}

void NotificationQueue::push(std::string text, Pixel colour) {
  // Lines expire oldest first, so the newest shown line is the last one.
  if (!lines_.empty() && !lines_.back().done && lines_.back().text == text && lines_.back().colour == colour) {
    ++lines_.back().repeat;
  } else {
    lines_.push_back({std::move(text), colour, 0, false});
    // Expired lines stay in the deque and count towards the limit, so the line dropped here may be
    // expired or still showing.
    if (lines_.size() > kMaxKeptLines) lines_.pop_front();
  }
  dirty_ = true;
}

void NotificationQueue::layout(std::uint32_t width) {
  width_ = std::max<std::uint32_t>(width, 16);
  // A null layer is enough to force a repaint: draw() then calls make_layer(), which sets dirty_.
  layer_.reset();
  strip_.reset();
}

void NotificationQueue::make_layer() {
  strip_ = Bitmap::create(width_, line_height_, false);
  layer_ = Bitmap::create(width_, line_height_ * max_lines_, true);
  strip_rect_ = {0, 0, static_cast<std::int32_t>(strip_->width()), static_cast<std::int32_t>(strip_->height())};
  layer_rect_ = {0, 0, static_cast<std::int32_t>(layer_->width()), static_cast<std::int32_t>(layer_->height())};
  dirty_ = true;
}

NotificationLine* NotificationQueue::oldest_shown() {
  const auto it = std::find_if(lines_.begin(), lines_.end(), [](const NotificationLine& l) { return !l.done; });
  return it == lines_.end() ? nullptr : &*it;
}

void NotificationQueue::update(double ticks_per_second) {
  NotificationLine* oldest = oldest_shown();
  if (oldest == nullptr) return;
  // A step is worth 2 at 30 ticks per second and 1 at 60, where the 151st step is the first past
  // 150. Pushing or repeating a line does not restart the timer.
  timer_ += ticks_per_second > 0 ? 60.0 / ticks_per_second : 1.0;
  if (timer_ > kExpiryTicks) {
    timer_ = 0;
    oldest->done = true;
    dirty_ = true;
  }
}

void NotificationQueue::set_show_done(bool show) {
  if (show != show_done_) dirty_ = true;
  show_done_ = show;
}

void NotificationQueue::draw(Bitmap& frame) {
  if (oldest_shown() == nullptr && !show_done_) return;
  if (!layer_) make_layer();
  if (dirty_) {
    // The bands are blended, so without clearing they would build up over the old contents, and
    // expired lines would linger below a shorter list.
    std::fill(layer_->pixels().begin(), layer_->pixels().end(), Pixel{0});
    std::int32_t y = 0;
    for (const NotificationLine& line : lines_) {
      if (line.done && !show_done_) continue;
      layer_->blit(0, y, *strip_, strip_rect_, kHalf, BlitMode::Blend);
      // repeat counts arrivals after the first, so 2 is shown as [3x].
      const std::string shown = line.repeat > 0 ? fmt::format("{} [{}x]", line.text, line.repeat + 1) : line.text;
      draw_plain_text(*layer_, *font_, 2, y, line.colour, shown);
      y += static_cast<std::int32_t>(line_height_);
    }
    dirty_ = false;
  }
  frame.blit(x_, y_, *layer_, layer_rect_, kFullOpacity, BlitMode::Blend);
}

}  // namespace corvalen::gfx
