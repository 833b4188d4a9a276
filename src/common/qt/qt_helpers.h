#pragma once
// Small helpers for work with Qt objects.

#include <QColor>
#include <QString>
#include <string>

class QImage;
class QLayout;
class QObject;
class QTableView;

// Whether the caller runs in the thread of the application object; throws
// std::runtime_error when there is no application object.
bool is_main_thread();

// Removes a spin box's prefix and suffix from its text and trims it. The
// cursor, when given, moves left by the characters removed before it.
void strip_prefix_suffix(const QString& prefix, const QString& suffix, QString& text, int* cursor);

// Copies one file, creating the destination's folder. An existing destination
// is kept (and counts as success) unless overwrite is set.
bool copy_file(const QString& source, const QString& destination, bool overwrite);

// "61 62 63 (3)": each byte as two upper-case hex digits and a blank, then the count.
std::string hex_dump(const std::string& bytes);
// The same dump of the text's Latin-1 bytes.
QString hex_dump(const QString& text);

// Reads an image file, whatever its name says, reusing the image's storage
// when size and format match. Throws std::runtime_error with a text for the
// user, or std::bad_alloc.
void read_image_file(QImage& image, const QString& path);

// Writes a grey copy of the source, grey and alpha scaled by the factor, into
// the destination. Both hold 32-bit pixels and the destination is at least as
// large; otherwise std::runtime_error.
void image_to_grey(const QImage& source, QImage& destination, float factor);

// Takes every item out of the layout and hides its widget; widgets keep their parent.
void clear_layout(QLayout* layout);

// "Class(0x..., name = ...) <- Parent(0x...) <- ..." up to the top-level object.
QString object_parent_chain(QObject* object);

// The same direction in [-180, 180] degrees.
double wrap_angle(double degrees);

// Resizes one column so that all columns together fill the view's width.
void fit_table_column(QTableView* view, int column);

// Colours without alpha, channels given blue, green, red; the result is opaque.
QColor color_from_bgr_float(float blue, float green, float red);
QColor color_from_premultiplied_bgr_float(float blue, float green, float red);
QColor color_from_bgr(unsigned char blue, unsigned char green, unsigned char red);
QColor color_from_premultiplied_bgr(unsigned char blue, unsigned char green, unsigned char red);
