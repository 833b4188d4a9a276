#pragma once

#include "verandel/artwork/WidgetGalleryToolbar.h"
#include "verandel/gui/AnimatedDouble.h"
#include "verandel/gui/WidgetLayer.h"

#include <functional>
#include <memory>
#include <string>

class ofPixels;
class ofTrueTypeFont;

// The full-window browser of the artworks in the gallery folder: one tile per artwork,
// newest first, under a toolbar, scrolled by drag, spring and wheel. A tap on a tile
// fades the gallery out and reports the file; each tile can delete or duplicate its
// file. The gallery's visibility is the program's gallery mode.
class WidgetGallery : public WidgetLayer
{
public:
    // Side of a grid cell at scale 1; tiles fill this share of it.
    static constexpr float kCellSize = 300.0f;
    static constexpr float kTileShare = 0.96f;
    // Plain pixels above the first row and below the last one when scrolled to the end.
    static constexpr float kTopGap = 10.0f;
    static constexpr float kBottomGap = 20.0f;
    // Content pixels per wheel step.
    static constexpr float kWheelStep = 50.0f;

    WidgetGallery(GUIManager* manager, ofTrueTypeFont* font, const std::string& folder);
    WidgetGallery(const WidgetGallery&) = delete;
    WidgetGallery& operator=(const WidgetGallery&) = delete;
    ~WidgetGallery() override = default;

    void draw() override;
    void update() override;
    // The tiles, or the scroll spring until it rests on its target.
    bool isAnimating() const override;
    bool onMouse(MouseEvent& e) override;

    // Rebuilds the tiles from the folder; an empty folder first gets the example artworks.
    // Asked for while a pointer event is being handed to the tiles (a tile's own button),
    // it waits until that event has been through them all.
    void reload();
    void setSize(int width, int height);
    void show();
    void hide();

    void setOnOpenArtwork(std::function<void(std::string)> callback) { mOnOpenArtwork = std::move(callback); }
    void setOnDuplicateArtwork(std::function<void(std::string)> callback)
    {
        mOnDuplicateArtwork = std::move(callback);
    }
    // Told after a tile's delete button took a file away, so an open artwork of that
    // file is not written back.
    void setOnArtworkDeleted(std::function<void(std::string)> callback)
    {
        mOnArtworkDeleted = std::move(callback);
    }

    void layoutTiles();
    void clampScroll();
    bool beginDrag(float y);
    bool dragTo(float y);
    bool endDrag(float y);
    bool scrollBy(float scrollY);

    const std::shared_ptr<WidgetGalleryToolbar>& getToolbar() const { return mToolbar; }
    float getScroll() const { return mScroll; }
    float getScrollTarget() const { return mScrollTarget; }
    float getContentBottom() const { return mContentBottom; }
    int getWidth() const { return mWidth; }
    int getHeight() const { return mHeight; }

private:
    void reloadNow();
    void addTile(const std::string& path, const std::string& caption, const ofPixels& thumbnail);
    void deleteArtwork(const std::string& path);
    // Ends a drag where its target stands, brought into range; also one whose release the
    // gallery will not see.
    void dropDrag();

    std::shared_ptr<AnimatedDouble> mFade;
    std::shared_ptr<WidgetGalleryToolbar> mToolbar;
    int mWidth = 0;
    int mHeight = 0;
    float mContentBottom = 0.0f;
    std::string mGalleryDir;
    std::function<void(std::string)> mOnOpenArtwork;
    std::function<void(std::string)> mOnDuplicateArtwork;
    std::function<void(std::string)> mOnArtworkDeleted;
    ofTrueTypeFont* mFont;
    bool mDragging = false;
    bool mDragMoved = false;
    float mScroll = 0.0f;
    float mDragStartY = 0.0f;
    float mScrollTarget = 0.0f;
    float mDragStartTarget = 0.0f;
    float mScrollVelocity = 0.0f;
    // The tiles are being walked by an event; a reload then waits for the walk's end.
    bool mHandingOutEvent = false;
    bool mReloadPending = false;
};
