// The application object's canvas allocation in a real OpenGL context.
#include "test_paint_gl.h"

#include "kit/ofGLHeaders.h"
#include "verandel/ofApp.h"

#include <climits>

namespace {

using AppCanvasTest = painttest::GlTest;

TEST_F(AppCanvasTest, UnusableSizesTakeTheFallbackInsteadOfFailing)
{
    GLint maxTexture = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxTexture);
    struct Case
    {
        bw::Size size;
        bool exact;
        bool allocated;
    };
    const Case cases[] = {
        {{200, 100}, false, true},
        {{10, 10}, true, true},
        {{0, 0}, false, false},
        {{0, 100}, false, false},
        {{100, -3}, true, false},
        {{-1, -1}, false, false},
        {{maxTexture + 1, 100}, false, false},
        {{100, maxTexture + 1}, true, false},
        {{INT_MAX, INT_MAX}, false, false},
    };
    ofApp app;
    for (const Case& c : cases) {
        bool allocated = false;
        EXPECT_NO_THROW(allocated = app.allocateCanvas(c.size, c.exact))
            << c.size.width << " x " << c.size.height;
        EXPECT_EQ(allocated, c.allocated) << c.size.width << " x " << c.size.height;
    }
}

} // namespace
