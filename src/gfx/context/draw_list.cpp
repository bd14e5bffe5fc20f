/*
 * Keeps drawables in reusable slots and draws them by z from two separately sorted lists.
 * Inserting, removing and changing z only touch the slot and mark its list dirty; draw_range()
 * then cleans and sorts the dirty lists before merging them. Slot versions tie keys and list
 * entries to one occupancy of a slot.
 */
#include "gfx/context/draw_list.hpp"

#include <algorithm>
#include <utility>

namespace corvalen::gfx {

DrawKey DrawList::insert(std::unique_ptr<Drawable> drawable, std::uint64_t z, DrawLayer layer) {
  std::uint32_t index = free_head_;
  // The free chain ends in an index equal to slots_.size(), which means that a new slot must be
  // appended.
  if (index < slots_.size()) {
    free_head_ = slots_[index].next_free;
  } else {
    index = static_cast<std::uint32_t>(slots_.size());
    slots_.emplace_back();
    free_head_ = static_cast<std::uint32_t>(slots_.size());
  }
  Slot& slot = slots_[index];
  slot.drawable = std::move(drawable);
  slot.z = z;
  slot.flags = 0;
  slot.layer = layer;
  // The version goes from even to odd here and back to even in remove(). A slot used twice goes 0,
  // 1, 2, 3, so the first key, with version 1, no longer matches.
  ++slot.version;
  ++count_;
  OrderList& list = lists_[static_cast<std::size_t>(layer)];
  list.entries.push_back({z, slot.version, index});
  list.dirty = true;
  return {index, slot.version};
}

DrawList::Slot* DrawList::live(DrawKey key) {
  if (key.slot == 0 || key.slot >= slots_.size()) return nullptr;
  Slot& slot = slots_[key.slot];
  // The odd test rejects a key made with the even version of a free slot.
  return slot.version == key.version && (slot.version & 1U) != 0 ? &slot : nullptr;
}

bool DrawList::remove(DrawKey key) {
  Slot* slot = live(key);
  if (slot == nullptr) return false;
  slot->drawable.reset();
  ++slot->version;
  slot->next_free = free_head_;
  free_head_ = key.slot;
  --count_;
  lists_[static_cast<std::size_t>(slot->layer)].dirty = true;
  return true;
}

bool DrawList::set_hidden(DrawKey key, bool hidden) {
  Slot* slot = live(key);
  if (slot == nullptr) return false;
  slot->flags = hidden ? (slot->flags | kHidden) : (slot->flags & ~kHidden);
  return true;
}

bool DrawList::set_z(DrawKey key, std::uint64_t z) {
  Slot* slot = live(key);
  if (slot == nullptr) return false;
  // The list entry keeps its old z until the next sort, so a change made during draw_range() does
  // not affect the pass under way.
  slot->z = z;
  lists_[static_cast<std::size_t>(slot->layer)].dirty = true;
  return true;
}

bool DrawList::is_live(const Entry& entry) const {
  return entry.slot < slots_.size() && slots_[entry.slot].version == entry.version;
}

void DrawList::prune_and_sort(OrderList& list) {
  // Stale entries must go before z is refreshed, since their slot may already hold another
  // drawable.
  std::erase_if(list.entries, [&](const Entry& entry) { return !is_live(entry); });
  for (Entry& entry : list.entries) entry.z = slots_[entry.slot].z;
  // Stable, so entries of equal z keep their order in the list, where insert() appends at the end.
  std::stable_sort(list.entries.begin(), list.entries.end(),
                   [](const Entry& a, const Entry& b) { return a.z < b.z; });
  list.dirty = false;
}

void DrawList::draw_range(GraphicsContext& context, std::uint64_t low, std::uint64_t high) {
  for (OrderList& list : lists_) {
    if (list.dirty) prune_and_sort(list);
  }
  // Merged by z, the first list first on a tie; copied, since a drawable
  // may change the list while it draws.
  std::vector<Entry> merged;
  merged.reserve(lists_[0].entries.size() + lists_[1].entries.size());
  std::merge(lists_[0].entries.begin(), lists_[0].entries.end(), lists_[1].entries.begin(), lists_[1].entries.end(),
             std::back_inserter(merged), [](const Entry& a, const Entry& b) { return a.z < b.z; });
  for (const Entry& entry : merged) {
    // Checked again for each entry, as an earlier drawable may have removed this one during the
    // pass.
    if (!is_live(entry)) continue;
    if (entry.z < low) continue;
    if (entry.z > high) break;
    Slot& slot = slots_[entry.slot];
    if ((slot.flags & kHidden) != 0 || !slot.drawable) continue;
    // The call may insert and so reallocate slots_, which is why slot is not used after it.
    slot.drawable->draw(context);
  }
}

}  // namespace corvalen::gfx
