#pragma once
// Copies between images and QImage, and QImage views over an image's pixels.
// Rectangles have inclusive corners; an empty one stands for a whole image.

#include "common/image/image.h"

#include <QImage>

// Copies the rectangle of source to (dx, dy) of target, converting to the
// target's pixels; parts outside either image are skipped. Then marks the whole
// target changed. Throws std::bad_alloc for a null source.
void image_from_qimage(const QImage& source, StraightImage& target, BoundingBox<int> rect, int dx, int dy);
void image_from_qimage(const QImage& source, detail::Image<PremultipliedColorA>& target,
                       BoundingBox<int> rect, int dx, int dy);
void image_from_qimage(const QImage& source, ImageOneChannel& target, BoundingBox<int> rect, int dx, int dy);

// A new premultiplied QImage of the rectangle (the whole image for an empty
// one); null when that size is 0 or cannot be had. Parts of the rectangle
// outside the image come out transparent.
QImage image_to_qimage(const detail::Image<PremultipliedColorA>& image, BoundingBox<int> rect);
// Copies the rectangle (the target's size for an empty one) into target with
// its top-left pixel at target's (0, 0); pixels outside either image are
// skipped. Targets of format ARGB32 and RGB32 get straight colours, truncated.
// Throws std::bad_alloc for a null target and std::runtime_error with
// "Invalid image format (N)." for any format but RGB32, ARGB32 and
// ARGB32_Premultiplied.
QImage& image_to_qimage(const detail::Image<PremultipliedColorA>& image, QImage& target,
                        BoundingBox<int> rect);

// QImages over the image's own pixels, valid only while the image keeps its
// buffer and geometry. Painting through one changes the image but marks
// nothing: the painter marks what it touched. A box view steps rows by the
// image's row length; an empty box gives a null QImage. Without a format the
// views use the image's own (ARGB32_Premultiplied).
QImage qimage_view(detail::Image<PremultipliedColorA>& image);
QImage qimage_view(detail::Image<PremultipliedColorA>& image, const BoundingBox<int>& box);
QImage qimage_view(detail::Image<PremultipliedColorA>& image, int x, int y, int w, int h);
QImage qimage_view(detail::Image<PremultipliedColorA>& image, QImage::Format format);
QImage qimage_view(detail::Image<PremultipliedColorA>& image, QImage::Format format,
                   const BoundingBox<int>& box);
QImage qimage_view(detail::Image<PremultipliedColorA>& image, QImage::Format format, int x, int y, int w,
                   int h);

// Read-only views: Qt copies the pixels before the first write through them.
QImage qimage_view(const detail::Image<PremultipliedColorA>& image);
QImage qimage_view(const detail::Image<PremultipliedColorA>& image, const BoundingBox<int>& box);
QImage qimage_view(const detail::Image<PremultipliedColorA>& image, int x, int y, int w, int h);
QImage qimage_view(const detail::Image<PremultipliedColorA>& image, QImage::Format format);
QImage qimage_view(const detail::Image<PremultipliedColorA>& image, QImage::Format format,
                   const BoundingBox<int>& box);
QImage qimage_view(const detail::Image<PremultipliedColorA>& image, QImage::Format format, int x, int y,
                   int w, int h);
