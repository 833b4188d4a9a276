/*
 * Holds interleaved 8-bit pixels row by row and resizes them with a separable tent filter.
 * allocate is the only route to new storage. checkedSize first rejects negative, overflowing or
 * larger-than-physical-memory sizes with std::bad_alloc, and a zero size clears the object.
 * getColor and setColor index the buffer as (y × width + x) × channels and ignore coordinates
 * outside the image. resize fills a separate ofPixels and moves it in, so the old data survives if
 * allocation throws.
 */
#include "kit/ofPixels.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <new>

#include <unistd.h>

namespace {

// One output position's contributing input positions and their weights.
struct Contribution
{
    // Index of the first input position; the weights cover first, first + 1 and so on, in order.
    int first = 0;
    std::vector<float> weights;
};

// Tent filter widened by the shrink factor, so that shrinking averages every
// input pixel and enlarging interpolates linearly.
std::vector<Contribution> contributions(int inSize, int outSize)
{
    // Shrinking 4 to 2 gives scale 0.5 and support 2. Output 0 is centred at input 0.5, so inputs
    // 0 to 3 take raw weights 0.75, 0.75, 0.25 and 0, about 0.43, 0.43, 0.14 and 0 after
    // normalising.
    const double scale = static_cast<double>(outSize) / inSize;
    const double support = scale < 1.0 ? 1.0 / scale : 1.0;
    std::vector<Contribution> result(static_cast<std::size_t>(outSize));
    for (int o = 0; o < outSize; ++o) {
        // Maps the output pixel's centre back to input coordinates. Enlarging 2 to 4, output 0
        // lands at -0.25, which gives weights 0.75 and 0, so it copies input 0.
        const double centre = (o + 0.5) / scale - 0.5;
        const int first = std::max(0, static_cast<int>(std::floor(centre - support)));
        const int last = std::min(inSize - 1, static_cast<int>(std::ceil(centre + support)));
        Contribution& c = result[static_cast<std::size_t>(o)];
        c.first = first;
        double total = 0.0;
        for (int i = first; i <= last; ++i) {
            // Positions outside the tent get weight 0 but still take a slot, so weight i stays
            // aligned with input first + i.
            const double w = std::max(0.0, 1.0 - std::abs(i - centre) / support);
            c.weights.push_back(static_cast<float>(w));
            total += w;
        }
        // Reached when no tap has any weight, which would otherwise divide by zero.
        if (total <= 0.0) { // a single nearest sample
            c.first = std::clamp(static_cast<int>(std::lround(centre)), 0, inSize - 1);
            c.weights.assign(1, 1.0f);
            continue;
        }
        for (float& w : c.weights)
            w = static_cast<float>(w / total);
    }
    return result;
}

unsigned char toByte(float v)
{
    // Adding 0.5 makes the truncating cast round to nearest after clamping, so 254.6 gives 255 and
    // -3 gives 0.
    return static_cast<unsigned char>(std::clamp(v + 0.5f, 0.0f, 255.0f));
}

// Separable resampling: a horizontal pass of each input row into width x inH floats, then a
// vertical pass into width x height bytes. Colour is premultiplied by alpha while filtered
// when there is an alpha channel. Input rows are taken one at a time, and every sum adds its
// terms in the same order whatever the loop arrangement.
template <int C>
void resample(const unsigned char* in, int inW, int inH, unsigned char* out, int width, int height)
{
    const auto across = contributions(inW, width);
    const auto down = contributions(inH, height);
    const std::size_t outRow = static_cast<std::size_t>(width) * C;

    // Holds every input row filtered to the output width (width × C × inH floats), so the vertical
    // pass can read any of them.
    std::vector<float> rows(outRow * inH, 0.0f);
    std::vector<float> source(static_cast<std::size_t>(inW) * C);
    for (int y = 0; y < inH; ++y) {
        const unsigned char* bytes = in + static_cast<std::size_t>(y) * inW * C;
        for (std::size_t i = 0; i < source.size(); ++i)
            source[i] = bytes[i];
        // Premultiplying stops the colour of transparent pixels from leaking into their
        // neighbours: (255, 0, 0, 0) contributes nothing.
        if (C == 4) {
            for (std::size_t p = 0; p < source.size(); p += 4) {
                const float a = source[p + 3] / 255.0f;
                source[p] *= a;
                source[p + 1] *= a;
                source[p + 2] *= a;
            }
        }
        float* row = &rows[outRow * y];
        for (int x = 0; x < width; ++x) {
            const Contribution& k = across[static_cast<std::size_t>(x)];
            // Points at the first contributing input pixel; the weights run over consecutive
            // pixels from there.
            const float* taps = &source[static_cast<std::size_t>(k.first) * C];
            float* sum = row + static_cast<std::size_t>(x) * C;
            for (std::size_t i = 0; i < k.weights.size(); ++i)
                for (int ch = 0; ch < C; ++ch)
                    sum[ch] += k.weights[i] * taps[i * C + ch];
        }
    }

    std::vector<float> sums(outRow);
    for (int y = 0; y < height; ++y) {
        const Contribution& k = down[static_cast<std::size_t>(y)];
        std::fill(sums.begin(), sums.end(), 0.0f);
        for (std::size_t i = 0; i < k.weights.size(); ++i) {
            // Input row k.first + i, already filtered horizontally, is weighted into the output
            // row.
            const float* row = &rows[outRow * static_cast<std::size_t>(k.first + static_cast<int>(i))];
            const float w = k.weights[i];
            for (std::size_t j = 0; j < outRow; ++j)
                sums[j] += w * row[j];
        }
        unsigned char* bytes = out + outRow * y;
        for (std::size_t p = 0; p < outRow; p += C) {
            if (C == 4) {
                const float a = sums[p + 3];
                // Sums of (100, 50, 0, 200) give a factor of 1.275 and bytes (128, 64, 0, 200).
                // Zero alpha has no colour to recover, so its colour becomes 0.
                const float unpremultiply = a > 0.0f ? 255.0f / a : 0.0f;
                for (int ch = 0; ch < 3; ++ch)
                    bytes[p + ch] = toByte(sums[p + ch] * unpremultiply);
                bytes[p + 3] = toByte(a);
            } else {
                for (int ch = 0; ch < C; ++ch)
                    bytes[p + ch] = toByte(sums[p + ch]);
            }
        }
    }
}

// The machine's memory in bytes: a buffer larger than that can never be had.
std::size_t physicalMemory()
{
    static const std::size_t bytes = [] {
        const long pages = sysconf(_SC_PHYS_PAGES);
        const long pageSize = sysconf(_SC_PAGE_SIZE);
        // sysconf returns -1 on failure, and then no memory limit applies.
        if (pages <= 0 || pageSize <= 0)
            return std::numeric_limits<std::size_t>::max();
        return static_cast<std::size_t>(pages) * static_cast<std::size_t>(pageSize);
    }();
    return bytes;
}

// Refused before anything is allocated, so that the allocator is never asked for a size it
// cannot give (which a sanitizer's allocator reports as a fault of its own).
std::size_t checkedSize(int width, int height, int channels)
{
    if (width < 0 || height < 0 || channels < 0)
        throw std::bad_alloc();
    const auto w = static_cast<std::size_t>(width);
    const auto h = static_cast<std::size_t>(height);
    const auto c = static_cast<std::size_t>(channels);
    // h × c is compared with max / w before any product is taken, so w × h × c cannot wrap.
    if (w != 0 && h != 0 && (h * c > std::numeric_limits<std::size_t>::max() / w))
        throw std::bad_alloc();
    // A representable size is still refused when it is above physical memory: 100000 × 100000 × 4
    // bytes is 40 GB, more than any smaller machine has.
    if (w * h * c > physicalMemory())
        throw std::bad_alloc();
    return w * h * c;
}

} // namespace

// Any other type, OF_IMAGE_UNDEFINED among them, gives 0 channels, which allocate turns into an
// empty image.
int ofChannelsForImageType(ofImageType type)
{
    switch (type) {
    case OF_IMAGE_GRAYSCALE:
        return 1;
    case OF_IMAGE_COLOR:
        return 3;
    case OF_IMAGE_COLOR_ALPHA:
        return 4;
    default:
        return 0;
    }
}

void ofPixels::allocate(int width, int height, int channels)
{
    const std::size_t bytes = checkedSize(width, height, channels);
    // Any zero dimension or channel count leaves an empty, unallocated object rather than a
    // zero-sized buffer.
    if (bytes == 0) {
        clear();
        return;
    }
    // The buffer is built in a local vector and swapped in, so a throwing allocation leaves the
    // old pixels and size untouched.
    std::vector<unsigned char> data(bytes, 0);
    mData.swap(data);
    mWidth = width;
    mHeight = height;
    mChannels = channels;
}

void ofPixels::allocate(int width, int height, ofImageType type)
{
    allocate(width, height, ofChannelsForImageType(type));
}

void ofPixels::setFromPixels(const unsigned char* data, int width, int height, int channels)
{
    allocate(width, height, channels);
    // data must hold at least width × height × channels bytes, copied as one block with no row
    // padding.
    if (!mData.empty())
        std::memcpy(mData.data(), data, mData.size());
}

void ofPixels::setFromPixels(const unsigned char* data, int width, int height, ofImageType type)
{
    setFromPixels(data, width, height, ofChannelsForImageType(type));
}

void ofPixels::clear()
{
    // Swapping with an empty vector releases the storage, which the vector's own clear() would
    // keep.
    std::vector<unsigned char>().swap(mData);
    mWidth = 0;
    mHeight = 0;
    mChannels = 0;
}

ofImageType ofPixels::getImageType() const
{
    switch (mChannels) {
    case 1:
        return OF_IMAGE_GRAYSCALE;
    case 3:
        return OF_IMAGE_COLOR;
    case 4:
        return OF_IMAGE_COLOR_ALPHA;
    default:
        return OF_IMAGE_UNDEFINED;
    }
}

ofColor ofPixels::getColor(int x, int y) const
{
    if (x < 0 || y < 0 || x >= mWidth || y >= mHeight)
        return ofColor(0, 0, 0, 0);
    const unsigned char* p = &mData[(static_cast<std::size_t>(y) * mWidth + x) * mChannels];
    switch (mChannels) {
    case 1:
        return ofColor(p[0], p[0], p[0], 255);
    case 3:
        return ofColor(p[0], p[1], p[2], 255);
    case 4:
        return ofColor(p[0], p[1], p[2], p[3]);
    default:
        return ofColor(0, 0, 0, 0);
    }
}

void ofPixels::setColor(int x, int y, const ofColor& color)
{
    if (x < 0 || y < 0 || x >= mWidth || y >= mHeight)
        return;
    unsigned char* p = &mData[(static_cast<std::size_t>(y) * mWidth + x) * mChannels];
    switch (mChannels) {
    case 1:
        // Grey images store the colour's brightness, capped at 255.
        p[0] = color.getBrightness() > 255 ? 255 : static_cast<unsigned char>(color.getBrightness());
        break;
    // Four channels set alpha here, then fall through to share the colour writes with three.
    case 4:
        p[3] = color.a;
        [[fallthrough]];
    case 3:
        p[0] = color.r;
        p[1] = color.g;
        p[2] = color.b;
        break;
    default:
        break;
    }
}

void ofPixels::setColor(const ofColor& color)
{
    for (int y = 0; y < mHeight; ++y)
        for (int x = 0; x < mWidth; ++x)
            setColor(x, y, color);
}

void ofPixels::resize(int width, int height)
{
    // Non-positive sizes, an empty image or an unchanged size leave the pixels as they are.
    if (width <= 0 || height <= 0 || !isAllocated() || (width == mWidth && height == mHeight))
        return;
    ofPixels result;
    result.allocate(width, height, mChannels);
    switch (mChannels) {
    case 1:
        resample<1>(mData.data(), mWidth, mHeight, result.mData.data(), width, height);
        break;
    case 3:
        resample<3>(mData.data(), mWidth, mHeight, result.mData.data(), width, height);
        break;
    default:
        resample<4>(mData.data(), mWidth, mHeight, result.mData.data(), width, height);
        break;
    }
    *this = std::move(result);
}
