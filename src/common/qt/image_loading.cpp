/*
 * Loads kit images from Qt resources or from files, and supplies an error-check hook that does
 * nothing.
 */
#include "common/qt/image_loading.h"

#include <QByteArray>
#include <QFile>
#include <QString>

void load_image(const std::string& path, ofImage& image)
{
    // An empty path also goes to the kit's loader, so front() is never called on it.
    if (path.empty() || path.front() != ':') {
        image.load(path);
        return;
    }
    QFile resource(QString::fromStdString(path));
    if (!resource.open(QIODevice::ReadOnly))
        return;
    const QByteArray bytes = resource.readAll();
    image.load(ofBuffer(bytes.constData(), static_cast<std::size_t>(bytes.size())));
}

void check_gl_error(const char* /*file*/, int /*line*/) {}
