/*
 * Draws one kind of weather per call, picking textures and passes by the kind. Rain and snow are
 * stamped onto a cleared layer that wraps at its edges, and the layer is then tiled over the
 * frame; fog is tiled straight into the frame, and a sandstorm adds single grains over its own
 * fog. Each pass gets its bitmap through the tone lookup, which needs the plain bitmap to exist,
 * so the textures are made before a pass runs.
 */
#include "gfx/weather/weather_renderer.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

#include "gfx/transform/transformed_blit.hpp"
#include "gfx/weather/weather_textures.hpp"
#include "lcf/arith.hpp"

namespace corvalen::gfx {
namespace {

// A particle whose life exceeds life_limit is skipped; otherwise its opacity is life *
// (opacity_factor + strength), clamped to 0..255. Rain at strength 2 peaks at 12 * (5 + 2) = 84,
// while snow reaches 30 * (7 + 2) = 270 and is held at 255.
struct ParticleStyle {
  std::array<std::size_t, 3> max_count;  // by strength 0..2
  std::int32_t life_limit;
  std::int32_t opacity_factor;
};

constexpr ParticleStyle kRain{{20, 60, 100}, 12, 5};
constexpr ParticleStyle kSnow{{20, 60, 100}, 30, 7};
constexpr std::array<std::int32_t, 3> kFogFirstOpacity = {32, 64, 96};
constexpr std::array<std::int32_t, 4> kFogSecondOpacity = {64, 80, 160, 255};
constexpr std::array<std::size_t, 3> kSandCount = {128, 191, 255};

PixelRect whole(const Bitmap& bitmap) {
  return {0, 0, static_cast<std::int32_t>(bitmap.width()), static_cast<std::int32_t>(bitmap.height())};
}

std::int32_t to_i32(std::int64_t value) { return lcf::saturating_cast<std::int32_t>(value); }

Opacity uniform(std::int64_t value) {
  const auto clamped = static_cast<std::int32_t>(std::clamp<std::int64_t>(value, 0, 255));
  return {clamped, clamped, 0};
}

void ensure(WeatherTexture& texture, std::shared_ptr<Bitmap> (*make)()) {
  if (!texture.plain) texture.plain = make();
}

void ensure_fog(WeatherRenderer& renderer) {
  // Both textures come from one call, so testing one of them is enough.
  if (renderer.fog_texture.plain) return;
  auto [fog, sand] = make_fog_textures();
  renderer.fog_texture.plain = std::move(fog);
  renderer.sand_fog_texture.plain = std::move(sand);
}

void particle_pass(WeatherRenderer& renderer, Bitmap& frame, std::span<const WeatherParticle> particles,
                   WeatherTexture& texture, const ParticleStyle& style) {
  const std::int32_t s = std::clamp(renderer.strength, 0, 2);
  if (!renderer.layer) renderer.layer = Bitmap::create(renderer.layer_width, renderer.layer_height, true);
  Bitmap& layer = *renderer.layer;
  std::ranges::fill(layer.pixels(), Pixel{0});
  const Bitmap& bitmap = renderer.toned(texture);
  const std::size_t count = std::min(particles.size(), style.max_count[static_cast<std::size_t>(s)]);
  for (const WeatherParticle& particle : particles.first(count)) {
    if (particle.life > style.life_limit) continue;
    layer.blit_wrapping(particle.x, particle.y, bitmap, whole(bitmap), true, true,
                        uniform(std::int64_t{particle.life} * (style.opacity_factor + s)));
  }
  // The offsets are subtracted in 64 bits and then saturated, so extreme values cannot wrap round
  // to the other side.
  blit_tiled(frame, to_i32(std::int64_t{renderer.shake.x} - renderer.origin.x),
             to_i32(std::int64_t{renderer.shake.y} - renderer.origin.y), whole(layer), layer, whole(frame),
             kFullOpacity, BlitMode::Blend);
}

void fog_pass(WeatherRenderer& renderer, Bitmap& frame, std::span<const WeatherParticle> particles,
              WeatherTexture& texture) {
  const std::int32_t s = std::clamp(renderer.strength, 0, 3);
  const std::int64_t p = particles.empty() ? 0 : particles[0].x;
  // Moves one pixel per 8 counts and wraps at 16, the texture's width, so the tiling goes on
  // without a jump. A missing record counts as 0.
  const std::int64_t q = particles.size() < 2 ? 0 : (particles[1].x / 8) % 16;
  // A slow sine of the first counter, between -8 and 8, with a period of 8192 counts. At p = 2048
  // it is 8, which puts the second layer 12 pixels above the shake offset; at p = 6144 it is -8,
  // which puts it 4 below.
  const std::int64_t w = std::lround(std::sin(static_cast<double>(p) * std::numbers::pi / 4096) * 8);
  const Bitmap& bitmap = renderer.toned(texture);
  // Strength 3 leaves this layer out, which also keeps s within the three entries of its opacity
  // table.
  if (renderer.strength < 3) {
    blit_tiled(frame, to_i32(renderer.shake.x - (p / 4) % 16), renderer.shake.y, whole(bitmap), bitmap, whole(frame),
               uniform(kFogFirstOpacity[static_cast<std::size_t>(s)]), BlitMode::Blend);
  }
  blit_tiled(frame, to_i32(renderer.shake.x + q), to_i32(renderer.shake.y - w - 4), whole(bitmap), bitmap,
             whole(frame), uniform(kFogSecondOpacity[static_cast<std::size_t>(s)]), BlitMode::Blend);
}

void sand_pass(WeatherRenderer& renderer, Bitmap& frame, std::span<const WeatherParticle> particles) {
  const std::int32_t s = std::clamp(renderer.strength, 0, 2);
  const Bitmap& palette = renderer.toned(renderer.sand_palette);
  const std::size_t count = std::min(particles.size(), kSandCount[static_cast<std::size_t>(s)]);
  for (std::size_t i = 0; i < count; ++i) {
    const WeatherParticle& particle = particles[i];
    // The index picks the colour: grain 6 takes palette rows 4 and 5. The age serves as opacity,
    // and the position is used as it stands, without shake or origin.
    frame.blit(particle.x, particle.y, palette, {0, static_cast<std::int32_t>(2 * (i % 4)), 1, 2},
               uniform(particle.age), BlitMode::Blend);
  }
}

}  // namespace

WeatherRenderer::WeatherRenderer(std::uint32_t screen_width, std::uint32_t screen_height)
    : layer_width(std::max(screen_width, 1u)), layer_height(std::max(screen_height, 1u)) {}

// Needs `texture.plain` to be set. The dirty flag is shared by all five textures, so the toned
// copies are dropped together before it is cleared; dropping just the requested one would leave
// the others in the old tone. This comes before the neutral test, so a return to neutral frees the
// copies too.
const Bitmap& WeatherRenderer::toned(WeatherTexture& texture) {
  if (tone_dirty) {
    for (WeatherTexture* t : {&rain_drop, &snow_flake, &fog_texture, &sand_fog_texture, &sand_palette}) t->toned.reset();
    tone_dirty = false;
  }
  if (tone.neutral()) return *texture.plain;
  if (!texture.toned) {
    const Bitmap& plain = *texture.plain;
    texture.toned = Bitmap::create(plain.width(), plain.height(), true);
    apply_tone(*texture.toned, 0, 0, &plain, whole(plain), tone, kFullOpacity);
    texture.toned->analyze(kAnalyzeAlpha);
  }
  return *texture.toned;
}

void draw_weather(WeatherRenderer& renderer, Bitmap& frame, std::span<const WeatherParticle> particles) {
  switch (static_cast<WeatherKind>(renderer.kind)) {
    case WeatherKind::Rain:
      ensure(renderer.rain_drop, make_rain_drop);
      particle_pass(renderer, frame, particles, renderer.rain_drop, kRain);
      break;
    case WeatherKind::Snow:
      ensure(renderer.snow_flake, make_snow_flake);
      particle_pass(renderer, frame, particles, renderer.snow_flake, kSnow);
      break;
    case WeatherKind::Fog:
      ensure_fog(renderer);
      fog_pass(renderer, frame, particles, renderer.fog_texture);
      break;
    case WeatherKind::Sandstorm:
      ensure_fog(renderer);
      ensure(renderer.sand_palette, make_sand_palette);
      // The fog goes first so that the grains lie over it.
      fog_pass(renderer, frame, particles, renderer.sand_fog_texture);
      sand_pass(renderer, frame, particles);
      break;
    default:
      break;
  }
}

}  // namespace corvalen::gfx
