#pragma once
// Numbered names that no existing name uses: "flower" next to "flower" and
// "flower_2" becomes "flower_3" with the pattern " *_\d+ *$" and the format "%1_%2".

#include <QString>
#include <QStringList>

// pattern finds the number suffix at the end of a name; format builds a candidate
// from the base name (%1) and a number (%2); a format without a place for the
// number throws std::invalid_argument. Entries equal to ignored are not in use.
QString make_unique_name(const QString& name, const QStringList& existing, const QString& pattern,
                         const QString& format, int firstNumber, Qt::CaseSensitivity cs,
                         const QString& ignored = QString());

// The same over the complete base names of files, without regard to case, with
// suffix appended to the result. The file at ignoredPath counts as not in use.
QString make_unique_file_name(const QString& name, const QStringList& paths, const QString& pattern,
                              const QString& format, int firstNumber, const QString& suffix,
                              const QString& ignoredPath = QString());
