#pragma once
// Text helpers: paths shortened to fit a widget, names of Qt's event types,
// XML entities, whole text files and file digests.

#include <QByteArray>
#include <QCryptographicHash>
#include <QString>
#include <string>

class QWidget;

// The path with parts from its middle replaced by "..." until it fits the
// widget's width in the widget's font (a path of fewer than three parts is
// kept whole).
QString elide_path(const QWidget* widget, const QString& path);

// "QEvent::MouseButtonPress" for 2; "" for a type Qt does not name. Safe to
// call from any thread; the reference stays valid.
const std::string& event_type_name(int type);

// Replaces &, ", ', < and > by their XML entities; xml_decode_entities undoes it.
QString xml_encode_entities(QString text);
QString xml_decode_entities(QString text);

// The whole file read in the locale's encoding; "" when it cannot be opened.
QString read_text_file(const QString& path);
// Replaces the file's contents; false when it cannot be opened or written.
bool write_text_file(const QString& text, const QString& path);

// The digest of the file's bytes; a file that cannot be read gives the digest of no data.
QByteArray file_hash(const QString& path, QCryptographicHash::Algorithm algorithm);
// The same digest as lower-case hexadecimal text.
QString file_hash_hex(const QString& path, QCryptographicHash::Algorithm algorithm);
