/*
 * Builds a crowded map screen from a seed and draws one frame of it, with tile layers, characters,
 * rain, pictures, a screen tone and a message window all in play. One generator supplies all the
 * random values, so adding, removing or moving a draw changes what comes after it. The build step
 * fills the scene once and hands it over; the draw step can then be repeated, and it paints from
 * back to front because each part covers what is already in the frame.
 */
#include "support/gfx/busy_map_scene.hpp"

#include <array>
#include <random>
#include <string_view>

#include "gfx/text/text_draw.hpp"
#include "support/gfx/coded_chipset.hpp"

namespace corvalen::test {
namespace {

using namespace gfx;

constexpr std::int32_t kCharacterWidth = 24;
constexpr std::int32_t kCharacterHeight = 32;
constexpr std::size_t kCharacters = 40;
constexpr std::size_t kRainDrops = 100;
constexpr std::int32_t kLineHeight = 16;
constexpr std::array<std::string_view, 4> kMessage = {
    "The rain has not stopped for three days.",
    "Nobody crosses the lake after dark;",
    "the ferryman says the water remembers",
    "every lantern that ever sank in it.",
};

// Tile ids of the lower layer: grass of lower tiles, a lake of water with
// edges, a path of autotiles and animated tiles along the lake.
std::vector<std::int16_t> lower_layer(std::mt19937& random) {
  std::vector<std::int16_t> ids(static_cast<std::size_t>(kBusyMapWidth * kBusyMapHeight));
  for (std::int32_t y = 0; y < kBusyMapHeight; ++y) {
    for (std::int32_t x = 0; x < kBusyMapWidth; ++x) {
      // Grass is drawn for each cell, even where the lake or path then replaces it. Ids run from
      // 5000 to 5023.
      std::int32_t id = 5000 + static_cast<std::int32_t>(random() % 24);
      if (x >= 6 && x < 20 && y >= 5 && y < 16) {
        // The three terms give ids from 0 to 2796 (2000 + 750 + 46), which stay below the animated
        // tiles at 3000.
        id = static_cast<std::int32_t>(random() % 3) * 1000 + static_cast<std::int32_t>(random() % 16) * 50 +
             static_cast<std::int32_t>(random() % 47);
      } else if (y == 18 || x == 25) {
        // Row 18 and column 25 cross the whole map. Ids run from 4000 to 4597.
        id = 4000 + static_cast<std::int32_t>(random() % 12) * 50 + static_cast<std::int32_t>(random() % 48);
      } else if (y == 16 && x >= 6 && x < 20) {
        // The row just under the lake, with id 3000, 3050 or 3100.
        id = 3000 + static_cast<std::int32_t>(random() % 3) * 50;
      }
      ids[static_cast<std::size_t>(y * kBusyMapWidth + x)] = static_cast<std::int16_t>(id);
    }
  }
  return ids;
}

// About one cell in four holds an upper tile.
std::vector<std::int16_t> upper_layer(std::mt19937& random) {
  std::vector<std::int16_t> ids(static_cast<std::size_t>(kBusyMapWidth * kBusyMapHeight));
  for (auto& id : ids) {
    // Cells that miss keep the 0 they were created with. A hit takes a second random value, giving
    // 10000 to 10143.
    if (random() % 4 == 0) id = static_cast<std::int16_t>(10000 + random() % 144);
  }
  return ids;
}

// A two-level sheet of 12 x 8 figures: a body of the figure's colour.
std::shared_ptr<Bitmap> character_sheet(std::mt19937& random) {
  auto sheet = Bitmap::create(12 * kCharacterWidth, 8 * kCharacterHeight, true);
  for (std::int32_t cell = 0; cell < 96; ++cell) {
    const Pixel colour = 0xff000000u | (random() & 0xffffffu);
    const std::int32_t left = (cell % 12) * kCharacterWidth;
    const std::int32_t top = (cell / 12) * kCharacterHeight;
    // The top four rows stay transparent. Rows 4 to 13 are a head 12 pixels wide in one fixed
    // colour, and the rows below are a body 18 wide in the figure's own.
    for (std::int32_t y = 4; y < kCharacterHeight; ++y) {
      const std::int32_t half = y < 14 ? 6 : 9;
      for (std::int32_t x = 12 - half; x < 12 + half; ++x) sheet->set_pixel(left + x, top + y, y < 14 ? 0xffc0d0f0u : colour);
    }
  }
  // Comes after the last pixel is set, so that the analysis covers the finished sheet.
  sheet->analyze(kAnalyzeAlpha);
  return sheet;
}

// A gradient with a soft-edged hole, so the picture has every alpha.
std::shared_ptr<Bitmap> picture_bitmap(std::uint32_t width, std::uint32_t height) {
  auto picture = Bitmap::create(width, height, true);
  for (std::uint32_t y = 0; y < height; ++y) {
    for (std::uint32_t x = 0; x < width; ++x) {
      // Widened to a signed type before the subtraction, since left of the centre an unsigned
      // difference would wrap.
      const std::int64_t dx = std::int64_t{x} - width / 2;
      const std::int64_t dy = std::int64_t{y} - height / 2;
      const std::int64_t d = (dx * dx + dy * dy) / 16;
      // Alpha grows with the square of the distance from the centre: 0 in the middle, 248 at 63
      // pixels, and from 64 pixels (4096 / 16 = 256) capped at 255.
      const auto a = static_cast<std::uint32_t>(std::min<std::int64_t>(d, 255));
      picture->set_pixel(x, y, rgba(x * 255 / width, y * 255 / height, 200, a));
    }
  }
  picture->analyze(kAnalyzeAlpha);
  return picture;
}

}  // namespace

std::unique_ptr<BusyMapScene> build_busy_map_scene(std::uint32_t seed) {
  std::mt19937 random(seed);
  auto scene = std::make_unique<BusyMapScene>();
  const auto chipset = coded_chipset(UpperTiles::TwoLevel);
  for (Tilemap* map : {&scene->lower, &scene->upper}) {
    map->set_chipset(chipset);
    map->width = kBusyMapWidth;
    map->height = kBusyMapHeight;
    map->anim_speed = 24;
    // Both layers share one scroll position so that they stay aligned. 83 and 57 are not multiples
    // of 16, so tiles are cut at the screen edges.
    map->scroll_x = 83;
    map->scroll_y = 57;
  }
  scene->upper.passability.assign(144, 0);
  // One entry for each upper tile the map can use; ids 10000, 10003 and so on, 48 of the 144, get
  // the flag.
  for (std::size_t i = 0; i < 144; i += 3) scene->upper.passability[i] = 0x10;
  scene->lower.set_map_data(lower_layer(random));
  scene->upper.set_map_data(upper_layer(random));

  auto panorama = Bitmap::create(64, 48, false);
  // The mask keeps each colour channel at half strength or less, so the panorama is dark, and the
  // alpha is full.
  for (Pixel& p : panorama->pixels()) p = 0xff000000u | (random() & 0x3f3f7fu);
  scene->panorama.bitmap = panorama;
  scene->panorama.loop_x = true;
  scene->panorama.map_width = kBusyMapWidth;
  scene->panorama.scroll = {41, 28};

  const auto sheet = character_sheet(random);
  scene->characters.resize(kCharacters);
  for (Sprite& character : scene->characters) {
    character.set_bitmap(sheet);
    const auto cell = static_cast<std::int32_t>(random() % 96);
    character.src_rect = {(cell % 12) * kCharacterWidth, (cell / 12) * kCharacterHeight, kCharacterWidth,
                          kCharacterHeight};
    // Taking the figure's size off the range keeps all of it on the screen.
    character.x = static_cast<std::int32_t>(random() % (kScreenWidth - kCharacterWidth));
    character.y = static_cast<std::int32_t>(random() % (kScreenHeight - kCharacterHeight));
    // About one character in three stands in a bush.
    character.bush_depth = random() % 3 == 0 ? 8 : 0;
  }

  scene->picture.set_bitmap(picture_bitmap(160, 120));
  scene->picture.x = 130;
  scene->picture.y = 70;
  scene->screen_picture.set_bitmap(picture_bitmap(kScreenWidth, kScreenHeight));
  scene->screen_picture.opacity = 128;

  scene->weather.kind = 1;
  scene->weather.strength = 2;
  scene->rain.resize(kRainDrops);
  for (WeatherParticle& drop : scene->rain) {
    drop.x = static_cast<std::int32_t>(random() % kScreenWidth);
    drop.y = static_cast<std::int32_t>(random() % kScreenHeight);
    // Drops start at different points of their life, 0 to 12, rather than all in step.
    drop.life = static_cast<std::int32_t>(random() % 13);
  }
  scene->effects.tone = {68, 68, 136, 128};
  scene->frame_counter = 30;

  GraphicsContext& context = scene->context;
  WindowSkin& message = scene->message;
  // Must be set before the text style below, which dereferences it.
  message.system_graphic = context.image_cache.system_graphic();
  message.x = 0;
  message.y = static_cast<std::int32_t>(kScreenHeight) - 80;
  message.width = static_cast<std::int32_t>(kScreenWidth);
  message.height = 80;
  // The window less 8 pixels on each side: 80 - 16 leaves 64 rows, which is exactly four lines of
  // 16.
  message.contents = Bitmap::create(kScreenWidth - 16, 4 * kLineHeight, true);
  const TextStyle style{*context.font1, *context.exfont, *message.system_graphic};
  for (std::size_t line = 0; line < kMessage.size(); ++line) {
    draw_text(*message.contents, 0, static_cast<std::int32_t>(line) * kLineHeight, style, kMessage[line]);
  }
  context.fps_overlay.visible = true;
  return scene;
}

void draw_busy_map_scene(BusyMapScene& scene) {
  Bitmap& frame = scene.context.frame;
  scene.panorama.draw(frame);
  const std::uint32_t counter = scene.frame_counter;
  scene.lower.draw_layer(frame, kLowerBelow, counter);
  scene.upper.draw_layer(frame, kUpperBelow, counter);
  // Half the characters go under the upper parts of the map and half over them, so both cases are
  // drawn.
  const std::size_t below = scene.characters.size() / 2;
  for (std::size_t i = 0; i < below; ++i) scene.characters[i].draw(frame);
  scene.lower.draw_layer(frame, kLowerAbove, counter);
  scene.upper.draw_layer(frame, kUpperAbove, counter);
  for (std::size_t i = below; i < scene.characters.size(); ++i) scene.characters[i].draw(frame);
  draw_weather(scene.weather, frame, scene.rain);
  scene.picture.draw(frame);
  scene.screen_picture.draw(frame);
  // Changes what is in the frame so far, so the message window, drawn next, keeps its own colours.
  apply_screen_effects(scene.effects, frame);
  draw_window_skin(scene.message, frame);
  // Comes last, once the frame holds the whole scene.
  scene.context.render_frame();
}

}  // namespace corvalen::test
