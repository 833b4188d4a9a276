/*
 * Thin wrappers that return Qt's writable standard folders and the executable's folder, with each
 * get_ function forwarding to a writable_ one or straight to Qt; writable_documents_location has
 * no get_ counterpart.
 */
#include "common/qt/folders.h"

#include <QCoreApplication>
#include <QStandardPaths>

QString writable_pictures_location()
{
    // QStandardPaths gives an empty string when a location cannot be determined, and that empty
    // string is passed on unchanged.
    return QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
}

QString writable_home_location()
{
    return QStandardPaths::writableLocation(QStandardPaths::HomeLocation);
}

QString writable_temp_location()
{
    return QStandardPaths::writableLocation(QStandardPaths::TempLocation);
}

QString writable_documents_location()
{
    return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
}

QString application_dir_path()
{
    return QCoreApplication::applicationDirPath();
}

QString get_data_path()
{
    // AppDataLocation is what DataLocation always meant: <data home>/<organisation>/<application>.
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
}

QString get_pictures_path()
{
    return writable_pictures_location();
}

QString get_home_path()
{
    return writable_home_location();
}

QString get_temp_path()
{
    return writable_temp_location();
}

QString get_application_dir_path()
{
    return application_dir_path();
}
