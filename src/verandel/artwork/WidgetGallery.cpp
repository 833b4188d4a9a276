#include "verandel/artwork/WidgetGallery.h"

#include "kit/ofFileUtils.h"
#include "kit/ofGraphics.h"
#include "kit/ofImage.h"
#include "verandel/UIMetrics.h"
#include "verandel/artwork/ArtworkFile.h"
#include "verandel/artwork/ArtworkSerializer.h"
#include "verandel/artwork/GalleryFolder.h"
#include "verandel/artwork/WidgetGalleryTile.h"
#include "verandel/gui/GUIManager.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <vector>

namespace {

// The scroll spring, one fixed step per frame:
//   v += ((target - scroll) * kStiffness - v * kDamping) * kStep;  scroll += v * kStep
constexpr float kStiffness = 30.0f;
constexpr float kDamping = 10.0f;
constexpr float kStep = 0.05f;
constexpr float kThumbnailScale = 0.95f;
// The spring never quite stops; within these it moves the tiles by no visible amount, in
// pixels and pixels per step.
constexpr float kRestDistance = 1e-3f;
constexpr float kRestSpeed = 1e-3f;

} // namespace

WidgetGallery::WidgetGallery(GUIManager* manager, ofTrueTypeFont* font, const std::string& folder)
    : WidgetLayer(manager), mFade(std::make_shared<AnimatedDouble>()),
      mToolbar(std::make_shared<WidgetGalleryToolbar>()), mGalleryDir(folder), mFont(font)
{
    reload();
    mFade->setRange(1.0, 0.0);
    mFade->setValue(1.0);
    mFade->setDuration(0.2);
    mFade->setOnFinished([this](double value) {
        setVisible(value > 0.0);
        setAlpha(value > 0.0 ? 1.0 : 0.0);
    });
}

void WidgetGallery::reload()
{
    if (mHandingOutEvent) {
        mReloadPending = true;
        return;
    }
    reloadNow();
}

void WidgetGallery::reloadNow()
{
    mReloadPending = false;
    mWidgets.clear();

    const ArtworkSerializer serializer;
    for (const std::string& path : list_gallery(mGalleryDir, ofToDataPath("examples"))) {
        // A save still writing is no artwork of its own.
        if (ofIsReplacementTemporary(std::filesystem::path(path).filename().string())) {
            continue;
        }
        const ArtworkFile artwork(serializer, path, ARTWORK_LOAD_THUMBNAIL);
        if (artwork.loaded) {
            addTile(path, size_caption(artwork.info.width, artwork.info.height), *artwork.thumbnail);
        }
    }
    layoutTiles();
}

void WidgetGallery::addTile(const std::string& path, const std::string& caption, const ofPixels& thumbnail)
{
    auto tile = std::make_shared<WidgetGalleryTile>(mFont, caption);
    tile->setAlpha(1.0);
    tile->setFillColor(ofColor(0, 0, 0, 255));
    tile->setParentFadeable(this);
    ofImage image;
    image.setFromPixels(thumbnail);
    tile->setImage(image);
    tile->setImageScale(kThumbnailScale);
    tile->setName("GalleryTile_" + path);

    // Each tap changes what lies under the pointer: the gallery goes, or comes back reloaded
    // when the open fails; the tiles reload after a delete or a copy. The rest of its double
    // click must not act on an artwork the user never pointed at.
    tile->setOnTap([this, path] {
        mGUIManager->swallowRestOfDoubleClick();
        hide();
        if (mOnOpenArtwork) {
            mOnOpenArtwork(path);
        }
    });
    tile->mDeleteButton->setOnTap([this, path] {
        mGUIManager->swallowRestOfDoubleClick();
        deleteArtwork(path);
    });
    tile->mDuplicateButton->setOnTap([this, path] {
        mGUIManager->swallowRestOfDoubleClick();
        if (mOnDuplicateArtwork) {
            mOnDuplicateArtwork(path);
        }
    });
    // Not through addWidget: the tile needs no layer or manager of its own.
    mWidgets.push_back(tile);
}

void WidgetGallery::deleteArtwork(const std::string& path)
{
    // One click and no question: the file goes to the trash where there is one.
    if (move_to_trash(path) && mOnArtworkDeleted) {
        mOnArtworkDeleted(path);
    }
    reload();
}

void WidgetGallery::setSize(int width, int height)
{
    mWidth = width;
    mHeight = height;
    mToolbar->setRect(
        ofRectangle(0, 0, static_cast<float>(width), static_cast<float>(mToolbar->getHeight())));
    layoutTiles();
}

void WidgetGallery::show()
{
    // Input is the gallery's from the start of its fade in; the painting it covers has ended.
    // Its scroll picks up no drag from before.
    dropDrag();
    setVisible(true);
    setHiding(false);
    mFade->setRange(0.0, 1.0);
    mGUIManager->addAnimation(mFade);
}

void WidgetGallery::hide()
{
    setHiding(true);
    mFade->setRange(1.0, 0.0);
    mGUIManager->addAnimation(mFade);
}

void WidgetGallery::layoutTiles()
{
    const float cell = kCellSize * UIMetrics::instance().mScale;
    const int columns = static_cast<int>(mWidth / cell);
    const float left = static_cast<float>(mWidth / 2) - columns * cell * 0.5f;
    const float side = kTileShare * cell;
    for (std::size_t i = 0; i < mWidgets.size(); ++i) {
        // Without a whole column every tile starts its own row at the centre.
        const int index = static_cast<int>(i);
        const int column = columns > 0 ? index % columns : 0;
        const int row = columns > 0 ? index / columns : index;
        mWidgets[i]->setRect(ofRectangle(left + column * cell, kTopGap + row * cell, side, side));
    }
    mContentBottom = mWidgets.empty() ? 0.0f : mWidgets.back()->getRect().getBottom();
    // Fewer tiles or a taller window can leave the target past the end: the spring brings the
    // tiles back. A drag is free while held and comes into range as it ends.
    if (!mDragging) {
        clampScroll();
    }
}

void WidgetGallery::clampScroll()
{
    const float toolbarHeight = mToolbar->getRect().height;
    const float lowest =
        mWidgets.empty() ? 0.0f : std::min(0.0f, mHeight - toolbarHeight - kBottomGap - mContentBottom);
    mScrollTarget = std::clamp(mScrollTarget, lowest, 0.0f);
}

bool WidgetGallery::beginDrag(float y)
{
    mDragging = true;
    mDragMoved = false;
    mDragStartY = y;
    mDragStartTarget = mScrollTarget;
    return true;
}

bool WidgetGallery::dragTo(float y)
{
    if (mDragging) {
        mDragMoved = true;
        mScrollTarget = mDragStartTarget + (y - mDragStartY);
    }
    return mDragging;
}

bool WidgetGallery::endDrag(float y)
{
    if (!mDragging) {
        return false;
    }
    mScrollTarget = mDragStartTarget + (y - mDragStartY);
    dropDrag();
    return mDragMoved;
}

void WidgetGallery::dropDrag()
{
    if (mDragging) {
        clampScroll();
        mDragging = false;
    }
}

bool WidgetGallery::scrollBy(float scrollY)
{
    mScrollTarget += kWheelStep * scrollY;
    clampScroll();
    return true;
}

// Every press is taken, so nothing under the gallery paints. A release is taken when the
// drag moved; one that is not reaches the tiles, which turn it into a tap by their own
// distance rule.
bool WidgetGallery::onMouse(MouseEvent& e)
{
    if (!takesInput()) {
        // The release of a drag may go to a screen that hid the gallery: without this, every
        // later move would drag the tiles.
        dropDrag();
        return false;
    }
    mToolbar->onMouse(e);
    switch (e.type) {
    case MouseEvent::PRESS:
        e.consumed = beginDrag(e.y) || e.consumed;
        break;
    case MouseEvent::MOVE:
        e.consumed = dragTo(e.y) || e.consumed;
        break;
    case MouseEvent::RELEASE:
        e.consumed = endDrag(e.y) || e.consumed;
        break;
    case MouseEvent::SCROLL:
        e.consumed = scrollBy(e.scrollY) || e.consumed;
        break;
    default:
        break;
    }

    MouseEvent content = e;
    content.y -= mScroll + mToolbar->getRect().height;
    mHandingOutEvent = true;
    WidgetLayer::onMouse(content);
    mHandingOutEvent = false;
    if (content.consumed) {
        e.consumed = true;
    }
    if (mReloadPending) {
        reloadNow();
    }
    return e.consumed;
}

void WidgetGallery::update()
{
    if (!isVisible()) {
        return;
    }
    WidgetLayer::update();
    setAlpha(mFade->getValue());
    mScrollVelocity += ((mScrollTarget - mScroll) * kStiffness - mScrollVelocity * kDamping) * kStep;
    mScroll += mScrollVelocity * kStep;
    mToolbar->update();
}

bool WidgetGallery::isAnimating() const
{
    if (!isVisible()) {
        return false;
    }
    const bool springRests =
        std::abs(mScrollTarget - mScroll) < kRestDistance && std::abs(mScrollVelocity) < kRestSpeed;
    return !springRests || WidgetLayer::isAnimating();
}

void WidgetGallery::draw()
{
    if (mFade->getValue() <= 0.0) {
        return;
    }
    ofFill();
    ofSetColor(30, 30, 30, 255);
    ofDrawRectangle(0, 0, static_cast<float>(mWidth), static_cast<float>(mHeight));
    ofPushMatrix();
    ofTranslate(0, mScroll + mToolbar->getRect().height);
    for (const std::shared_ptr<Widget>& tile : mWidgets) {
        tile->draw();
    }
    ofPopMatrix();
    mToolbar->draw();
}
