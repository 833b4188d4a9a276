#pragma once
// The drawing state behind the kit's free functions (colour, fill, matrix
// stack, bound texture and shader) and the one place that issues draw calls.
// The state lives for the whole process; its OpenGL resources exist only
// while the window does, and draws without them do nothing.
#include "kit/ofGLObjects.h"

#include <glm/glm.hpp>

#include <memory>
#include <vector>

namespace detail {

struct Vertex
{
    float x, y, z;
    float u, v; // normalised texture coordinates, (0, 0) at the image's top left
};

// Which of a framebuffer's row orders the projection produces: the window
// shows y down; in a frame buffer the row drawn at y = 0 is stored first, so
// that its texture has (0, 0) at the top left like an uploaded image.
enum class RowOrder
{
    TopRowLast,
    TopRowFirst
};

class Renderer
{
public:
    static Renderer& instance();

    void createGLResources();
    void destroyGLResources();

    // Current colour, 0 to 255 per channel.
    void setColor(float r, float g, float b, float a) { mColor = glm::vec4(r, g, b, a); }
    glm::vec4 color() const { return mColor; }
    void setFill(bool fill) { mFill = fill; }
    bool fill() const { return mFill; }
    void setCircleResolution(int resolution);
    int circleResolution() const { return mCircleResolution; }
    void setNormalizedTexCoords(bool normalized) { mNormalizedTexCoords = normalized; }
    bool normalizedTexCoords() const { return mNormalizedTexCoords; }
    void setBackground(const glm::vec4& color) { mBackground = color; }
    glm::vec4 background() const { return mBackground; }

    void pushMatrix();
    void popMatrix();
    void multMatrix(const glm::mat4& m);
    const glm::mat4& modelView() const { return mView.stack.back(); }

    // Where drawing goes: framebuffer, viewport, projection, matrix stack.
    struct View
    {
        GLuint framebuffer = 0;
        int width = 0;
        int height = 0;
        glm::mat4 projection{1.0f};
        std::vector<glm::mat4> stack{glm::mat4(1.0f)};
    };
    // Binds the framebuffer and starts a pixel projection with a fresh stack;
    // returns what was in force before.
    View beginView(GLuint framebuffer, int width, int height, RowOrder order);
    void restoreView(const View& view);

    void setBoundTexture(GLuint name, float width, float height);
    void clearBoundTexture();
    bool hasBoundTexture() const { return mBoundTexture != 0; }
    // Multiplies mesh texture coordinates into normalised ones: the bound
    // texture's size when coordinates are in pixels, else 1.
    glm::vec2 texCoordScale() const;

    void setUserProgram(GLuint program) { mUserProgram = program; }
    // A new program may reuse a deleted one's name: drop what was known of it.
    void forgetProgram(GLuint program);
    GLuint userProgram() const { return mUserProgram; }

    // Immediate geometry in the current state; textured when a texture is bound.
    void draw(GLenum mode, const std::vector<Vertex>& vertices, bool useTexture);
    // A vertex array set up by a mesh (attributes 0 and 1 as documented).
    void drawVertexArray(GLuint vertexArray, GLenum mode, GLsizei count, bool indexed, bool useTexture);

private:
    Renderer() = default;
    struct GLResources;
    void useProgramFor(bool textured);

    glm::vec4 mColor{255.0f};
    bool mFill = true;
    int mCircleResolution = 20;
    bool mNormalizedTexCoords = false;
    glm::vec4 mBackground{0.0f, 0.0f, 0.0f, 255.0f};
    View mView;
    GLuint mBoundTexture = 0;
    glm::vec2 mBoundTextureSize{1.0f};
    GLuint mUserProgram = 0;
    std::unique_ptr<GLResources> mGL;
};

} // namespace detail
