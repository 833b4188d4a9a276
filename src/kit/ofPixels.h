#pragma once
// 8-bit pixels in memory, rows top first, channels interleaved (grey, RGB or
// RGBA with straight alpha), rows packed without padding.
#include "kit/ofColor.h"

#include <cstddef>
#include <vector>

enum ofImageType
{
    OF_IMAGE_GRAYSCALE = 0,
    OF_IMAGE_COLOR = 1,
    OF_IMAGE_COLOR_ALPHA = 2,
    OF_IMAGE_UNDEFINED = 3
};

class ofPixels
{
public:
    // Zero-filled. A zero side leaves the buffer empty; a negative side or a
    // size beyond the machine's memory throws std::bad_alloc before anything
    // is allocated, and the pixels keep what they had.
    void allocate(int width, int height, int channels);
    void allocate(int width, int height, ofImageType type);
    void setFromPixels(const unsigned char* data, int width, int height, int channels);
    void setFromPixels(const unsigned char* data, int width, int height, ofImageType type);
    void clear();
    bool isAllocated() const { return !mData.empty(); }

    int getWidth() const { return mWidth; }
    int getHeight() const { return mHeight; }
    int getNumChannels() const { return mChannels; }
    int getBytesPerPixel() const { return mChannels; }
    ofImageType getImageType() const;
    std::size_t size() const { return mData.size(); }

    unsigned char* getData() { return mData.data(); }
    const unsigned char* getData() const { return mData.data(); }
    unsigned char& operator[](std::size_t i) { return mData[i]; }
    unsigned char operator[](std::size_t i) const { return mData[i]; }

    // Out-of-range positions read as transparent black and are not written.
    ofColor getColor(int x, int y) const;
    void setColor(int x, int y, const ofColor& color);
    void setColor(const ofColor& color);

    // Resamples to the new size with a filter that averages when shrinking,
    // weighting colour by alpha so that transparent pixels add no fringe.
    // A size of zero or less leaves the pixels unchanged.
    void resize(int width, int height);

private:
    std::vector<unsigned char> mData;
    int mWidth = 0;
    int mHeight = 0;
    int mChannels = 0;
};

int ofChannelsForImageType(ofImageType type);
