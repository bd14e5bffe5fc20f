/*
 * Turns heroes, the inventory and the escape and teleport targets to and from their saved form by
 * way of one constant table per record type. A table row ties a chunk id and an XML name to a
 * member and says when the writer emits it. Reading either form, measuring and writing a record
 * all pass the same table to shared helpers, so a new row reaches all four at once. The element
 * ids of heroes and targets are in no table, because the enclosing list handles them.
 */
#include "lcf/save/save_actor.hpp"

#include <array>

#include "lcf/record/chunk_walk.hpp"
#include "lcf/record/record_fields.hpp"

namespace corvalen::lcf {
namespace {

// In chunk-id order, which is the writer's.
constexpr std::array<RecordField<SaveActor>, 31> kActorFields = {{
    {1, "name", &SaveActor::name, kAlways},
    {2, "title", &SaveActor::title, kAlways},
    {11, "sprite_name", &SaveActor::sprite_name},
    {12, "sprite_id", &SaveActor::sprite_id},
    {13, "transparency", &SaveActor::transparency},
    {21, "face_name", &SaveActor::face_name},
    {22, "face_id", &SaveActor::face_id},
    {31, "level", &SaveActor::level},
    {32, "exp", &SaveActor::exp},
    {33, "hp_mod", &SaveActor::hp_mod},
    {34, "sp_mod", &SaveActor::sp_mod},
    {41, "attack_mod", &SaveActor::attack_mod},
    {42, "defense_mod", &SaveActor::defense_mod},
    {43, "spirit_mod", &SaveActor::spirit_mod},
    {44, "agility_mod", &SaveActor::agility_mod},
    {51, "", ListCount<SaveActor>{&SaveActor::skills}, kAlways},
    {52, "skills", &SaveActor::skills, kAlways},
    {61, "equipped", &SaveActor::equipped, kAlways},
    {71, "current_hp", &SaveActor::current_hp},
    {72, "current_sp", &SaveActor::current_sp},
    {80, "battle_commands", &SaveActor::battle_commands, FieldWrite::always_2003},
    // Left out while "status" is empty, whose count is then the default 0.
    {81, "", ListCount<SaveActor>{&SaveActor::status}},
    {82, "status", &SaveActor::status, kAlways},
    {83, "changed_battle_commands", &SaveActor::changed_battle_commands},
    {90, "class_id", &SaveActor::class_id},
    {91, "row", &SaveActor::row, k2003},
    {92, "two_weapon", &SaveActor::two_weapon, k2003},
    {93, "lock_equipment", &SaveActor::lock_equipment, k2003},
    {94, "auto_battle", &SaveActor::auto_battle, k2003},
    {95, "super_guard", &SaveActor::super_guard, k2003},
    {96, "battler_animation", &SaveActor::battler_animation, k2003},
}};

// Only party and item_ids have a count row: three members give 3 in chunk 1 and six bytes in chunk
// 2. The three item lists match by index but travel as separate chunks, so the code that fills
// them must keep their lengths equal.
constexpr std::array<RecordField<SaveInventory>, 21> kInventoryFields = {{
    {1, "", ListCount<SaveInventory>{&SaveInventory::party}, kAlways},
    {2, "party", &SaveInventory::party, kAlways},
    {11, "", ListCount<SaveInventory>{&SaveInventory::item_ids}, kAlways},
    {12, "item_ids", &SaveInventory::item_ids, kAlways},
    {13, "item_counts", &SaveInventory::item_counts, kAlways},
    {14, "item_usage", &SaveInventory::item_usage, kAlways},
    {21, "gold", &SaveInventory::gold},
    {23, "timer1_frames", &SaveInventory::timer1_frames},
    {24, "timer1_active", &SaveInventory::timer1_active},
    {25, "timer1_visible", &SaveInventory::timer1_visible},
    {26, "timer1_battle", &SaveInventory::timer1_battle},
    {27, "timer2_frames", &SaveInventory::timer2_frames},
    {28, "timer2_active", &SaveInventory::timer2_active},
    {29, "timer2_visible", &SaveInventory::timer2_visible},
    {30, "timer2_battle", &SaveInventory::timer2_battle},
    {32, "battles", &SaveInventory::battles},
    {33, "defeats", &SaveInventory::defeats},
    {34, "escapes", &SaveInventory::escapes},
    {35, "victories", &SaveInventory::victories},
    {41, "turns", &SaveInventory::turns},
    {42, "steps", &SaveInventory::steps},
}};

// No row is marked as always written, so a field at its default leaves no chunk.
constexpr std::array<RecordField<SaveTarget>, 5> kTargetFields = {{
    {1, "map_id", &SaveTarget::map_id},
    {2, "map_x", &SaveTarget::map_x},
    {3, "map_y", &SaveTarget::map_y},
    {4, "switch_on", &SaveTarget::switch_on},
    {5, "switch_id", &SaveTarget::switch_id},
}};

}  // namespace

// A field whose chunk is absent keeps the value already in the record. The writer leaves level out
// at -1, and a fresh hero reads back as -1 only because the member starts there; changing a
// default in the header therefore changes what existing saves mean.
LcfResult<bool> SaveActor::read_lcf_field(std::int32_t chunk_id, std::int64_t size, LcfReader& reader) {
  return read_lcf_table_field<SaveActor>(kActorFields, *this, chunk_id, size, reader);
}

LcfResult<bool> SaveActor::read_xml_field(std::string_view name, XmlPullReader& reader) {
  return read_xml_table_field<SaveActor>(kActorFields, *this, name, reader);
}

// Needs the writer because the result depends on its settings: the encoding decides how many bytes
// the texts take, and without the 2003 setting chunks 80 and 91 to 96 add nothing. It must agree
// with write_lcf to the byte, since a section's size stands before its body.
std::uint32_t SaveActor::lcf_size(const LcfWriter& writer) const {
  return table_record_lcf_size<SaveActor>(kActorFields, *this, writer);
}

// Count rows take their number from the list itself: two skills give 2 in chunk 51 and four bytes
// in chunk 52.
void SaveActor::write_lcf(LcfWriter& writer) const { write_table_record<SaveActor>(kActorFields, *this, writer); }

// The inventory is a single record, not a list element, so a second section 109 in the same save
// adds to what the first one set.
LcfResult<bool> SaveInventory::read_lcf_field(std::int32_t chunk_id, std::int64_t size, LcfReader& reader) {
  return read_lcf_table_field<SaveInventory>(kInventoryFields, *this, chunk_id, size, reader);
}

LcfResult<bool> SaveInventory::read_xml_field(std::string_view name, XmlPullReader& reader) {
  return read_xml_table_field<SaveInventory>(kInventoryFields, *this, name, reader);
}

std::uint32_t SaveInventory::lcf_size(const LcfWriter& writer) const {
  return table_record_lcf_size<SaveInventory>(kInventoryFields, *this, writer);
}

void SaveInventory::write_lcf(LcfWriter& writer) const {
  write_table_record<SaveInventory>(kInventoryFields, *this, writer);
}

LcfResult<bool> SaveTarget::read_lcf_field(std::int32_t chunk_id, std::int64_t size, LcfReader& reader) {
  return read_lcf_table_field<SaveTarget>(kTargetFields, *this, chunk_id, size, reader);
}

LcfResult<bool> SaveTarget::read_xml_field(std::string_view name, XmlPullReader& reader) {
  return read_xml_table_field<SaveTarget>(kTargetFields, *this, name, reader);
}

// A target with all five fields at their defaults comes to just the closing 0.
std::uint32_t SaveTarget::lcf_size(const LcfWriter& writer) const {
  return table_record_lcf_size<SaveTarget>(kTargetFields, *this, writer);
}

void SaveTarget::write_lcf(LcfWriter& writer) const { write_table_record<SaveTarget>(kTargetFields, *this, writer); }

// Save::read_xml does not pass through here; it calls read_xml_list itself for "actors", so a rule
// added only here would not apply to whole save files.
LcfResult<void> read_xml_save_actors(std::vector<SaveActor>& actors, XmlPullReader& reader) {
  return read_xml_list(actors, reader);
}

}  // namespace corvalen::lcf
