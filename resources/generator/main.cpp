// Draws every picture the program compiles in and writes them as PNG files:
//   verandel_pictures <output folder> <interface font file>
// Text falls back to DejaVu Sans when the font file cannot be loaded.
#include "functional_pictures.h"
#include "icons.h"
#include "screens.h"

#include <QDir>
#include <QFileInfo>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QTextStream>

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    QTextStream err(stderr);
    const QStringList arguments = app.arguments();
    if (arguments.size() != 3) {
        err << "usage: verandel_pictures <output folder> <font file>\n";
        return 2;
    }
    const QDir output(arguments[1]);

    QString family = QStringLiteral("DejaVu Sans");
    const int fontId = QFontDatabase::addApplicationFont(arguments[2]);
    if (fontId >= 0 && !QFontDatabase::applicationFontFamilies(fontId).isEmpty())
        family = QFontDatabase::applicationFontFamilies(fontId).front();
    else
        err << "verandel_pictures: cannot load " << arguments[2] << ", using " << family << "\n";

    using namespace bw::pictures;
    std::vector<NamedPicture> pictures = draw_icons();
    std::vector<NamedPicture> screens = draw_screens(family, pictures);
    std::vector<NamedPicture> functional = draw_functional_pictures();
    pictures.insert(pictures.end(), functional.begin(), functional.end());
    pictures.insert(pictures.end(), screens.begin(), screens.end());

    for (const NamedPicture& picture : pictures) {
        const QString path = output.filePath(picture.name);
        if (!QDir().mkpath(QFileInfo(path).path()) || !picture.image.save(path, "PNG")) {
            err << "verandel_pictures: cannot write " << path << "\n";
            return 1;
        }
    }
    return 0;
}
