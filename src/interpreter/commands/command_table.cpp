#include "interpreter/commands/command_table.hpp"

#include <algorithm>
#include <array>
#include <utility>

#include "interpreter/commands/flow_commands.hpp"
#include "interpreter/commands/inline_commands.hpp"
#include "interpreter/commands/value_commands.hpp"
#include "interpreter/patch/maniac_commands.hpp"
#include "lcf/map/event_command.hpp"

namespace corvalen::interpreter {

namespace {

using namespace inline_commands;

// Rows whose handler is `placeholder` get their own handler from the issue
// that builds them; the rest is final.
constexpr std::array<CommandInfo, 165> kCommands = {{
    {"END", CommandKind::END, 0, nothing, CommandResult::Continue},
    {"CallCommonEvent", CommandKind::CallCommonEvent, 1, cmd_call_common_event, CommandResult::Continue},
    {"ForceFlee", CommandKind::ForceFlee, 3, placeholder, CommandResult::Continue},
    {"EnableCombo", CommandKind::EnableCombo, 3, placeholder, CommandResult::Continue},
    {"ChangeClass", CommandKind::ChangeClass, 7, placeholder, CommandResult::Handler},
    {"ChangeBattleCommands", CommandKind::ChangeBattleCommands, 4, placeholder, CommandResult::Continue},
    {"OpenLoadMenu", CommandKind::OpenLoadMenu, 0, placeholder, CommandResult::Handler},
    {"ExitGame", CommandKind::ExitGame, 0, placeholder, CommandResult::Handler},
    {"ToggleAtbMode", CommandKind::ToggleAtbMode, 0, toggle_atb_mode, CommandResult::Continue},
    {"ToggleFullscreen", CommandKind::ToggleFullscreen, 0, toggle_fullscreen, CommandResult::Continue},
    {"OpenVideoOptions", CommandKind::OpenVideoOptions, 0, placeholder, CommandResult::Handler},
    {"ShowMessage", CommandKind::ShowMessage, 0, placeholder, CommandResult::Handler},
    {"MessageOptions", CommandKind::MessageOptions, 4, placeholder, CommandResult::Handler},
    {"ChangeFaceGraphic", CommandKind::ChangeFaceGraphic, 3, placeholder, CommandResult::Handler},
    {"ShowChoice", CommandKind::ShowChoice, 1, placeholder, CommandResult::Stop},
    {"InputNumber", CommandKind::InputNumber, 2, placeholder, CommandResult::Handler},
    {"ControlSwitches", CommandKind::ControlSwitches, 4, cmd_control_switches, CommandResult::Continue},
    {"ControlVars", CommandKind::ControlVars, 7, cmd_control_vars, CommandResult::Continue},
    {"TimerOperation", CommandKind::TimerOperation, 5, cmd_timer_operation, CommandResult::Handler},
    {"ChangeGold", CommandKind::ChangeGold, 3, placeholder, CommandResult::Continue},
    {"ChangeItems", CommandKind::ChangeItems, 5, placeholder, CommandResult::Continue},
    {"ChangePartyMembers", CommandKind::ChangePartyMembers, 3, placeholder, CommandResult::Continue},
    {"ChangeExp", CommandKind::ChangeExp, 6, placeholder, CommandResult::Handler},
    {"ChangeLevel", CommandKind::ChangeLevel, 6, placeholder, CommandResult::Handler},
    {"ChangeParameters", CommandKind::ChangeParameters, 6, placeholder, CommandResult::Continue},
    {"ChangeSkills", CommandKind::ChangeSkills, 5, placeholder, CommandResult::Continue},
    {"ChangeEquipment", CommandKind::ChangeEquipment, 5, placeholder, CommandResult::Handler},
    {"ChangeHP", CommandKind::ChangeHP, 6, placeholder, CommandResult::Continue},
    {"ChangeSP", CommandKind::ChangeSP, 5, placeholder, CommandResult::Continue},
    {"ChangeCondition", CommandKind::ChangeCondition, 4, placeholder, CommandResult::Continue},
    {"FullHeal", CommandKind::FullHeal, 2, placeholder, CommandResult::Continue},
    {"SimulatedAttack", CommandKind::SimulatedAttack, 8, placeholder, CommandResult::Continue},
    {"ChangeHeroName", CommandKind::ChangeHeroName, 1, placeholder, CommandResult::Continue},
    {"ChangeHeroTitle", CommandKind::ChangeHeroTitle, 1, placeholder, CommandResult::Continue},
    {"ChangeSpriteAssociation", CommandKind::ChangeSpriteAssociation, 3, placeholder, CommandResult::Continue},
    {"ChangeActorFace", CommandKind::ChangeActorFace, 2, placeholder, CommandResult::Continue},
    {"ChangeVehicleGraphic", CommandKind::ChangeVehicleGraphic, 2, placeholder, CommandResult::Continue},
    {"ChangeSystemBGM", CommandKind::ChangeSystemBGM, 5, placeholder, CommandResult::Continue},
    {"ChangeSystemSFX", CommandKind::ChangeSystemSFX, 4, placeholder, CommandResult::Continue},
    {"ChangeSystemGraphics", CommandKind::ChangeSystemGraphics, 2, placeholder, CommandResult::Continue},
    {"ChangeScreenTransitions", CommandKind::ChangeScreenTransitions, 2, placeholder, CommandResult::Continue},
    {"EnemyEncounter", CommandKind::EnemyEncounter, 10, placeholder, CommandResult::Handler},
    {"OpenShop", CommandKind::OpenShop, 4, placeholder, CommandResult::Stop},
    {"ShowInn", CommandKind::ShowInn, 3, placeholder, CommandResult::Handler},
    {"EnterHeroName", CommandKind::EnterHeroName, 3, placeholder, CommandResult::Handler},
    {"Teleport", CommandKind::Teleport, 3, placeholder, CommandResult::Handler},
    {"MemorizeLocation", CommandKind::MemorizeLocation, 3, placeholder, CommandResult::Continue},
    {"RecallToLocation", CommandKind::RecallToLocation, 3, placeholder, CommandResult::Handler},
    {"EnterExitVehicle", CommandKind::EnterExitVehicle, 0, enter_exit_vehicle, CommandResult::Continue},
    {"SetVehicleLocation", CommandKind::SetVehicleLocation, 5, placeholder, CommandResult::Continue},
    {"ChangeEventLocation", CommandKind::ChangeEventLocation, 4, placeholder, CommandResult::Continue},
    {"TradeEventLocations", CommandKind::TradeEventLocations, 2, placeholder, CommandResult::Continue},
    {"StoreTerrainID", CommandKind::StoreTerrainID, 4, placeholder, CommandResult::Continue},
    {"StoreEventID", CommandKind::StoreEventID, 4, placeholder, CommandResult::Continue},
    {"EraseScreen", CommandKind::EraseScreen, 1, placeholder, CommandResult::Handler},
    {"ShowScreen", CommandKind::ShowScreen, 1, placeholder, CommandResult::Handler},
    {"TintScreen", CommandKind::TintScreen, 6, placeholder, CommandResult::Continue},
    {"FlashScreen", CommandKind::FlashScreen, 6, placeholder, CommandResult::Continue},
    {"ShakeScreen", CommandKind::ShakeScreen, 4, placeholder, CommandResult::Continue},
    {"PanScreen", CommandKind::PanScreen, 5, placeholder, CommandResult::Continue},
    {"WeatherEffects", CommandKind::WeatherEffects, 2, placeholder, CommandResult::Continue},
    {"ShowPicture", CommandKind::ShowPicture, 14, placeholder, CommandResult::Handler},
    {"MovePicture", CommandKind::MovePicture, 16, placeholder, CommandResult::Handler},
    {"ErasePicture", CommandKind::ErasePicture, 1, placeholder, CommandResult::Handler},
    {"ShowBattleAnimation", CommandKind::ShowBattleAnimation, 4, placeholder, CommandResult::Continue},
    {"PlayerVisibility", CommandKind::PlayerVisibility, 1, player_visibility, CommandResult::Continue},
    {"FlashSprite", CommandKind::FlashSprite, 7, placeholder, CommandResult::Continue},
    {"MoveEvent", CommandKind::MoveEvent, 4, placeholder, CommandResult::Continue},
    {"ProceedWithMovement", CommandKind::ProceedWithMovement, 0, proceed_with_movement, CommandResult::Continue},
    {"HaltAllMovement", CommandKind::HaltAllMovement, 0, halt_all_movement, CommandResult::Continue},
    {"Wait", CommandKind::Wait, 1, cmd_wait, CommandResult::Handler},
    {"PlayBGM", CommandKind::PlayBGM, 4, placeholder, CommandResult::Continue},
    {"FadeOutBGM", CommandKind::FadeOutBGM, 1, fade_out_bgm, CommandResult::Continue},
    {"MemorizeBGM", CommandKind::MemorizeBGM, 0, memorize_bgm, CommandResult::Continue},
    {"PlayMemorizedBGM", CommandKind::PlayMemorizedBGM, 0, play_memorized_bgm, CommandResult::Continue},
    {"PlaySound", CommandKind::PlaySound, 3, placeholder, CommandResult::Continue},
    {"PlayMovie", CommandKind::PlayMovie, 5, placeholder, CommandResult::Handler},
    {"KeyInputProc", CommandKind::KeyInputProc, 5, cmd_key_input_proc, CommandResult::Handler},
    {"ChangeMapTileset", CommandKind::ChangeMapTileset, 1, placeholder, CommandResult::Continue},
    {"ChangePBG", CommandKind::ChangePBG, 6, placeholder, CommandResult::Continue},
    {"ChangeEncounterSteps", CommandKind::ChangeEncounterSteps, 1, change_encounter_steps, CommandResult::Continue},
    {"TileSubstitution", CommandKind::TileSubstitution, 3, tile_substitution, CommandResult::Continue},
    {"TeleportTargets", CommandKind::TeleportTargets, 6, placeholder, CommandResult::Continue},
    {"ChangeTeleportAccess", CommandKind::ChangeTeleportAccess, 1, change_teleport_access, CommandResult::Continue},
    {"EscapeTarget", CommandKind::EscapeTarget, 5, placeholder, CommandResult::Continue},
    {"ChangeEscapeAccess", CommandKind::ChangeEscapeAccess, 1, change_escape_access, CommandResult::Continue},
    {"OpenSaveMenu", CommandKind::OpenSaveMenu, 0, placeholder, CommandResult::Handler},
    {"ChangeSaveAccess", CommandKind::ChangeSaveAccess, 1, change_save_access, CommandResult::Continue},
    {"OpenMainMenu", CommandKind::OpenMainMenu, 0, placeholder, CommandResult::Handler},
    {"ChangeMainMenuAccess", CommandKind::ChangeMainMenuAccess, 1, change_main_menu_access, CommandResult::Continue},
    {"ConditionalBranch", CommandKind::ConditionalBranch, 6, cmd_conditional_branch, CommandResult::Continue},
    {"Label", CommandKind::Label, 0, nothing, CommandResult::Continue},
    {"JumpToLabel", CommandKind::JumpToLabel, 1, cmd_jump_to_label, CommandResult::Continue},
    {"Loop", CommandKind::Loop, 0, cmd_loop, CommandResult::Continue},
    {"BreakLoop", CommandKind::BreakLoop, 0, cmd_break_loop, CommandResult::Continue},
    {"EndEventProcessing", CommandKind::EndEventProcessing, 0, end_event_processing, CommandResult::Continue},
    {"EraseEvent", CommandKind::EraseEvent, 0, cmd_erase_event, CommandResult::Handler},
    {"CallEvent", CommandKind::CallEvent, 3, cmd_call_event, CommandResult::Continue},
    {"Comment", CommandKind::Comment, 0, placeholder, CommandResult::Handler},
    {"GameOver", CommandKind::GameOver, 0, game_over, CommandResult::Stop},
    {"ReturntoTitleScreen", CommandKind::ReturntoTitleScreen, 0, placeholder, CommandResult::Handler},
    {"ChangeMonsterHP", CommandKind::ChangeMonsterHP, 5, placeholder, CommandResult::Continue},
    {"ChangeMonsterMP", CommandKind::ChangeMonsterMP, 4, placeholder, CommandResult::Continue},
    {"ChangeMonsterCondition", CommandKind::ChangeMonsterCondition, 3, placeholder, CommandResult::Continue},
    {"ShowHiddenMonster", CommandKind::ShowHiddenMonster, 1, show_hidden_monster, CommandResult::Continue},
    {"ChangeBattleBG", CommandKind::ChangeBattleBG, 0, change_battle_bg, CommandResult::Continue},
    {"ShowBattleAnimation_B", CommandKind::ShowBattleAnimation_B, 3, placeholder, CommandResult::Continue},
    {"ConditionalBranch_B", CommandKind::ConditionalBranch_B, 5, placeholder, CommandResult::Continue},
    {"TerminateBattle", CommandKind::TerminateBattle, 0, terminate_battle, CommandResult::Stop},
    {"ShowMessage_2", CommandKind::ShowMessage_2, 0, nothing, CommandResult::Continue},
    {"ShowChoiceOption", CommandKind::ShowChoiceOption, 1, placeholder, CommandResult::Continue},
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
    {"Comment_2", CommandKind::Comment_2, 0, placeholder, CommandResult::Handler},
    {"ElseBranch_B", CommandKind::ElseBranch_B, 0, branch_case, CommandResult::Continue},
    {"EndBranch_B", CommandKind::EndBranch_B, 0, nothing, CommandResult::Continue},
    {"CExt_TriggerEventAt", CommandKind::CExt_TriggerEventAt, 4, placeholder, CommandResult::Continue},
    {"CExt_Pathfinder", CommandKind::CExt_Pathfinder, 13, placeholder, CommandResult::Handler},
    {"CExt_CallMovementAction", CommandKind::CExt_CallMovementAction, 0, placeholder, CommandResult::Continue},
    {"CExt_WaitForSingleMovement", CommandKind::CExt_WaitForSingleMovement, 6, placeholder, CommandResult::Handler},
    {"CExt_AnimateVariable", CommandKind::CExt_AnimateVariable, 0, placeholder, CommandResult::Continue},
    {"CExt_SetInterpreterFlag", CommandKind::CExt_SetInterpreterFlag, 2, placeholder, CommandResult::Continue},
    {"CExt_ProcessJson", CommandKind::CExt_ProcessJson, 8, placeholder, CommandResult::Continue},
    {"CExt_CloneMapEvent", CommandKind::CExt_CloneMapEvent, 10, placeholder, CommandResult::Continue},
    {"CExt_DestroyMapEvent", CommandKind::CExt_DestroyMapEvent, 2, placeholder, CommandResult::Continue},
    {"CExt_StringPictureMenu", CommandKind::CExt_StringPictureMenu, 0, placeholder, CommandResult::Continue},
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

constexpr CodeIndex make_code_index() {
  CodeIndex index{};
  for (std::size_t i = 0; i < kCommands.size(); ++i) {
    index[i] = {static_cast<std::int32_t>(kCommands[i].kind), static_cast<std::uint8_t>(i)};
  }
  std::sort(index.begin(), index.end());
  return index;
}

constexpr CodeIndex kCodeIndex = make_code_index();

}  // namespace

std::span<const CommandInfo> command_table() { return kCommands; }

const CommandInfo* find_command(std::int32_t code) {
  const auto it = std::lower_bound(kCodeIndex.begin(), kCodeIndex.end(), code,
                                   [](const auto& entry, std::int32_t wanted) { return entry.first < wanted; });
  if (it == kCodeIndex.end() || it->first != code) return nullptr;
  return &kCommands[it->second];
}

lcf::EventCommand pad_parameters(const lcf::EventCommand& command, std::size_t minimum) {
  lcf::EventCommand copy = command;
  if (copy.parameters.size() < minimum) copy.parameters.resize(minimum, 0);
  return copy;
}

std::int32_t command_minimum(const CommandInfo& info, bool is_rpg2k) {
  if (info.kind == CommandKind::EnemyEncounter && is_rpg2k) return 6;
  return info.minimum;
}

}  // namespace corvalen::interpreter
