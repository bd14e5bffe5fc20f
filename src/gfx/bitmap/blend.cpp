#include "gfx/bitmap/blend.hpp"

#include <cmath>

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

// Source over an opaque row (a map frame is one): the branch-free form,
// with the row's opacity hoisted out of the loop. Pixels drawn at alpha 0
// leave the destination as it is and are skipped: weather layers and
// pictures hold many.
void compose_over_opaque_row(std::span<Pixel> destination, const Pixel* source, std::int32_t row_opacity) {
  const auto opacity = static_cast<std::uint32_t>(std::clamp(row_opacity, 0, 255));
  const auto draw = [&](auto alpha_of) {
    for (std::size_t i = 0; i < destination.size(); ++i) {
      const std::uint32_t a = alpha_of(source[i]);
      if (a != 0) destination[i] = compose_over_opaque(source[i], a, destination[i]);
    }
  };
  if (row_opacity > 254) {
    draw([](Pixel s) { return alpha(s); });
  } else {
    draw([&](Pixel s) { return scaled_product(alpha(s), opacity); });
  }
}

template <BlitMode M>
void compose_row_in(std::span<Pixel> destination, const Pixel* source, std::int32_t row_opacity) {
  if constexpr (M == BlitMode::Normal || M == BlitMode::Blend) {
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
