#pragma once
// The standard per-user folders and the folder of the executable. Each path comes
// as Qt gives it, without a trailing separator; none of these creates its folder.

#include <QString>

QString writable_pictures_location();
QString writable_home_location();
QString writable_temp_location();
QString writable_documents_location();
QString application_dir_path();

// Depends on the organisation and application names registered with Qt.
QString get_data_path();
QString get_pictures_path();
QString get_home_path();
QString get_temp_path();
// Needs the Qt application object.
QString get_application_dir_path();
