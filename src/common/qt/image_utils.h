#pragma once
// Helpers for Qt images and widgets: alpha tests and masks, a text pixmap,
// the colour on screen, and the disabled and selected looks of button icons.

#include <QColor>
#include <QPixmap>
#include <QString>

class QAbstractButton;
class QImage;
class QObject;
class QPoint;

// Whether every pixel has the same alpha; true for an image without pixels.
bool has_uniform_alpha(const QImage& image);

// A one-channel mask of the source: its brightness when the alpha is uniform,
// otherwise its inverted alpha (255 where transparent).
void image_to_mask(const QImage& source, QImage& mask);

// Inverts the first width bytes of each row: every pixel of a one-byte image.
void invert_image_bytes(QImage& image);

// Whether the ancestor is the object's parent, grand-parent and so on; an
// object is not its own descendant.
bool is_descendant_of(const QObject* object, const QObject* ancestor);

// A transparent pixmap with the text drawn in the colour, aligned by the Qt
// alignment and text flags.
QPixmap text_pixmap(int width, int height, int flags, const QString& text, const QColor& color);

// The opaque colour of the screen pixel at a global position; an invalid
// colour when the screen cannot be read.
QColor screen_color_at(const QPoint& position);

// Adds the active, disabled (grey at 0.75) and selected (grey at 0.5) looks
// to the button's icon, made from its largest normal picture.
void add_icon_state_pixmaps(QAbstractButton* button);
