#pragma once

#include "kit/of3dPrimitive.h"
#include "kit/ofImage.h"
#include "verandel/gui/Widget.h"

#include <string>

// A widget that draws a picture fitted into its rectangle over the base drawing,
// turned about the rectangle's centre. The picture comes from a path (a
// compiled-in resource or a file), fetched from the texture cache at one and a
// half times the drawn size at every layout, or from an image handed over, whose
// texture is made once at the drawn size of that moment and then only stretched.
class ImageButton : public Widget
{
public:
    ImageButton();

    void draw() override;
    void setRect(const ofRectangle& rect) override;
    void setX(int x) override;
    void setY(int y) override;
    virtual void setRotation(double degrees);

    // An empty path hides the picture and changes nothing else.
    void setImagePath(const std::string& path);
    std::string getImagePath() const { return mImagePath; }
    void setImage(const ofImage& image);
    void clearImage();
    void setImageColor(const ofColor& color) { mImageColor = color; }
    // The share of the rectangle the fitted picture takes; negative: natural size.
    void setImageScale(double scale);
    double getRotation() const { return mRotation; }
    int getDrawWidth() const { return mDrawWidth; }
    int getDrawHeight() const { return mDrawHeight; }
    const ofTexture& getTexture() const { return mTexture; }

    // Shrinks the rectangle in place to the picture's aspect ratio, centred; the
    // hit rectangle and icon keep the values of the last setRect.
    void fitRectToImage();
    // Places and sizes the picture for the rectangle.
    void updateLayout();

protected:
    bool hasPicture() const { return !mImagePath.empty() || mImage.isAllocated(); }

    std::string mImagePath;
    ofTexture mTexture;
    ofImage mImage;
    ofColor mImageColor{255, 255, 255, 255};
    // A unit square centred on its origin, textured over its whole face.
    of3dPrimitive mQuad;
    double mImageScale = 1.0;
    double mRotation = 0.0;
    float mNaturalWidth = 0.0f;
    float mNaturalHeight = 0.0f;
    int mDrawWidth = 0;
    int mDrawHeight = 0;
};
