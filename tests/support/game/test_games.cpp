/*
 * Builds the files of the test games in memory and returns them as pairs of path and bytes. For
 * the two games in old encodings, one table of texts feeds a builder for each file: INI, database,
 * map tree, map and save. Those texts are already in the game's encoding and go into the files
 * unconverted, except the hero name of the save, which is held as UTF-8 and encoded by the save
 * writer. The numbers in the builders are chunk ids of the LCF format. The committed files are
 * compared with this output, so a change of any value here means writing them again.
 */
#include "support/game/test_games.hpp"

#include <cstdint>
#include <initializer_list>
#include <string_view>
#include <vector>

#include "lcf/save/lsd.hpp"
#include "lcf/save/save.hpp"
#include "support/game/demo_game.hpp"
#include "support/lcf/lcf_builder.hpp"

namespace corvalen::test {
namespace {

// Event command codes used by the games.
constexpr std::uint32_t kShowMessage = 10110;

// The map is 20 x 15 tiles: ground everywhere, a path across row 7, and
// a house (upper-layer tiles) at the top left.
constexpr int kMapWidth = 20;
constexpr int kMapHeight = 15;
constexpr std::int16_t kGroundTile = 5000;
constexpr std::int16_t kPathTile = 5001;
// Upper-layer ids start at 10000, and a cell without an upper tile holds this first id rather than
// 0.
constexpr std::int16_t kNoUpperTile = 10000;
constexpr std::int16_t kHouseTile = 10001;

// Every text of one game, as stored: bytes in the game's encoding.
struct GameTexts {
  // Also the first part of the path of each of the game's files.
  std::string_view folder;
  std::string_view title;
  // ldb_id: 0 for RPG Maker 2000, 2003 for RPG Maker 2003.
  std::int32_t engine;
  // In the literals below, a byte that follows an escape and would print as a hex digit is itself
  // written as an escape, as in "\x83\x43". A hex escape takes in all hex digits after it, so
  // "\x83C" would be read as one number too large for a char.
  std::string_view new_game, load_game, exit_game, menu_save, menu_quit, file, yes, no;
  std::string_view save_game_message, load_game_message;
  std::string_view actor_name, actor_title, skill_name, skill_description, item_name, item_description;
  std::string_view enemy_name, state_name, switch_name, variable_name, common_event_name, common_message;
  std::string_view root_name, map_name, event_name, welcome;
  // The save slot 1 shows the hero's name: the same text decoded, as the
  // running game holds it. Empty: the game has no save.
  std::string_view saved_hero_name;
  // The code page that the save's UTF-8 hero name is converted to: 932 for Shift_JIS, 1252 for the
  // French game. It must match the encoding of the other texts, or the save and the database would
  // spell the name in different bytes.
  std::string_view save_encoding;
};

// Shift_JIS bytes; the text in comments.
constexpr GameTexts kShiftJis = {
    .folder = "shift-jis",
    .title = "\x83\x8D\x81[\x83\x80\x82\xCC\x96`\x8C\xAF",  // ロームの冒険
    .engine = 2003,
    .new_game = "\x83j\x83\x85\x81[\x83Q\x81[\x83\x80",                 // ニューゲーム
    .load_game = "\x82\xC2\x82\xC3\x82\xAB\x82\xA9\x82\xE7",            // つづきから
    .exit_game = "\x83Q\x81[\x83\x80\x8FI\x97\xB9",                     // ゲーム終了
    .menu_save = "\x83Z\x81[\x83u",                                     // セーブ
    .menu_quit = "\x83Q\x81[\x83\x80\x82\xF0\x82\xE2\x82\xDF\x82\xE9",  // ゲームをやめる
    .file = "\x83t\x83@\x83\x43\x83\x8B",                               // ファイル
    .yes = "\x82\xCD\x82\xA2",                                          // はい
    .no = "\x82\xA2\x82\xA2\x82\xA6",                                   // いいえ
    // どのファイルにセーブしますか？
    .save_game_message =
        "\x82\xC7\x82\xCC\x83t\x83@\x83\x43\x83\x8B\x82\xC9\x83Z\x81[\x83u\x82\xB5\x82\xDC\x82\xB7\x82\xA9\x81H",
    // どのファイルをロードしますか？
    .load_game_message =
        "\x82\xC7\x82\xCC\x83t\x83@\x83\x43\x83\x8B\x82\xF0\x83\x8D\x81[\x83h\x82\xB5\x82\xDC\x82\xB7\x82\xA9\x81H",
    .actor_name = "\x83\x41\x83\x8C\x83\x62\x83N\x83X",  // アレックス
    .actor_title = "\x97\xB7\x90l",                      // 旅人
    .skill_name = "\x89\xF1\x95\x9C",                    // 回復
    .skill_description = "\x89\xF1\x95\x9C",             // 回復
    .item_name = "\x83|\x81[\x83V\x83\x87\x83\x93",      // ポーション
    .item_description = "\x89\xF1\x95\x9C",              // 回復
    .enemy_name = "\x83X\x83\x89\x83\x43\x83\x80",       // スライム
    .state_name = "Dead",
    .switch_name = "Elder",
    .variable_name = "Steps",
    .common_event_name = "Greeting",
    .common_message = "\x82\xCD\x82\xA2",  // はい
    .root_name = "\x83\x8D\x81[\x83\x80",  // ローム
    .map_name = "\x91\xBA",                // 村
    .event_name = "\x92\xB7\x98V",         // 長老
    // ようこそ、ロームの村へ。
    .welcome = "\x82\xE6\x82\xA4\x82\xB1\x82\xBB\x81\x41\x83\x8D\x81[\x83\x80\x82\xCC\x91\xBA\x82\xD6\x81\x42",
    .saved_hero_name = "\xE3\x82\xA2\xE3\x83\xAC\xE3\x83\x83\xE3\x82\xAF\xE3\x82\xB9",  // アレックス
    .save_encoding = "932",
};

// Code page 1252 bytes. The menu terms are plain ASCII, so detection needs
// the map's message and the map names as well.
constexpr GameTexts kWindows1252 = {
    .folder = "windows-1252",
    .title = "La for\xEAt",  // La forêt
    .engine = 0,
    .new_game = "Nouvelle partie",
    .load_game = "Charger",
    .exit_game = "Quitter",
    .menu_save = "Sauvegarder",
    .menu_quit = "Quitter le jeu",
    .file = "Fichier",
    .yes = "Oui",
    .no = "Non",
    .save_game_message = "Sauvegarder dans quel fichier ?",
    .load_game_message = "Charger quel fichier ?",
    .actor_name = "H\xE9ros",  // Héros
    .actor_title = "Voyageur",
    .skill_name = "Soin",
    .skill_description = "Rend quelques PV.",
    .item_name = "\xC9lixir",  // Élixir
    .item_description = "Rend 50 PV.",
    .enemy_name = "F\xE9\x65",  // Fée
    .state_name = "Mort",
    .switch_name = "Vu la gardienne",
    .variable_name = "Pas",
    .common_event_name = "Salut",
    .common_message = "Bonjour !",
    .root_name = "Loam",
    .map_name = "For\xEAt",  // Forêt
    .event_name = "Gardienne",
    .welcome = "Bienvenue \xE0 la for\xEAt. \xC9\x63outez bien.",  // Bienvenue à la forêt. Écoutez bien.
    .saved_hero_name = "H\xC3\xA9ros",                             // Héros
    .save_encoding = "1252",
};

// Copies the bytes as they are, with no closing zero.
lcf::Bytes bytes_of(std::string_view text) { return lcf::Bytes(text.begin(), text.end()); }

LcfBuilder le16_values(const std::vector<std::int16_t>& values) {
  std::vector<std::uint8_t> bytes;
  for (const std::int16_t value : values) {
    // Made unsigned first, so that the shift below brings in zeros even for a negative value. The
    // low byte goes first: 5000 is 0x1388 and becomes 88 13.
    const auto word = static_cast<std::uint16_t>(value);
    bytes.push_back(static_cast<std::uint8_t>(word & 0xFF));
    bytes.push_back(static_cast<std::uint8_t>(word >> 8));
  }
  return LcfBuilder().raw(bytes);
}

// A command list: each (code, text) with indent 0 and no parameters, then
// the closing command of code 0.
LcfBuilder commands(std::initializer_list<std::pair<std::uint32_t, std::string_view>> list) {
  LcfBuilder bytes;
  for (const auto& [code, text] : list) {
    // The fields are code, indent, text length, text and parameter count. The length counts stored
    // bytes, not characters: はい in Shift_JIS is two characters but has length 4.
    bytes.ber(code).ber(0).ber(static_cast<std::uint32_t>(text.size())).text(text).ber(0);
  }
  // The closing command has the same fields as the others, all zero: code, indent, text length and
  // parameter count.
  return bytes.ber(0).ber(0).ber(0).ber(0);
}

// Writes one record into each list, just enough to hold each of the game's names and terms in its
// own encoding. Chunks stand in rising id order, both in the file and inside each record, so a new
// one belongs at its place by id. The names of graphics, such as "Hero" and "Faces", are plain
// ASCII in both games and tell encoding detection nothing.
lcf::Bytes database_file(const GameTexts& game) {
  const LcfBuilder terms = LcfBuilder()
                               .text_chunk(110, game.menu_save)
                               .text_chunk(112, game.menu_quit)
                               .text_chunk(114, game.new_game)
                               .text_chunk(115, game.load_game)
                               .text_chunk(117, game.exit_game)
                               .text_chunk(146, game.save_game_message)
                               .text_chunk(147, game.load_game_message)
                               .text_chunk(148, game.file)
                               .text_chunk(152, game.yes)
                               .text_chunk(153, game.no);
  const LcfBuilder system = LcfBuilder()
                                .int_chunk(10, game.engine)
                                .text_chunk(17, "Title")
                                .text_chunk(19, "System")
                                .chunk(22, le16_values({1}));
  // Built ahead of the record because its size in bytes is stored in chunk 21, before the commands
  // themselves in chunk 22. For はい that is 13: two bytes for the code 10110, one each for indent
  // and length, four of text, one for the parameter count, and four for the closing command.
  const LcfBuilder common_commands = commands({{kShowMessage, game.common_message}});
  return LcfBuilder()
      .header("LcfDataBase")
      .list_chunk(11, {{1, LcfBuilder()
                               .text_chunk(1, game.actor_name)
                               .text_chunk(2, game.actor_title)
                               .text_chunk(3, "Hero")
                               .int_chunk(8, 50)
                               .text_chunk(15, "Faces")}})
      .list_chunk(12, {{1, LcfBuilder().text_chunk(1, game.skill_name).text_chunk(2, game.skill_description)}})
      .list_chunk(13, {{1, LcfBuilder().text_chunk(1, game.item_name).text_chunk(2, game.item_description)}})
      .list_chunk(14, {{1, LcfBuilder().text_chunk(1, game.enemy_name).text_chunk(2, "Slime")}})
      .list_chunk(18, {{1, LcfBuilder().text_chunk(1, game.state_name)}})
      .list_chunk(20, {{1, LcfBuilder().text_chunk(1, "Village").text_chunk(2, "Town")}})
      .record_chunk(21, terms)
      .record_chunk(22, system)
      .list_chunk(23, {{1, LcfBuilder().text_chunk(1, game.switch_name)}})
      .list_chunk(24, {{1, LcfBuilder().text_chunk(1, game.variable_name)}})
      .list_chunk(25, {{1, LcfBuilder()
                               .text_chunk(1, game.common_event_name)
                               .int_chunk(21, static_cast<std::int32_t>(common_commands.size()))
                               .chunk(22, common_commands)}})
      .ber(0)
      .bytes();
}

// Writes the root (id 0) and one map below it (id 1). After the list come the tree order, as a
// count of 2 and the ids 0 and 1, then the active id 1. The last record is the start: map 1 at (9,
// 7), on the path. The save puts the hero on the same spot, so the two must change together.
lcf::Bytes map_tree_file(const GameTexts& game) {
  return LcfBuilder()
      .header("LcfMapTree")
      .list({{0, LcfBuilder().text_chunk(1, game.root_name).int_chunk(4, 0)},
             {1, LcfBuilder()
                     .text_chunk(1, game.map_name)
                     .int_chunk(2, 0)
                     .int_chunk(3, 1)
                     .int_chunk(4, 1)
                     .list_chunk(41, {{1, LcfBuilder().int_chunk(1, 1)}})}})
      .ber(2)
      .ber(0)
      .ber(1)
      .ber(1)
      .record(LcfBuilder().int_chunk(1, 1).int_chunk(2, 9).int_chunk(3, 7))
      .bytes();
}

// Fills a layer row by row from the top, so tile (x, y) has index y * 20 + x and the result holds
// 300 tiles. The test is a plain function pointer, which means that a lambda passed here can't
// capture anything.
std::vector<std::int16_t> layer(std::int16_t fill, std::int16_t feature, bool (*has_feature)(int x, int y)) {
  std::vector<std::int16_t> tiles;
  for (int y = 0; y < kMapHeight; ++y) {
    for (int x = 0; x < kMapWidth; ++x) tiles.push_back(has_feature(x, y) ? feature : fill);
  }
  return tiles;
}

lcf::Bytes map_file(const GameTexts& game) {
  // Row 7 from edge to edge, which is indexes 140 to 159.
  const auto lower = layer(kGroundTile, kPathTile, [](int, int y) { return y == 7; });
  // The upper bounds are exclusive: columns 2 to 4 and rows 2 and 3, so the house is six tiles.
  const auto upper = layer(kNoUpperTile, kHouseTile, [](int x, int y) { return x >= 2 && x < 5 && y >= 2 && y < 4; });
  const LcfBuilder page_commands = commands({{kShowMessage, game.welcome}});
  // As in the common event, the byte size (chunk 51) precedes the commands (chunk 52), and both
  // come from the same builder so that they can't disagree.
  const LcfBuilder page = LcfBuilder()
                              .text_chunk(21, "People")
                              .int_chunk(22, 2)
                              .int_chunk(51, static_cast<std::int32_t>(page_commands.size()))
                              .chunk(52, page_commands);
  // Chunks 2 and 3 give the width and height, and each layer must hold exactly their product in
  // tiles, two bytes each: 600 bytes for 20 x 15.
  return LcfBuilder()
      .header("LcfMapUnit")
      .int_chunk(1, 1)
      .int_chunk(2, kMapWidth)
      .int_chunk(3, kMapHeight)
      .chunk(71, le16_values(lower))
      .chunk(72, le16_values(upper))
      .list_chunk(
          81,
          {{1, LcfBuilder().text_chunk(1, game.event_name).int_chunk(2, 5).int_chunk(3, 5).list_chunk(5, {{1, page}})}})
      .ber(0)
      .bytes();
}

lcf::Bytes ini_file(const GameTexts& game) {
  // The title goes in as stored bytes and no line names an encoding, so this file too leaves the
  // encoding to be detected.
  return bytes_of("[RPG_RT]\r\nGameTitle=" + std::string(game.title) + "\r\n");
}

// Slot 1, saved on the village map with the hero at the start position.
lcf::Bytes save_file(const GameTexts& game) {
  // The fields set here are the ones a file list shows (name, level, HP and face) and the place;
  // the rest keep the defaults of lcf::Save.
  lcf::Save save;
  save.title.hero_name = std::string(game.saved_hero_name);
  save.title.hero_level = 1;
  save.title.hero_hp = 50;
  save.title.face1_name = "Faces";
  save.party_location.map_id = 1;
  save.party_location.position_x = 9;
  save.party_location.position_y = 7;
  // The engine number picks the 2003 or the 2000 form of the save. If writing fails the result is
  // empty, so the save is still listed but without content, and the comparison with the committed
  // file shows it.
  return lcf::write_lsd(save, game.engine == 2003, game.save_encoding).value_or(lcf::Bytes{});
}

}  // namespace

std::vector<TestGameFile> generated_test_game_files() {
  // The first call gives the demo game in both of its forms, under "demo-lcf/" and "demo/".
  std::vector<TestGameFile> files = demo_game_files();
  // The 2003 form in XML.
  for (TestGameFile& file : demo_game_files(true)) {
    // Just the XML files are taken from the 2003 set: "demo-lcf/" doesn't start with "demo/", so
    // no path is listed twice. substr(5) drops "demo/", which turns "demo/x" into "demo-2003/x".
    // The loop variable is a non-const reference so that the bytes can be moved out instead of
    // copied.
    if (file.path.starts_with("demo/")) files.push_back({"demo-2003/" + file.path.substr(5), std::move(file.bytes)});
  }
  for (const GameTexts* game : {&kShiftJis, &kWindows1252}) {
    const std::string folder(game->folder);
    files.push_back({folder + "/RPG_RT.ini", ini_file(*game)});
    files.push_back({folder + "/RPG_RT.ldb", database_file(*game)});
    files.push_back({folder + "/RPG_RT.lmt", map_tree_file(*game)});
    files.push_back({folder + "/Map0001.lmu", map_file(*game)});
    // Both games have a hero name now; a game added with an empty one gets no save file.
    if (!game->saved_hero_name.empty()) files.push_back({folder + "/Save01.lsd", save_file(*game)});
  }
  return files;
}

}  // namespace corvalen::test
