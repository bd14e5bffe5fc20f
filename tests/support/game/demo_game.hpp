// The demo game, "Loam Demo", in both forms: "demo-lcf" (the binary files)
// and "demo" (the XML project), made from one description so that the two
// read the same, with the same flat-colour pictures in each.
//
// A new game starts on the village map (20 x 15) facing the elder just
// below the party. Talking to him shows a message with his face and a
// choice; "To the garden" teleports to map 2, whose gate at the bottom
// leads back. Beside the arrival cell stand a merchant (left), an
// innkeeper (right) and a scribe who renames Brina (above). A save point
// stands right of the start and a soldier, who starts a battle with two
// Slimes and a Bat, left of it. An autorun event
// shows the picture "sign" once (switch 2 then turns it off) and a
// parallel event moves the picture every 30 frames. Before the sign the
// autorun gives what the menus use: items, gold, the robe on Alex, Brina
// at half HP, two teleport destinations and the escape target. Up and left
// of the start a ledger (no graphic) keeps its accounts with the Maniac
// patch's expressions and string commands, which "Corvalen.ini" turns on,
// and shows them in a message. Beside the sign an oracle (no graphic, an
// autorun run once) answers through a "$" script and "@" DynRPG calls,
// which "Corvalen.ini" turns on too. Beside it a listener (no graphic, a
// parallel event) plays the key patch's "keys.script", which
// "Corvalen.ini" turns on as well, and counts the presses of K. Nothing
// draws a random number in the first frames: every event stands still,
// and no map has encounters or weather.
#pragma once

#include <vector>

#include "support/game/test_games.hpp"

namespace corvalen::test {

// Where the demo puts the party and its events, for scripted runs.
namespace demo {
inline constexpr int kStartX = 9;
inline constexpr int kStartY = 7;
inline constexpr int kSavePointX = 10;
inline constexpr int kElderY = 8;
inline constexpr int kGardenMapId = 2;
inline constexpr int kGardenX = 9;
inline constexpr int kGardenY = 7;
// The bell tower shows character 5 of "hero" once the Bell rang.
inline constexpr int kBellTowerX = 14;
inline constexpr int kBellTowerY = 4;
inline constexpr int kBellTowerCharacter = 5;
inline constexpr int kBellSwitch = 11;
// The ledger: variables 11 to 17, string variables 1 and 2 and the save
// folder's "ledger.txt".
inline constexpr int kLedgerEvent = 7;
inline constexpr int kLedgerX = 8;
inline constexpr int kLedgerY = 6;
// The archivist: variables 21 to 29, pictures 11 to 20, save slot 3, the
// global save and the save folder's "archive.png".
inline constexpr int kArchivistEvent = 8;
inline constexpr int kArchivistX = 10;
inline constexpr int kArchivistY = 6;
inline constexpr int kArchiveSlot = 3;
// Last, the archivist's ShowPicture cuts the 4 x 4 sheet "FaceSet/faces"
// and shows one cell as picture 15, centred at (272, 192).
inline constexpr int kArchiveSheetPicture = 15;
inline constexpr int kArchiveSheetCell = 5;
inline constexpr int kArchiveSheetX = 272;
inline constexpr int kArchiveSheetY = 192;

// The oracle: an autorun whose comments set variables 31, 32 and 35 and
// log "Oracle says 42"; switch 31 then turns it off.
inline constexpr int kOracleEvent = 9;
inline constexpr int kOracleX = 2;
inline constexpr int kOracleY = 0;
inline constexpr int kOracleSwitch = 31;

// The listener: a parallel event whose "Sound/keys.script" turns the key
// patch's output and key support on and makes K push 7; switch 41 then
// moves it to its second page, which reads the music position into
// variable 41 each frame and, when a value came, keeps it in 42 and counts
// it in 43.
inline constexpr int kListenerEvent = 10;
inline constexpr int kListenerX = 3;
inline constexpr int kListenerY = 0;
inline constexpr int kListenerSwitch = 41;
inline constexpr int kListenerRead = 41;
inline constexpr int kListenerValue = 42;
inline constexpr int kListenerCount = 43;
inline constexpr int kKValue = 7;

// The escape target turns it on.
inline constexpr int kEscapeSwitch = 12;
inline constexpr int kPotion = 1;
inline constexpr int kTonic = 2;
inline constexpr int kSword = 3;
inline constexpr int kRobe = 4;
inline constexpr int kBell = 5;
inline constexpr int kWing = 6;
// The equip and status screens: a weapon above the Bronze Sword and the
// heroes' classes.
inline constexpr int kIronSword = 7;
inline constexpr int kAlexClass = 1;
inline constexpr int kBrinaClass = 2;
// The garden's people beside the arrival cell and what they deal in.
inline constexpr int kMerchantEvent = 2;
inline constexpr int kMerchantX = 8;
inline constexpr int kInnkeeperEvent = 3;
inline constexpr int kInnkeeperX = 10;
inline constexpr int kScribeEvent = 4;
inline constexpr int kScribeY = 6;
inline constexpr int kInnPrice = 20;
inline constexpr int kPotionPrice = 30;
inline constexpr int kTonicPrice = 50;
inline constexpr int kSwordPrice = 80;
inline constexpr int kRobePrice = 120;
inline constexpr int kCaraActor = 3;
inline constexpr int kDaneActor = 4;
inline constexpr int kHealSkill = 1;
inline constexpr int kTeleportSkill = 2;
inline constexpr int kEscapeSkill = 3;
// The soldier left of the start fights troop 1 (two Slimes and a Bat) on
// the "field" backdrop and answers each result with a message.
inline constexpr int kSparkSkill = 4;
inline constexpr int kSoldierEvent = 6;
inline constexpr int kSoldierX = 8;
inline constexpr int kSoldierTroop = 1;
inline constexpr const char* kEscapeReply = "You got away.";
}  // namespace demo

// The 2000 form; `rpg2003`: a 2003 database whose menu lists nine
// commands and whose battle is the 2003 one: the heroes' attack, skill,
// defend and item commands, their battler animations over flat battle
// sheets ("alex", "brina"), Spark cast one step before the target, the
// battlers placed on terrain 1's grid and "System2" for the gauges.
std::vector<TestGameFile> demo_game_files(bool rpg2003 = false);

}  // namespace corvalen::test
