/*
 * Manages an offscreen colour target: a frame buffer with a texture attached and, when
 * multisampled, a second frame buffer over a multisample renderbuffer. allocate builds a complete
 * new set of GL objects before giving up the old ones. begin asks the shared Renderer to switch to
 * the draw target and keeps the view it returns; end blits the multisample buffer into the
 * texture's frame buffer and then hands that view back. isAllocated, the sizes, begin and
 * readToPixels go through live(), so buffers whose resolve frame buffer is no longer live count as
 * unallocated.
 */
#include "kit/ofFbo.h"

#include "kit/ofRenderer.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>

// resolve is the frame buffer holding the texture. previousView is filled only between begin() and
// end().
struct ofFbo::Buffers
{
    int width = 0;
    int height = 0;
    int channels = 4;
    detail::GLFramebuffer resolve;
    // Present when multisampled: drawing goes here and end() blits to resolve.
    std::optional<detail::GLFramebuffer> multisample;
    std::optional<detail::GLRenderbuffer> multisampleColor;
    std::optional<detail::Renderer::View> previousView;

    // Multisampled buffers are drawn into through the renderbuffer; otherwise drawing goes
    // straight into the texture.
    GLuint drawTarget() const { return multisample ? multisample->get() : resolve.get(); }
};

namespace {

void checkComplete(GLuint framebuffer, const std::string& what)
{
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    if (status != GL_FRAMEBUFFER_COMPLETE)
        throw ofGLAllocationError(what + ": incomplete frame buffer, status " + std::to_string(status));
}

// Restores the frame buffer binding however the allocation ends.
class FramebufferBindingGuard
{
public:
    FramebufferBindingGuard() { glGetIntegerv(GL_FRAMEBUFFER_BINDING, &mBinding); }
    // Restores the binding even when allocate throws, so a failed allocation leaves the caller's
    // binding as it was.
    ~FramebufferBindingGuard() { glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(mBinding)); }
    FramebufferBindingGuard(const FramebufferBindingGuard&) = delete;
    FramebufferBindingGuard& operator=(const FramebufferBindingGuard&) = delete;

private:
    GLint mBinding = 0;
};

} // namespace

ofFbo::ofFbo() = default;
ofFbo::~ofFbo() = default;
ofFbo::ofFbo(ofFbo&&) noexcept = default;
ofFbo& ofFbo::operator=(ofFbo&&) noexcept = default;

void ofFbo::allocate(int width, int height, int internalFormat, int numSamples)
{
    const std::string what = "ofFbo::allocate(" + std::to_string(width) + ", " + std::to_string(height) + ")";
    if (!detail::isGLContextCurrent())
        throw ofGLAllocationError(what + ": no OpenGL context");
    if (width <= 0 || height <= 0)
        throw ofGLAllocationError(what + ": empty size");
    GLint maxTexture = 0;
    GLint maxRenderbuffer = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxTexture);
    glGetIntegerv(GL_MAX_RENDERBUFFER_SIZE, &maxRenderbuffer);
    // With multisampling the renderbuffer takes the same size, so the smaller of the two limits
    // applies.
    const GLint maxSide = numSamples > 0 ? std::min(maxTexture, maxRenderbuffer) : maxTexture;
    if (width > maxSide || height > maxSide)
        throw ofGLAllocationError(what + ": exceeds the maximum size " + std::to_string(maxSide));

    // Everything is built into fresh buffers and a fresh texture and moved into the members only
    // at the end, so any throw below leaves the previous allocation untouched.
    FramebufferBindingGuard keepBinding;
    auto buffers = std::make_unique<Buffers>();
    buffers->width = width;
    buffers->height = height;
    // GL_RGB and GL_RGB8 give 3 channels; every other format is stored as RGBA.
    buffers->channels = internalFormat == GL_RGB || internalFormat == GL_RGB8 ? 3 : 4;
    const GLenum format = buffers->channels == 3 ? GL_RGB : GL_RGBA;
    ofTexture texture;
    texture.allocate(width, height, static_cast<int>(format));

    glBindFramebuffer(GL_FRAMEBUFFER, buffers->resolve.get());
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture.getTextureId(), 0);
    detail::throwOnGLError(what);
    checkComplete(buffers->resolve.get(), what);

    if (numSamples > 0) {
        GLint maxSamples = 0;
        glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
        // A request above the driver's limit is lowered to it: 16 samples on a driver allowing 8
        // gives 8.
        const GLsizei samples = std::min(numSamples, static_cast<int>(maxSamples));
        buffers->multisample.emplace();
        buffers->multisampleColor.emplace();
        glBindRenderbuffer(GL_RENDERBUFFER, buffers->multisampleColor->get());
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples,
                                         buffers->channels == 3 ? GL_RGB8 : GL_RGBA8, width, height);
        glBindRenderbuffer(GL_RENDERBUFFER, 0);
        glBindFramebuffer(GL_FRAMEBUFFER, buffers->multisample->get());
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER,
                                  buffers->multisampleColor->get());
        detail::throwOnGLError(what);
        checkComplete(buffers->multisample->get(), what);
    }

    // Without multisampling both entries are the resolve buffer, which is then simply cleared
    // twice.
    for (GLuint target : {buffers->resolve.get(), buffers->drawTarget()}) {
        glBindFramebuffer(GL_FRAMEBUFFER, target);
        glClearColor(0, 0, 0, 0);
        glClear(GL_COLOR_BUFFER_BIT);
    }
    detail::throwOnGLError(what);
    mBuffers = std::move(buffers);
    mTexture = std::move(texture);
}

ofFbo::Buffers* ofFbo::live() const
{
    return mBuffers && mBuffers->resolve.isLive() ? mBuffers.get() : nullptr;
}

bool ofFbo::isAllocated() const
{
    return live() != nullptr;
}

void ofFbo::clear()
{
    mBuffers.reset();
    mTexture.clear();
}

void ofFbo::begin()
{
    Buffers* const buffers = live();
    if (!buffers)
        return;
    buffers->previousView = detail::Renderer::instance().beginView(
        buffers->drawTarget(), buffers->width, buffers->height, detail::RowOrder::TopRowFirst);
}

void ofFbo::end()
{
    end(ofRectangle(0.0f, 0.0f, getWidth(), getHeight()));
}

void ofFbo::end(const ofRectangle& changed)
{
    // An end() without a begin() that saved a view does nothing.
    if (!mBuffers || !mBuffers->previousView)
        return;
    if (mBuffers->multisample) {
        // The rectangle is rounded outward to whole pixels and clipped to the buffer: (10.5, 3.2)
        // with size 4 × 2 resolves x 10 to 15 and y 3 to 6. An empty result skips the blit, but
        // the view is still restored.
        const GLint x0 = std::max(0, static_cast<GLint>(std::floor(changed.x)));
        const GLint y0 = std::max(0, static_cast<GLint>(std::floor(changed.y)));
        const GLint x1 = std::min(mBuffers->width, static_cast<GLint>(std::ceil(changed.x + changed.width)));
        const GLint y1 =
            std::min(mBuffers->height, static_cast<GLint>(std::ceil(changed.y + changed.height)));
        if (x0 < x1 && y0 < y1) {
            glBindFramebuffer(GL_READ_FRAMEBUFFER, mBuffers->multisample->get());
            glBindFramebuffer(GL_DRAW_FRAMEBUFFER, mBuffers->resolve.get());
            glBlitFramebuffer(x0, y0, x1, y1, x0, y0, x1, y1, GL_COLOR_BUFFER_BIT, GL_NEAREST);
        }
    }
    detail::Renderer::instance().restoreView(*mBuffers->previousView);
    mBuffers->previousView.reset();
}

float ofFbo::getWidth() const
{
    return isAllocated() ? static_cast<float>(mBuffers->width) : 0.0f;
}

float ofFbo::getHeight() const
{
    return isAllocated() ? static_cast<float>(mBuffers->height) : 0.0f;
}

ofTexture& ofFbo::getTexture()
{
    // allocate move-assigns into this member instead of replacing it, which is what keeps
    // references to it valid.
    return mTexture;
}

const ofTexture& ofFbo::getTexture() const
{
    return mTexture;
}

void ofFbo::draw(float x, float y) const
{
    draw(x, y, getWidth(), getHeight());
}

void ofFbo::draw(float x, float y, float w, float h) const
{
    getTexture().draw(x, y, w, h);
}

void ofFbo::readToPixels(ofPixels& pixels) const
{
    const Buffers* const buffers = live();
    if (!buffers) {
        pixels.clear();
        return;
    }
    // Reads the resolve buffer, so multisampled drawing shows up here only after end() has
    // resolved it.
    pixels.allocate(buffers->width, buffers->height, buffers->channels);
    GLint binding = 0;
    glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &binding);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, buffers->resolve.get());
    // Alignment 1 packs rows without padding: an RGB row 5 pixels wide is 15 bytes, not 16.
    // Afterwards the alignment goes back to GL's default of 4 and the earlier read binding is
    // restored.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, buffers->width, buffers->height, buffers->channels == 3 ? GL_RGB : GL_RGBA,
                 GL_UNSIGNED_BYTE, pixels.getData());
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, static_cast<GLuint>(binding));
}
