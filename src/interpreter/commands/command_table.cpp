/*
 * Maps event command codes to constant rows and prepares commands for their handlers. The table is
 * kept in a readable order, while a second array, built from it at compile time, holds the codes
 * sorted so that a lookup can use binary search. A caller finds the row, asks for the minimum
 * parameter count in the running engine, pads the command to that count and only then calls the
 * row's handler. The data is constant and shared by all interpreters, so nothing here needs
 * setting up or locking.
 */
#include "interpreter/commands/battle/battle_commands.hpp"
#include "interpreter/commands/extension/extension_commands.hpp"
#include "interpreter/commands/flow/flow_commands.hpp"
#include "interpreter/commands/inline_commands.hpp"
#include "interpreter/commands/map/map_commands.hpp"
#include "interpreter/commands/message_commands.hpp"
#include "interpreter/commands/party/party_commands.hpp"
#include "interpreter/commands/screen/screen_commands.hpp"
#include "interpreter/commands/system/system_commands.hpp"
#include "interpreter/commands/values/value_commands.hpp"

#include <algorithm>
#include <array>
#include <utility>

#include "interpreter/commands/flow/flow_commands.hpp"
#include "interpreter/commands/inline_commands.hpp"
#include "interpreter/commands/values/value_commands.hpp"
#include "interpreter/patch/comment_hooks.hpp"
#include "interpreter/patch/maniac_commands.hpp"
#include "lcf/map/event_command.hpp"

namespace corvalen::interpreter {

namespace {

using namespace inline_commands;

// Row order is free, since lookups go through the sorted index: code 2002 stands after 23311 here.
// The array size must follow the number of rows. One row too many does not compile, but one too
// few leaves an empty row with code 0 and a null handler, which a lookup of 0 would find. Each
// minimum must cover every parameter its handler reads without a length test. Markers that only
// close a block, such as EndBranch, use the handler that does nothing, while alternatives such as
// ElseBranch share branch_case.
constexpr std::array<CommandInfo, 165> kCommands = {{
    {"END", CommandKind::END, 0, nothing, CommandResult::Continue},
    {"CallCommonEvent", CommandKind::CallCommonEvent, 1, cmd_call_common_event, CommandResult::Continue},
    {"ForceFlee", CommandKind::ForceFlee, 3, cmd_force_flee, CommandResult::Continue},
    {"EnableCombo", CommandKind::EnableCombo, 3, cmd_enable_combo, CommandResult::Continue},
    {"ChangeClass", CommandKind::ChangeClass, 7, cmd_change_class, CommandResult::Handler},
    {"ChangeBattleCommands", CommandKind::ChangeBattleCommands, 4, cmd_change_battle_commands, CommandResult::Continue},
    {"OpenLoadMenu", CommandKind::OpenLoadMenu, 0, cmd_open_load_menu, CommandResult::Handler},
    {"ExitGame", CommandKind::ExitGame, 0, cmd_exit_game, CommandResult::Handler},
    {"ToggleAtbMode", CommandKind::ToggleAtbMode, 0, toggle_atb_mode, CommandResult::Continue},
    {"ToggleFullscreen", CommandKind::ToggleFullscreen, 0, toggle_fullscreen, CommandResult::Continue},
    {"OpenVideoOptions", CommandKind::OpenVideoOptions, 0, cmd_open_video_options, CommandResult::Handler},
    {"ShowMessage", CommandKind::ShowMessage, 0, cmd_show_message, CommandResult::Handler},
    {"MessageOptions", CommandKind::MessageOptions, 4, cmd_message_options, CommandResult::Handler},
    {"ChangeFaceGraphic", CommandKind::ChangeFaceGraphic, 3, cmd_change_face_graphic, CommandResult::Handler},
    {"ShowChoice", CommandKind::ShowChoice, 1, cmd_show_choice, CommandResult::Stop},
    {"InputNumber", CommandKind::InputNumber, 2, cmd_input_number, CommandResult::Handler},
    {"ControlSwitches", CommandKind::ControlSwitches, 4, cmd_control_switches, CommandResult::Continue},
    {"ControlVars", CommandKind::ControlVars, 7, cmd_control_vars, CommandResult::Continue},
    {"TimerOperation", CommandKind::TimerOperation, 5, cmd_timer_operation, CommandResult::Handler},
    {"ChangeGold", CommandKind::ChangeGold, 3, cmd_change_gold, CommandResult::Continue},
    {"ChangeItems", CommandKind::ChangeItems, 5, cmd_change_items, CommandResult::Continue},
    {"ChangePartyMembers", CommandKind::ChangePartyMembers, 3, cmd_change_party_members, CommandResult::Continue},
    {"ChangeExp", CommandKind::ChangeExp, 6, cmd_change_exp, CommandResult::Handler},
    {"ChangeLevel", CommandKind::ChangeLevel, 6, cmd_change_level, CommandResult::Handler},
    {"ChangeParameters", CommandKind::ChangeParameters, 6, cmd_change_parameters, CommandResult::Continue},
    {"ChangeSkills", CommandKind::ChangeSkills, 5, cmd_change_skills, CommandResult::Continue},
    {"ChangeEquipment", CommandKind::ChangeEquipment, 5, cmd_change_equipment, CommandResult::Handler},
    {"ChangeHP", CommandKind::ChangeHP, 6, cmd_change_hp, CommandResult::Continue},
    {"ChangeSP", CommandKind::ChangeSP, 5, cmd_change_sp, CommandResult::Continue},
    {"ChangeCondition", CommandKind::ChangeCondition, 4, cmd_change_condition, CommandResult::Continue},
    {"FullHeal", CommandKind::FullHeal, 2, cmd_full_heal, CommandResult::Continue},
    {"SimulatedAttack", CommandKind::SimulatedAttack, 8, cmd_simulated_attack, CommandResult::Continue},
    {"ChangeHeroName", CommandKind::ChangeHeroName, 1, cmd_change_hero_name, CommandResult::Continue},
    {"ChangeHeroTitle", CommandKind::ChangeHeroTitle, 1, cmd_change_hero_title, CommandResult::Continue},
    {"ChangeSpriteAssociation", CommandKind::ChangeSpriteAssociation, 3, cmd_change_sprite_association, CommandResult::Continue},
    {"ChangeActorFace", CommandKind::ChangeActorFace, 2, cmd_change_actor_face, CommandResult::Continue},
    {"ChangeVehicleGraphic", CommandKind::ChangeVehicleGraphic, 2, cmd_change_vehicle_graphic, CommandResult::Continue},
    {"ChangeSystemBGM", CommandKind::ChangeSystemBGM, 5, cmd_change_system_bgm, CommandResult::Continue},
    {"ChangeSystemSFX", CommandKind::ChangeSystemSFX, 4, cmd_change_system_sfx, CommandResult::Continue},
    {"ChangeSystemGraphics", CommandKind::ChangeSystemGraphics, 2, cmd_change_system_graphics, CommandResult::Continue},
    {"ChangeScreenTransitions", CommandKind::ChangeScreenTransitions, 2, cmd_change_screen_transitions, CommandResult::Continue},
    {"EnemyEncounter", CommandKind::EnemyEncounter, 10, cmd_enemy_encounter, CommandResult::Handler},
    {"OpenShop", CommandKind::OpenShop, 4, cmd_open_shop, CommandResult::Stop},
    {"ShowInn", CommandKind::ShowInn, 3, cmd_show_inn, CommandResult::Handler},
    {"EnterHeroName", CommandKind::EnterHeroName, 3, cmd_enter_hero_name, CommandResult::Handler},
    {"Teleport", CommandKind::Teleport, 3, cmd_teleport, CommandResult::Handler},
    {"MemorizeLocation", CommandKind::MemorizeLocation, 3, cmd_memorize_location, CommandResult::Continue},
    {"RecallToLocation", CommandKind::RecallToLocation, 3, cmd_recall_to_location, CommandResult::Handler},
    {"EnterExitVehicle", CommandKind::EnterExitVehicle, 0, enter_exit_vehicle, CommandResult::Continue},
    {"SetVehicleLocation", CommandKind::SetVehicleLocation, 5, cmd_set_vehicle_location, CommandResult::Continue},
    {"ChangeEventLocation", CommandKind::ChangeEventLocation, 4, cmd_change_event_location, CommandResult::Continue},
    {"TradeEventLocations", CommandKind::TradeEventLocations, 2, cmd_trade_event_locations, CommandResult::Continue},
    {"StoreTerrainID", CommandKind::StoreTerrainID, 4, cmd_store_terrain_id, CommandResult::Continue},
    {"StoreEventID", CommandKind::StoreEventID, 4, cmd_store_event_id, CommandResult::Continue},
    {"EraseScreen", CommandKind::EraseScreen, 1, cmd_erase_screen, CommandResult::Handler},
    {"ShowScreen", CommandKind::ShowScreen, 1, cmd_show_screen, CommandResult::Handler},
    {"TintScreen", CommandKind::TintScreen, 6, cmd_tint_screen, CommandResult::Continue},
    {"FlashScreen", CommandKind::FlashScreen, 6, cmd_flash_screen, CommandResult::Continue},
    {"ShakeScreen", CommandKind::ShakeScreen, 4, cmd_shake_screen, CommandResult::Continue},
    {"PanScreen", CommandKind::PanScreen, 5, cmd_pan_screen, CommandResult::Continue},
    {"WeatherEffects", CommandKind::WeatherEffects, 2, cmd_weather_effects, CommandResult::Continue},
    {"ShowPicture", CommandKind::ShowPicture, 14, cmd_show_picture, CommandResult::Handler},
    {"MovePicture", CommandKind::MovePicture, 16, cmd_move_picture, CommandResult::Handler},
    {"ErasePicture", CommandKind::ErasePicture, 1, cmd_erase_picture, CommandResult::Handler},
    {"ShowBattleAnimation", CommandKind::ShowBattleAnimation, 4, cmd_show_battle_animation, CommandResult::Continue},
    {"PlayerVisibility", CommandKind::PlayerVisibility, 1, player_visibility, CommandResult::Continue},
    {"FlashSprite", CommandKind::FlashSprite, 7, cmd_flash_sprite, CommandResult::Continue},
    {"MoveEvent", CommandKind::MoveEvent, 4, cmd_move_event, CommandResult::Continue},
    {"ProceedWithMovement", CommandKind::ProceedWithMovement, 0, proceed_with_movement, CommandResult::Continue},
    {"HaltAllMovement", CommandKind::HaltAllMovement, 0, halt_all_movement, CommandResult::Continue},
    {"Wait", CommandKind::Wait, 1, cmd_wait, CommandResult::Handler},
    {"PlayBGM", CommandKind::PlayBGM, 4, cmd_play_bgm, CommandResult::Continue},
    {"FadeOutBGM", CommandKind::FadeOutBGM, 1, fade_out_bgm, CommandResult::Continue},
    {"MemorizeBGM", CommandKind::MemorizeBGM, 0, memorize_bgm, CommandResult::Continue},
    {"PlayMemorizedBGM", CommandKind::PlayMemorizedBGM, 0, play_memorized_bgm, CommandResult::Continue},
    {"PlaySound", CommandKind::PlaySound, 3, cmd_play_sound, CommandResult::Continue},
    {"PlayMovie", CommandKind::PlayMovie, 5, cmd_play_movie, CommandResult::Handler},
    {"KeyInputProc", CommandKind::KeyInputProc, 5, cmd_key_input_proc, CommandResult::Handler},
    {"ChangeMapTileset", CommandKind::ChangeMapTileset, 1, cmd_change_map_tileset, CommandResult::Continue},
    {"ChangePBG", CommandKind::ChangePBG, 6, cmd_change_pbg, CommandResult::Continue},
    {"ChangeEncounterSteps", CommandKind::ChangeEncounterSteps, 1, change_encounter_steps, CommandResult::Continue},
    {"TileSubstitution", CommandKind::TileSubstitution, 3, tile_substitution, CommandResult::Continue},
    {"TeleportTargets", CommandKind::TeleportTargets, 6, cmd_teleport_targets, CommandResult::Continue},
    {"ChangeTeleportAccess", CommandKind::ChangeTeleportAccess, 1, change_teleport_access, CommandResult::Continue},
    {"EscapeTarget", CommandKind::EscapeTarget, 5, cmd_escape_target, CommandResult::Continue},
    {"ChangeEscapeAccess", CommandKind::ChangeEscapeAccess, 1, change_escape_access, CommandResult::Continue},
    {"OpenSaveMenu", CommandKind::OpenSaveMenu, 0, cmd_open_save_menu, CommandResult::Handler},
    {"ChangeSaveAccess", CommandKind::ChangeSaveAccess, 1, change_save_access, CommandResult::Continue},
    {"OpenMainMenu", CommandKind::OpenMainMenu, 0, cmd_open_main_menu, CommandResult::Handler},
    {"ChangeMainMenuAccess", CommandKind::ChangeMainMenuAccess, 1, change_main_menu_access, CommandResult::Continue},
    {"ConditionalBranch", CommandKind::ConditionalBranch, 6, cmd_conditional_branch, CommandResult::Continue},
    {"Label", CommandKind::Label, 0, nothing, CommandResult::Continue},
    {"JumpToLabel", CommandKind::JumpToLabel, 1, cmd_jump_to_label, CommandResult::Continue},
    {"Loop", CommandKind::Loop, 0, cmd_loop, CommandResult::Continue},
    {"BreakLoop", CommandKind::BreakLoop, 0, cmd_break_loop, CommandResult::Continue},
    {"EndEventProcessing", CommandKind::EndEventProcessing, 0, end_event_processing, CommandResult::Continue},
    {"EraseEvent", CommandKind::EraseEvent, 0, cmd_erase_event, CommandResult::Handler},
    {"CallEvent", CommandKind::CallEvent, 3, cmd_call_event, CommandResult::Continue},
    {"Comment", CommandKind::Comment, 0, run_comment_hooks, CommandResult::Handler},
    {"GameOver", CommandKind::GameOver, 0, game_over, CommandResult::Stop},
    {"ReturntoTitleScreen", CommandKind::ReturntoTitleScreen, 0, cmd_return_to_title_screen, CommandResult::Handler},
    {"ChangeMonsterHP", CommandKind::ChangeMonsterHP, 5, cmd_change_monster_hp, CommandResult::Continue},
    {"ChangeMonsterMP", CommandKind::ChangeMonsterMP, 4, cmd_change_monster_mp, CommandResult::Continue},
    {"ChangeMonsterCondition", CommandKind::ChangeMonsterCondition, 3, cmd_change_monster_condition, CommandResult::Continue},
    {"ShowHiddenMonster", CommandKind::ShowHiddenMonster, 1, show_hidden_monster, CommandResult::Continue},
    {"ChangeBattleBG", CommandKind::ChangeBattleBG, 0, change_battle_bg, CommandResult::Continue},
    {"ShowBattleAnimation_B", CommandKind::ShowBattleAnimation_B, 3, cmd_show_battle_animation_b, CommandResult::Continue},
    {"ConditionalBranch_B", CommandKind::ConditionalBranch_B, 5, cmd_conditional_branch_b, CommandResult::Continue},
    {"TerminateBattle", CommandKind::TerminateBattle, 0, terminate_battle, CommandResult::Stop},
    {"ShowMessage_2", CommandKind::ShowMessage_2, 0, nothing, CommandResult::Continue},
    {"ShowChoiceOption", CommandKind::ShowChoiceOption, 1, cmd_show_choice_option, CommandResult::Continue},
    {"ShowChoiceEnd", CommandKind::ShowChoiceEnd, 0, nothing, CommandResult::Continue},
    {"VictoryHandler", CommandKind::VictoryHandler, 0, branch_case, CommandResult::Continue},
    {"EscapeHandler", CommandKind::EscapeHandler, 0, branch_case, CommandResult::Continue},
    {"DefeatHandler", CommandKind::DefeatHandler, 0, branch_case, CommandResult::Continue},
    {"EndBattle", CommandKind::EndBattle, 0, nothing, CommandResult::Continue},
    {"Transaction", CommandKind::Transaction, 0, branch_case, CommandResult::Continue},
    {"NoTransaction", CommandKind::NoTransaction, 0, branch_case, CommandResult::Continue},
    {"EndShop", CommandKind::EndShop, 0, nothing, CommandResult::Continue},
    {"Stay", CommandKind::Stay, 0, branch_case, CommandResult::Continue},
    {"NoStay", CommandKind::NoStay, 0, branch_case, CommandResult::Continue},
    {"EndInn", CommandKind::EndInn, 0, nothing, CommandResult::Continue},
    {"ElseBranch", CommandKind::ElseBranch, 0, branch_case, CommandResult::Continue},
    {"EndBranch", CommandKind::EndBranch, 0, nothing, CommandResult::Continue},
    {"EndLoop", CommandKind::EndLoop, 0, cmd_end_loop, CommandResult::Handler},
    {"Comment_2", CommandKind::Comment_2, 0, run_comment_hooks, CommandResult::Handler},
    {"ElseBranch_B", CommandKind::ElseBranch_B, 0, branch_case, CommandResult::Continue},
    {"EndBranch_B", CommandKind::EndBranch_B, 0, nothing, CommandResult::Continue},
    {"CExt_TriggerEventAt", CommandKind::CExt_TriggerEventAt, 4, cmd_cext_trigger_event_at, CommandResult::Continue},
    {"CExt_Pathfinder", CommandKind::CExt_Pathfinder, 13, cmd_cext_pathfinder, CommandResult::Handler},
    {"CExt_CallMovementAction", CommandKind::CExt_CallMovementAction, 0, cmd_cext_call_movement_action, CommandResult::Continue},
    {"CExt_WaitForSingleMovement", CommandKind::CExt_WaitForSingleMovement, 6, cmd_cext_wait_for_single_movement, CommandResult::Handler},
    {"CExt_AnimateVariable", CommandKind::CExt_AnimateVariable, 0, cmd_cext_animate_variable, CommandResult::Continue},
    {"CExt_SetInterpreterFlag", CommandKind::CExt_SetInterpreterFlag, 2, cmd_cext_set_interpreter_flag, CommandResult::Continue},
    {"CExt_ProcessJson", CommandKind::CExt_ProcessJson, 8, cmd_cext_process_json, CommandResult::Continue},
    {"CExt_CloneMapEvent", CommandKind::CExt_CloneMapEvent, 10, cmd_cext_clone_map_event, CommandResult::Continue},
    {"CExt_DestroyMapEvent", CommandKind::CExt_DestroyMapEvent, 2, cmd_cext_destroy_map_event, CommandResult::Continue},
    {"CExt_StringPictureMenu", CommandKind::CExt_StringPictureMenu, 0, cmd_cext_string_picture_menu, CommandResult::Continue},
    {"Maniac_GetSaveInfo", CommandKind::Maniac_GetSaveInfo, 12, patch::cmd_maniac_get_save_info, CommandResult::Continue},
    {"Maniac_Save", CommandKind::Maniac_Save, 3, patch::cmd_maniac_save, CommandResult::Continue},
    {"Maniac_Load", CommandKind::Maniac_Load, 3, patch::cmd_maniac_load, CommandResult::Continue},
    {"Maniac_EndLoadProcess", CommandKind::Maniac_EndLoadProcess, 0, nothing, CommandResult::Continue},
    {"Maniac_GetMousePosition", CommandKind::Maniac_GetMousePosition, 2, patch::cmd_maniac_get_mouse_position, CommandResult::Continue},
    {"Maniac_SetMousePosition", CommandKind::Maniac_SetMousePosition, 3, set_mouse_position, CommandResult::Continue},
    {"Maniac_ShowStringPicture", CommandKind::Maniac_ShowStringPicture, 23, patch::cmd_maniac_show_string_picture, CommandResult::Continue},
    {"Maniac_GetPictureInfo", CommandKind::Maniac_GetPictureInfo, 8, patch::cmd_maniac_get_picture_info, CommandResult::Continue},
    {"Maniac_ControlBattle", CommandKind::Maniac_ControlBattle, 4, patch::cmd_maniac_control_battle, CommandResult::Continue},
    {"Maniac_ControlAtbGauge", CommandKind::Maniac_ControlAtbGauge, 7, patch::cmd_maniac_control_atb_gauge, CommandResult::Continue},
    {"Maniac_ChangeBattleCommandEx", CommandKind::Maniac_ChangeBattleCommandEx, 2, patch::cmd_maniac_change_battle_command_ex, CommandResult::Continue},
    {"Maniac_GetBattleInfo", CommandKind::Maniac_GetBattleInfo, 5, patch::cmd_maniac_get_battle_info, CommandResult::Continue},
    {"Maniac_ControlVarArray", CommandKind::Maniac_ControlVarArray, 5, patch::cmd_maniac_control_var_array, CommandResult::Continue},
    {"Maniac_KeyInputProcEx", CommandKind::Maniac_KeyInputProcEx, 4, patch::cmd_maniac_key_input_proc_ex, CommandResult::Continue},
    {"Maniac_RewriteMap", CommandKind::Maniac_RewriteMap, 9, patch::cmd_maniac_rewrite_map, CommandResult::Continue},
    {"Maniac_ControlGlobalSave", CommandKind::Maniac_ControlGlobalSave, 6, patch::cmd_maniac_control_global_save, CommandResult::Continue},
    {"Maniac_ChangePictureId", CommandKind::Maniac_ChangePictureId, 6, patch::cmd_maniac_change_picture_id, CommandResult::Continue},
    {"Maniac_SetGameOption", CommandKind::Maniac_SetGameOption, 4, patch::cmd_maniac_set_game_option, CommandResult::Continue},
    {"Maniac_CallCommand", CommandKind::Maniac_CallCommand, 6, patch::cmd_maniac_call_command, CommandResult::Handler},
    {"Maniac_ControlStrings", CommandKind::Maniac_ControlStrings, 8, patch::cmd_maniac_control_strings, CommandResult::Continue},
    {"Maniac_GetGameInfo", CommandKind::Maniac_GetGameInfo, 8, patch::cmd_maniac_get_game_info, CommandResult::Continue},
    {"Maniac_EditPicture", CommandKind::Maniac_EditPicture, 8, patch::cmd_maniac_edit_picture, CommandResult::Continue},
    {"Maniac_WritePicture", CommandKind::Maniac_WritePicture, 5, patch::cmd_maniac_write_picture, CommandResult::Continue},
    {"Maniac_AddMoveRoute", CommandKind::Maniac_AddMoveRoute, 0, patch::cmd_maniac_add_move_route, CommandResult::Continue},
    {"Maniac_EditTile", CommandKind::Maniac_EditTile, 0, patch::cmd_maniac_edit_tile, CommandResult::Continue},
    {"Maniac_ControlTextProcessing", CommandKind::Maniac_ControlTextProcessing, 0, patch::cmd_maniac_control_text_processing, CommandResult::Continue},
    {"Maniac_Zoom", CommandKind::Maniac_Zoom, 0, patch::cmd_maniac_zoom, CommandResult::Continue},
}};

// Codes in ascending order with their row, for the lookup.
using CodeIndex = std::array<std::pair<std::int32_t, std::uint8_t>, kCommands.size()>;

// Pairs each code with the position of its row, then sorts the pairs. It runs during compilation,
// so a new row in the table reaches the index without any further edit, and no lookup can happen
// before the index is ready. The array takes its length from the table, so the two cannot differ
// in size.
constexpr CodeIndex make_code_index() {
  CodeIndex index{};
  // Both arrays have the same length, so each slot is written exactly once and no zero pair from
  // the initialization is left to be sorted to the front.
  for (std::size_t i = 0; i < kCommands.size(); ++i) {
    // The row position is narrowed to 8 bits, which holds 0 to 255. The 165 rows end at 164 and
    // fit. A table of more than 256 rows would need a wider type in CodeIndex, because position
    // 256 would be stored as 0 and its code would then lead to the first row.
    index[i] = {static_cast<std::int32_t>(kCommands[i].kind), static_cast<std::uint8_t>(i)};
  }
  // Pairs compare by code first and by row position second. The first six codes, 10 and 1005 to
  // 1009, stay in slots 0 to 5, and 2002 moves from near the end of the table to slot 6. If two
  // rows had the same code, the earlier row would come first and be the one found, so a duplicate
  // would silently hide the later row.
  std::sort(index.begin(), index.end());
  return index;
}

// Being constexpr, the index must be computed by the compiler; a step that cannot run at compile
// time stops the build instead of moving the work to startup. It has to stay below both the table
// and the function that reads it.
constexpr CodeIndex kCodeIndex = make_code_index();

}  // namespace

// The span views the static table, so it stays valid for the whole run and needs no owner. Its
// rows come in table order and not by code, so a caller that wants one code should use
// find_command; a binary search over this span would miss rows.
std::span<const CommandInfo> command_table() { return kCommands; }

// Searches the sorted index and follows the stored position back to the table, in about eight
// comparisons for 165 rows. Code 1007 meets the pair (1007, 3) and gives row 3, EnableCombo. The
// returned pointer refers to static data: it stays valid, must not be freed, and two lookups of
// one code give the same address. Callers have to test for null before they read the row.
const CommandInfo* find_command(std::int32_t code) {
  // Finds the first entry whose code is not below the wanted one. The comparison takes a pair on
  // the left and a plain code on the right, and it looks at the code alone, so the row position
  // has no say in the match. It has to agree with the ascending sort of the index; with another
  // order the search would skip codes that exist.
  const auto it = std::lower_bound(kCodeIndex.begin(), kCodeIndex.end(), code,
                                   [](const auto& entry, std::int32_t wanted) { return entry.first < wanted; });
  // The lower bound is only a candidate and may belong to a larger code: 1010 lands on 2002 and is
  // refused. Codes below 10, negative ones included, land on the first entry and fail in the same
  // way. A code above the highest, 23311, gives the end position, which must not be read, so that
  // test has to come first.
  if (it == kCodeIndex.end() || it->first != code) return nullptr;
  // The stored position counts rows of the table, not slots of the index. Slot 6 holds code 2002,
  // for example, but row 6 of the table is OpenLoadMenu.
  return &kCommands[it->second];
}

// Returns a command of its own instead of changing the one that was passed in, so the event page
// keeps its original parameter list. This has to happen before the handler is called, because
// handlers index the first parameters directly and would read past the end of a short list. The
// minimum is unsigned here but signed in the table, so a negative table value would turn into a
// huge length; the rows hold 0 or more.
lcf::EventCommand pad_parameters(lcf::EventCommandView command, std::size_t minimum) {
  lcf::EventCommand copy = lcf::EventCommand::copy_of(command);
  // The length test matters because resize also shortens: without it, parameters beyond the
  // minimum would be cut off. For ControlVars, with minimum 7, a list of five gets two zeros at
  // the end and a list of nine stays at nine. With a minimum of 0 no list is ever changed.
  if (copy.parameters.size() < minimum) copy.parameters.resize(minimum, 0);
  return copy;
}

// Meant for parameters that may be absent, such as those beyond a row's minimum, which padding
// does not promise. A stored 0 and a missing parameter give the same answer, so a caller that must
// tell them apart has to look at the length of the list.
std::int32_t parameter_at(lcf::EventCommandView command, std::size_t i) {
  // The length is tested before the read, so an empty list gives 0 for any position. The index is
  // unsigned: a negative number passed by a caller becomes very large and also gives 0. With
  // parameters 4 and 9, position 1 gives 9 and position 2 gives 0, the same zero that
  // pad_parameters would have added there.
  return i < command.parameters.size() ? command.parameters[i] : 0;
}

// Callers should take the count from here and not from the row itself, since the row holds one
// number for all engines. The result is the length to give pad_parameters, and so also the number
// of parameters the handler may read without a test.
std::int32_t command_minimum(const CommandInfo& info, bool is_rpg2k) {
  // The row asks for 10 parameters, but here 6 are enough. A command with six is then left as it
  // is, where the other engine would add four zeros. The handler can therefore count only on
  // positions 0 to 5 in such a game and must test the length before reading 6 to 9. The row is
  // recognized by its kind, so moving it within the table does not affect this case.
  if (info.kind == CommandKind::EnemyEncounter && is_rpg2k) return 6;
  // All other rows have the same minimum in both engines, so the flag has no effect on them. A
  // further difference between the engines needs its own case above this line.
  return info.minimum;
}

}  // namespace corvalen::interpreter
