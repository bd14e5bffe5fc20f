// The z-ordered drawables that the frame composition draws first. Slots
// hold the drawables and are reused through a free chain; two order lists
// keep (z, version, slot) entries that are pruned and sorted lazily, so
// removing or re-keying a drawable needs no search: an entry whose version
// no longer matches its slot's is stale and skipped.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

namespace corvalen::gfx {

class GraphicsContext;

class Drawable {
 public:
  virtual ~Drawable() = default;
  virtual void draw(GraphicsContext& context) = 0;
};

struct DrawKey {
  std::uint32_t slot = 0;
  std::uint32_t version = 0;
  friend bool operator==(const DrawKey&, const DrawKey&) = default;
};

// The order list an entry joins: on equal z, base entries draw before
// overlay entries.
enum class DrawLayer : std::uint8_t { Base = 0, Overlay = 1 };

class DrawList {
 public:
  DrawKey insert(std::unique_ptr<Drawable> drawable, std::uint64_t z, DrawLayer layer = DrawLayer::Base);
  // Each gives false for a key that is no longer live.
  bool remove(DrawKey key);
  bool set_hidden(DrawKey key, bool hidden);
  bool set_z(DrawKey key, std::uint64_t z);

  std::uint32_t count() const { return count_; }

  // Draws the live, visible drawables with low <= z <= high in z order;
  // entries of equal z keep their insertion order within a list.
  void draw_range(GraphicsContext& context, std::uint64_t low, std::uint64_t high);

 private:
  static constexpr std::uint32_t kHidden = 4;

  struct Slot {
    std::unique_ptr<Drawable> drawable;
    std::uint64_t z = 0;
    std::uint32_t flags = 0;
    std::uint32_t version = 0;  // odd while occupied
    std::uint32_t next_free = 0;
    DrawLayer layer = DrawLayer::Base;
  };
  struct Entry {
    std::uint64_t z = 0;
    std::uint32_t version = 0;
    std::uint32_t slot = 0;
  };
  struct OrderList {
    std::vector<Entry> entries;
    bool dirty = false;
  };

  Slot* live(DrawKey key);
  bool is_live(const Entry& entry) const;
  void prune_and_sort(OrderList& list);

  std::vector<Slot> slots_ = std::vector<Slot>(1);  // slot 0: never occupied
  std::uint32_t free_head_ = 1;
  std::uint32_t count_ = 0;
  std::array<OrderList, 2> lists_;
};

}  // namespace corvalen::gfx
