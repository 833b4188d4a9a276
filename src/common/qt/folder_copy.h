#pragma once

#include <QString>

// Copies the tree under source into target, creating target when it is missing.
// A file that already exists in the target is kept unless overwrite is set.
// Returns true when every file was copied or kept by the overwrite rule; false when
// the source is not a folder, the target lies inside the source, or any file or
// sub-folder could not be copied (the remaining entries are still copied).
// Links to folders are not followed.
bool cpDir(const QString& source, const QString& target, bool overwrite);
