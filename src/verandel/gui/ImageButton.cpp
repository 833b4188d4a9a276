/*
 * ImageButton draws its picture on a unit quad that is moved to the rectangle's centre, scaled to
 * the drawn size in pixels and rolled by the rotation. A picture set by path takes its natural
 * size from the texture cache, and its texture is fetched again at every layout. An ofImage keeps
 * its own texture, made once. Every setter that changes the rectangle, scale or picture runs
 * updateLayout, which sets the drawn size and the quad's transform. draw binds whatever texture
 * that left and draws the quad.
 */
#include "verandel/gui/ImageButton.h"

#include "kit/ofGraphics.h"
#include "verandel/gui/GUITextureCache.h"

ImageButton::ImageButton()
{
    // Corners at ±0.5 with texture coordinates 0..1, so scaling by the drawn width and height
    // gives pixels and the roll turns it about the centre.
    ofMesh& mesh = mQuad.getMesh();
    mesh.addVertex(ofVec3f(-0.5f, -0.5f, 0.0f));
    mesh.addVertex(ofVec3f(0.5f, -0.5f, 0.0f));
    mesh.addVertex(ofVec3f(0.5f, 0.5f, 0.0f));
    mesh.addVertex(ofVec3f(-0.5f, 0.5f, 0.0f));
    mesh.addTexCoord(ofVec2f(0.0f, 0.0f));
    mesh.addTexCoord(ofVec2f(1.0f, 0.0f));
    mesh.addTexCoord(ofVec2f(1.0f, 1.0f));
    mesh.addTexCoord(ofVec2f(0.0f, 1.0f));
    mesh.addTriangle(0, 1, 2);
    mesh.addTriangle(2, 3, 0);
}

void ImageButton::setImagePath(const std::string& path)
{
    mImagePath = path;
    if (path.empty())
        return;
    const ImageSize size = getCachedImageSize(path);
    mNaturalWidth = static_cast<float>(size.width);
    mNaturalHeight = static_cast<float>(size.height);
    updateLayout();
}

void ImageButton::setImage(const ofImage& image)
{
    // Cleared first so that updateLayout does not fetch a cached texture over the one taken from
    // this image.
    mImagePath.clear();
    mNaturalWidth = image.getWidth();
    mNaturalHeight = image.getHeight();
    updateLayout();
    mImage = image;
    // A button without a rectangle yet keeps the picture at its full size.
    if (mDrawWidth > 0 && mDrawHeight > 0)
        mImage.resize(mDrawWidth, mDrawHeight);
    mTexture = mImage.getTexture();
}

void ImageButton::clearImage()
{
    mImagePath.clear();
    mImage.clear();
    updateLayout();
}

void ImageButton::setImageScale(double scale)
{
    mImageScale = scale;
    updateLayout();
}

void ImageButton::setRotation(double degrees)
{
    mRotation = degrees;
    // resetTransform also clears position and scale, so both are saved and put back around the new
    // roll.
    const ofVec3f position = mQuad.getPosition();
    const ofVec3f scale = mQuad.getScale();
    mQuad.resetTransform();
    mQuad.setPosition(position);
    mQuad.roll(static_cast<float>(mRotation));
    mQuad.setScale(scale);
}

void ImageButton::setRect(const ofRectangle& rect)
{
    Widget::setRect(rect);
    updateLayout();
}

void ImageButton::setX(int x)
{
    Widget::setX(x);
    updateLayout();
}

void ImageButton::setY(int y)
{
    Widget::setY(y);
    updateLayout();
}

void ImageButton::updateLayout()
{
    mQuad.resetTransform();
    mQuad.roll(static_cast<float>(mRotation));
    // A scale of exactly 0 matches none of the branches below, so the previous drawn size is kept.
    int width = mDrawWidth;
    int height = mDrawHeight;
    if (mNaturalWidth <= 0.0f || mNaturalHeight <= 0.0f) {
        // No picture (or one that did not load): nothing to place.
        width = 0;
        height = 0;
    } else if (mImageScale > 0.0) {
        const double aspect = mNaturalWidth / mNaturalHeight;
        // Fitted by the limiting side: with a rect of 200 x 100, a square picture and scale 0.8,
        // 200/100 = 2 > 1, so height = 80 and width = 80.
        if (mRect.width / mRect.height > aspect) {
            height = static_cast<int>(mImageScale * mRect.height);
            width = static_cast<int>(aspect * height);
        } else {
            width = static_cast<int>(mImageScale * mRect.width);
            height = static_cast<int>(width / aspect);
        }
    } else if (mImageScale < 0.0) {
        width = static_cast<int>(mNaturalWidth);
        height = static_cast<int>(mNaturalHeight);
    }
    if (mImageScale != 0.0) {
        mQuad.setPosition(mRect.getCenter());
        mQuad.setScale(static_cast<float>(width), static_cast<float>(height), 1.0f);
    }
    mDrawWidth = width;
    mDrawHeight = height;
    if (!mImagePath.empty() && width > 0 && height > 0) {
        // Asked at 1.5 times the drawn size: a picture drawn at 80 x 80 asks for 120 x 120, which
        // is also its size key.
        const int textureWidth = static_cast<int>(1.5 * width);
        const int textureHeight = static_cast<int>(1.5 * height);
        if (textureWidth > 0 && textureHeight > 0)
            mTexture = getCachedTexture(mImagePath, static_cast<float>(textureWidth),
                                        static_cast<float>(textureHeight));
    }
}

void ImageButton::fitRectToImage()
{
    if (mImagePath.empty() || mRect.width <= 0.0f || mRect.height <= 0.0f)
        return;
    const ImageSize size = getCachedImageSize(mImagePath);
    if (size.width <= 0 || size.height <= 0)
        return;
    const float aspect = static_cast<float>(size.width) / static_cast<float>(size.height);
    const float rectAspect = mRect.width / mRect.height;
    // A wider picture keeps the width. A 400 x 200 picture in a 100 x 100 rect gives height 50,
    // with y moved down by 25 to stay centred.
    if (aspect > rectAspect) {
        const int height = static_cast<int>(mRect.width / aspect);
        mRect.y += static_cast<int>((mRect.height - height) * 0.5f);
        mRect.height = static_cast<float>(height);
    } else if (aspect < rectAspect) {
        const int width = static_cast<int>(mRect.height * aspect);
        mRect.x += static_cast<int>((mRect.width - width) * 0.5f);
        mRect.width = static_cast<float>(width);
    }
    updateLayout();
}

void ImageButton::draw()
{
    Widget::draw();
    const double alpha = getGlobalAlpha();
    // The colour is set even when nothing is drawn after it.
    ofSetColor(mImageColor, scaled_alpha(mImageColor, alpha));
    if (mImageColor.a * alpha <= 0.0 || !hasPicture() || mDrawWidth <= 0 || mDrawHeight <= 0 ||
        !mTexture.isAllocated())
        return;
    // Needed because the quad's texture coordinates run 0..1 rather than in texels.
    ofEnableNormalizedTexCoords();
    mTexture.bind(0);
    mQuad.draw();
    mTexture.unbind(0);
    ofDisableNormalizedTexCoords();
}
