#include "common/image/blend.h"

#include <array>
#include <stdexcept>
#include <string>
#include <tuple>
#include <utility>

namespace detail {
namespace {

namespace m = blend_modes;
namespace n = blend_numerators;

// Every blend mode with its per-pixel function, in BlendMode order.
using BlendModes = std::tuple<
    SeparableMode<NORMAL, m::normal, n::Normal>, SeparableMode<ADD, m::add, n::Add>,
    SeparableMode<SUBTRACT, m::subtract, n::Subtract>,
    SeparableMode<LINEAR_BURN, m::linear_burn, n::LinearBurn>, SeparableMode<DARKEN, m::darken, n::Darken>,
    SeparableMode<LIGHTEN, m::lighten, n::Lighten>, SeparableMode<MULTIPLY, m::multiply, n::Multiply>,
    SeparableMode<SCREEN, m::screen, n::Screen>,
    SeparableMode<COLOR_DODGE, m::color_dodge<double>, void, m::color_dodge<Double4>>,
    SeparableMode<COLOR_BURN, m::color_burn<double>, void, m::color_burn<Double4>>,
    SeparableMode<OVERLAY, m::overlay, n::Overlay>, SeparableMode<HARD_LIGHT, m::hard_light, n::HardLight>,
    SeparableMode<SOFT_LIGHT, m::soft_light>, SeparableMode<VIVID_LIGHT, m::vivid_light>,
    SeparableMode<LINEAR_LIGHT, m::linear_light, n::LinearLight>,
    SeparableMode<PIN_LIGHT, m::pin_light, n::PinLight>, SeparableMode<HARD_MIX, m::hard_mix, n::HardMix>,
    SeparableMode<DIFFERENCE, m::difference, n::Difference>,
    SeparableMode<EXCLUSION, m::exclusion, n::Exclusion>, ComponentMode<HUE, m::hue>,
    ComponentMode<SATURATION, m::saturation>, ComponentMode<COLOR, m::color>, ComponentMode<VALUE, m::value>>;
// A missing or extra mode stops compilation here instead of shifting every later table index.
static_assert(std::tuple_size<BlendModes>::value == kBlendModeCount, "one entry per blend mode");

// Region tells the box and index-list overloads of blend_kernel apart, so each table points at one
// of them.
template <typename Pixel, typename Region>
using Kernel = void (*)(const BlendPlane<Pixel>&, const BlendPlane<const Pixel>&, Region);

template <std::size_t... I> constexpr bool listed_in_mode_order(std::index_sequence<I...>)
{
    return ((std::tuple_element_t<I, BlendModes>::kMode == static_cast<int>(I)) && ...);
}
static_assert(listed_in_mode_order(std::make_index_sequence<kBlendModeCount>()),
              "blend modes listed in BlendMode order");

template <typename Pixel, typename Region, std::size_t... I>
constexpr std::array<Kernel<Pixel, Region>, kBlendModeCount> make_kernel_table(std::index_sequence<I...>)
{
    // Converting to the Kernel pointer type picks the blend_kernel overload whose last parameter
    // is Region.
    return {&blend_kernel<std::tuple_element_t<I, BlendModes>, Pixel>...};
}

// One constant table per (pixel type, region) pair. For example, kKernels<unsigned char,
// BoundingBox<int>>[mode] is the box kernel for that mode's entry on one-channel pixels.
template <typename Pixel, typename Region>
constexpr std::array<Kernel<Pixel, Region>, kBlendModeCount>
    kKernels = make_kernel_table<Pixel, Region>(std::make_index_sequence<kBlendModeCount>());

template <typename Pixel, typename Region>
void dispatch(const BlendPlane<Pixel>& dst, const BlendPlane<const Pixel>& src, BlendMode mode, Region region)
{
    // The mode comes straight from the caller, so it is checked before it indexes the table. A
    // value outside [0, kBlendModeCount) would read past the end of the table.
    if (mode < 0 || mode >= kBlendModeCount)
        throw std::runtime_error("detail::Image::Blend(): invalid blend mode " + std::to_string(mode));
    kKernels<Pixel, Region>[mode](dst, src, region);
}

} // namespace

template <typename Pixel>
void blend_planes(const BlendPlane<Pixel>& dst, const BlendPlane<const Pixel>& src, BlendMode mode,
                  BoundingBox<int> box)
{
    dispatch(dst, src, mode, box);
}

template <typename Pixel>
void blend_planes(const BlendPlane<Pixel>& dst, const BlendPlane<const Pixel>& src, BlendMode mode,
                  const ImageOneFrame_PixelsIndicesIterator* indices)
{
    dispatch(dst, src, mode, indices);
}

// These match the extern declarations in blend.h, so other files link against these copies instead
// of instantiating the kernels themselves.
template void blend_planes(const BlendPlane<StraightColorA>&, const BlendPlane<const StraightColorA>&,
                           BlendMode, BoundingBox<int>);
template void blend_planes(const BlendPlane<PremultipliedColorA>&,
                           const BlendPlane<const PremultipliedColorA>&, BlendMode, BoundingBox<int>);
template void blend_planes(const BlendPlane<unsigned char>&, const BlendPlane<const unsigned char>&,
                           BlendMode, BoundingBox<int>);
template void blend_planes(const BlendPlane<StraightColorA>&, const BlendPlane<const StraightColorA>&,
                           BlendMode, const ImageOneFrame_PixelsIndicesIterator*);
template void blend_planes(const BlendPlane<PremultipliedColorA>&,
                           const BlendPlane<const PremultipliedColorA>&, BlendMode,
                           const ImageOneFrame_PixelsIndicesIterator*);
template void blend_planes(const BlendPlane<unsigned char>&, const BlendPlane<const unsigned char>&,
                           BlendMode, const ImageOneFrame_PixelsIndicesIterator*);

} // namespace detail
