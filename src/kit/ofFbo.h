#pragma once
// An offscreen colour buffer drawn into between begin() and end(), in pixels
// with the origin at the top left like the window. Its texture has (0, 0) at
// the top left of what was drawn at (0, 0).
#include "kit/ofGLObjects.h"
#include "kit/ofPixels.h"
#include "kit/ofRectangle.h"
#include "kit/ofTexture.h"

#include <memory>

class ofFbo
{
public:
    ofFbo();
    ~ofFbo();
    ofFbo(ofFbo&&) noexcept;
    ofFbo& operator=(ofFbo&&) noexcept;
    ofFbo(const ofFbo&) = delete;
    ofFbo& operator=(const ofFbo&) = delete;

    // internalFormat GL_RGB or GL_RGBA; numSamples 0 or a multisample count.
    // Starts cleared to transparent black. Throws std::bad_alloc
    // (ofGLAllocationError) when a side is not positive or exceeds the
    // maximum size, when OpenGL reports an error or when the frame buffer is
    // incomplete; the buffer then keeps what it had.
    void allocate(int width, int height, int internalFormat = GL_RGBA, int numSamples = 0);
    bool isAllocated() const;
    void clear();

    // Draw into the buffer with a fresh pixel projection and viewport; begin
    // clears nothing. end() resolves multisampling and returns to the
    // previous target, projection and matrices.
    void begin();
    void end();
    // The same, resolving only the pixels in changed (whole pixels around it, rows counted from
    // the top): for drawing known to stay inside it since the last resolve.
    void end(const ofRectangle& changed);

    float getWidth() const;
    float getHeight() const;
    // This buffer's own texture: the reference stays valid across allocate() and shows
    // the newest allocation; unallocated while the buffer is.
    ofTexture& getTexture();
    const ofTexture& getTexture() const;
    void draw(float x, float y) const;
    void draw(float x, float y, float w, float h) const;
    // The pixels, top row first, RGB or RGBA as allocated.
    void readToPixels(ofPixels& pixels) const;

private:
    struct Buffers;
    // The buffers while their window stands, else null.
    Buffers* live() const;

    std::unique_ptr<Buffers> mBuffers;
    ofTexture mTexture;
};
