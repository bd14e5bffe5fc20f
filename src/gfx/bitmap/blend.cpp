#include "gfx/bitmap/blend.hpp"

#include <bit>
#include <cmath>
#include <cstring>

namespace corvalen::gfx {
namespace {

using Channel = std::uint32_t;

Pixel compose_xor(Pixel s, std::uint32_t a, Pixel d) {
  if (a == 0) return d;
  const std::uint32_t b = alpha(d);
  const std::uint32_t ws = scaled_product(255 - b, a);
  const std::uint32_t wd = scaled_product(255 - a, b);
  const std::uint32_t t = ws + wd;
  if (t == 0) return 0x00000000;
  const auto mix = [&](Channel sc, Channel dc) { return std::min((sc * ws + dc * wd) / t, 255u); };
  return rgba(mix(red(s), red(d)), mix(green(s), green(d)), mix(blue(s), blue(d)), std::min(t, 255u));
}

Pixel compose_add(Pixel s, std::uint32_t a, Pixel d) {
  if (a == 0) return d;
  const auto add = [&](Channel sc, Channel dc) { return std::min(dc + scaled_product(sc, a), 255u); };
  return rgba(add(red(s), red(d)), add(green(s), green(d)), add(blue(s), blue(d)), std::min(a + alpha(d), 255u));
}

Pixel compose_saturate(Pixel s, std::uint32_t a, Pixel d) {
  if (a == 0) return d;
  const std::uint32_t b = alpha(d);
  const std::uint32_t k = std::min(255 - b, a);
  std::uint32_t t = b + k;
  if (t == 0) return 0x00000000;
  t = std::min(t, 255u);
  const auto mix = [&](Channel sc, Channel dc) { return std::min((sc * k + dc * b) / t, 255u); };
  return rgba(mix(red(s), red(d)), mix(green(s), green(d)), mix(blue(s), blue(d)), t);
}

// The blend value B of the separable modes, from the channels as fractions.
template <BlitMode M>
float separable_blend(float cs, float cb) {
  if constexpr (M == BlitMode::Multiply) {
    return cb * cs;
  } else if constexpr (M == BlitMode::Overlay) {
    return cb < 0.5f ? 2.0f * cb * cs : 1.0f - 2.0f * (1.0f - cb) * (1.0f - cs);
  } else if constexpr (M == BlitMode::Darken) {
    return std::min(cb, cs);
  } else if constexpr (M == BlitMode::Lighten) {
    return std::max(cb, cs);
  } else if constexpr (M == BlitMode::ColorDodge) {
    return cs >= 1.0f ? 1.0f : std::min(cb / (1.0f - cs), 1.0f);
  } else if constexpr (M == BlitMode::ColorBurn) {
    return cs <= 0.0f ? 0.0f : 1.0f - std::min((1.0f - cb) / cs, 1.0f);
  } else if constexpr (M == BlitMode::Difference) {
    return std::fabs(cb - cs);
  } else if constexpr (M == BlitMode::Exclusion) {
    return cb + cs - 2.0f * cb * cs;
  } else if constexpr (M == BlitMode::SoftLight) {
    if (cs <= 0.5f) return cb - (1.0f - 2.0f * cs) * cb * (1.0f - cb);
    const float e = cb <= 0.25f ? ((16.0f * cb - 12.0f) * cb + 4.0f) * cb : std::sqrt(cb);
    return cb + (2.0f * cs - 1.0f) * (e - cb);
  } else {
    static_assert(M == BlitMode::HardLight);
    return cs <= 0.5f ? 2.0f * cb * cs : 1.0f - 2.0f * (1.0f - cb) * (1.0f - cs);
  }
}

template <BlitMode M>
Pixel compose_separable(Pixel s, std::uint32_t a, Pixel d) {
  if (a == 0) return d;
  const std::uint32_t b = alpha(d);
  if (b == 0) return with_alpha(s, a);
  const auto channel = [&](Channel sc, Channel dc) {
    const float cs = static_cast<float>(sc) / 255.0f;
    const float cb = static_cast<float>(dc) / 255.0f;
    const float blended = std::clamp(separable_blend<M>(cs, cb), 0.0f, 1.0f);
    const auto v = static_cast<Channel>(std::clamp(blended * 255.0f + 0.5f, 0.0f, 255.0f));
    return std::min(scaled_product(v, a) + scaled_product(dc, 255 - a), 255u);
  };
  return rgba(channel(red(s), red(d)), channel(green(s), green(d)), channel(blue(s), blue(d)),
              std::min(a + scaled_product(b, 255 - a), 255u));
}

template <BlitMode M>
Pixel compose_mode(Pixel s, std::uint32_t a, Pixel d) {
  if constexpr (M == BlitMode::Normal || M == BlitMode::Blend) {
    return compose_over(s, a, d);
  } else if constexpr (M == BlitMode::Copy) {
    return with_alpha(s, a);
  } else if constexpr (M == BlitMode::Xor) {
    return compose_xor(s, a, d);
  } else if constexpr (M == BlitMode::Add) {
    return compose_add(s, a, d);
  } else if constexpr (M == BlitMode::Saturate) {
    return compose_saturate(s, a, d);
  } else {
    return compose_separable<M>(s, a, d);
  }
}

bool all_opaque(std::span<const Pixel> row) {
  Pixel all = 0xffffffffu;
  for (const Pixel p : row) all &= p;
  return alpha(all) == 255;
}

bool all_transparent(const Pixel* row, std::size_t count) {
  Pixel any = 0;
  for (std::size_t i = 0; i < count; ++i) any |= row[i];
  return alpha(any) == 0;
}

// Four pixels in one vector: `compose_over_opaque` lane by lane, with
// every channel in 16 bits (each channel pair of a pixel shares a 32-bit
// lane, as in the scalar form), so that the compiler's plain 16-bit
// vector operations do the work on every target.
using Lanes32 = std::uint32_t __attribute__((vector_size(16)));
using Lanes16 = std::uint16_t __attribute__((vector_size(16)));
constexpr std::size_t kLanes = 4;

// The channels at 0x00ff00ff of each lane, composed at the alphas of a2
// (each alpha in both halves of its lane).
Lanes32 mix_lanes(Lanes32 s, Lanes32 d, Lanes16 a2) {
  const Lanes16 x = a2 * std::bit_cast<Lanes16>(s) + (255 - a2) * std::bit_cast<Lanes16>(d);
  const Lanes16 q = (x + 1 + (x >> 8)) >> 8;
  return std::bit_cast<Lanes32>(q);
}

// Source over an opaque row (a map frame is one): the branch-free form,
// four pixels at a time, with the row's opacity hoisted out of the loop.
// Groups that are wholly transparent leave the destination as it is, and
// wholly opaque ones at full opacity compose to the source itself: both are
// told by plain integer tests before any vector work, since window
// contents, weather layers and pictures are mostly the one and window
// parts and tiles mostly the other.
void compose_over_opaque_row(std::span<Pixel> destination, const Pixel* source, std::int32_t row_opacity) {
  const auto opacity = static_cast<std::uint16_t>(std::clamp(row_opacity, 0, 255));
  const bool full = row_opacity > 254;
  const std::size_t count = destination.size();
  std::size_t i = 0;
  for (; i + kLanes <= count; i += kLanes) {
    const Pixel* group = source + i;
    if (alpha(group[0] | group[1] | group[2] | group[3]) == 0) continue;
    // Through a register: a bitmap may be blitted onto itself.
    Lanes32 s;
    std::memcpy(&s, group, sizeof s);
    if (full && alpha(group[0] & group[1] & group[2] & group[3]) == 255) {
      std::memcpy(destination.data() + i, &s, sizeof s);
      continue;
    }
    Lanes32 d;
    std::memcpy(&d, destination.data() + i, sizeof d);
    const Lanes32 alphas = s >> 24;
    Lanes16 a2 = std::bit_cast<Lanes16>(alphas | (alphas << 16));
    if (!full) {
      // scaled_product(alpha, opacity), lane by lane.
      const Lanes16 t = a2 * opacity;
      a2 = (t + ((t + 128) >> 8) + 128) >> 8;
    }
    const Lanes32 red_blue = mix_lanes(s & 0x00ff00ffu, d & 0x00ff00ffu, a2);
    const Lanes32 green = mix_lanes((s >> 8) & 0xffu, (d >> 8) & 0xffu, a2);
    const Lanes32 composed = (red_blue & 0x00ff00ffu) | ((green & 0xffu) << 8) | 0xff000000u;
    std::memcpy(destination.data() + i, &composed, sizeof composed);
  }
  for (; i < count; ++i) {
    const std::uint32_t a = full ? alpha(source[i]) : scaled_product(alpha(source[i]), opacity);
    if (a != 0) destination[i] = compose_over_opaque(source[i], a, destination[i]);
  }
}

// The pixels from the first to the last one that is not transparent, found
// sixteen at a time where the run allows, which the compiler does in a few
// vector operations.
struct Run {
  std::size_t begin;
  std::size_t end;
};
Run visible_run(const Pixel* row, std::size_t count) {
  constexpr std::size_t kBlock = 16;
  std::size_t begin = 0;
  while (begin + kBlock <= count && all_transparent(row + begin, kBlock)) begin += kBlock;
  while (begin < count && alpha(row[begin]) == 0) ++begin;
  std::size_t end = count;
  while (end >= begin + kBlock && all_transparent(row + end - kBlock, kBlock)) end -= kBlock;
  while (end > begin && alpha(row[end - 1]) == 0) --end;
  return {begin, end};
}

template <BlitMode M>
void compose_row_in(std::span<Pixel> destination, const Pixel* source, std::int32_t row_opacity) {
  if constexpr (M == BlitMode::Normal || M == BlitMode::Blend) {
    // A transparent pixel changes nothing in these modes: only the run
    // between the first and last visible ones is composed. Window contents
    // are mostly transparent rows between their lines of text, and lines
    // that end well before the row does.
    const Run run = visible_run(source, destination.size());
    if (run.begin == run.end) return;
    destination = destination.subspan(run.begin, run.end - run.begin);
    source += run.begin;
    if (all_opaque(destination)) {
      compose_over_opaque_row(destination, source, row_opacity);
      return;
    }
  }
  for (std::size_t i = 0; i < destination.size(); ++i) {
    destination[i] = compose_mode<M>(source[i], effective_alpha(source[i], row_opacity), destination[i]);
  }
}

// Calls f with the mode as a compile-time constant.
template <typename F>
decltype(auto) with_mode(BlitMode mode, F&& f) {
  switch (mode) {
    case BlitMode::Normal: return f.template operator()<BlitMode::Normal>();
    case BlitMode::Blend: return f.template operator()<BlitMode::Blend>();
    case BlitMode::Copy: return f.template operator()<BlitMode::Copy>();
    case BlitMode::Xor: return f.template operator()<BlitMode::Xor>();
    case BlitMode::Add: return f.template operator()<BlitMode::Add>();
    case BlitMode::Multiply: return f.template operator()<BlitMode::Multiply>();
    case BlitMode::Overlay: return f.template operator()<BlitMode::Overlay>();
    case BlitMode::Saturate: return f.template operator()<BlitMode::Saturate>();
    case BlitMode::Darken: return f.template operator()<BlitMode::Darken>();
    case BlitMode::Lighten: return f.template operator()<BlitMode::Lighten>();
    case BlitMode::ColorDodge: return f.template operator()<BlitMode::ColorDodge>();
    case BlitMode::ColorBurn: return f.template operator()<BlitMode::ColorBurn>();
    case BlitMode::Difference: return f.template operator()<BlitMode::Difference>();
    case BlitMode::Exclusion: return f.template operator()<BlitMode::Exclusion>();
    case BlitMode::SoftLight: return f.template operator()<BlitMode::SoftLight>();
    case BlitMode::HardLight: return f.template operator()<BlitMode::HardLight>();
  }
  // A mode byte outside the table (from a save) draws like `Normal`.
  return f.template operator()<BlitMode::Normal>();
}

}  // namespace

Pixel compose(BlitMode mode, Pixel s, std::uint32_t a, Pixel d) {
  return with_mode(mode, [&]<BlitMode M>() { return compose_mode<M>(s, a, d); });
}

void compose_row(BlitMode mode, std::span<Pixel> destination, const Pixel* source, std::int32_t row_opacity) {
  with_mode(mode, [&]<BlitMode M>() { compose_row_in<M>(destination, source, row_opacity); });
}

}  // namespace corvalen::gfx
