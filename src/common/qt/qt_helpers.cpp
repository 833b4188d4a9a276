#include "common/qt/qt_helpers.h"

#include <QCoreApplication>
#include <QThread>
#include <algorithm>
#include <stdexcept>

bool is_main_thread()
{
    const QCoreApplication* application = QCoreApplication::instance();
    if (!application)
        throw std::runtime_error("is_main_thread(): there is no application object");
    return QThread::currentThread() == application->thread();
}

namespace {

// Takes [from, from + count) out of the text and moves the cursor left by
// the removed characters that stood before it.
void remove_span(QString& text, int from, int count, int* cursor)
{
    if (cursor)
        *cursor -= std::clamp(*cursor - from, 0, count);
    text.remove(from, count);
}

} // namespace

void strip_prefix_suffix(const QString& prefix, const QString& suffix, QString& text, int* cursor)
{
    if (!prefix.isEmpty() && text.startsWith(prefix)) {
        remove_span(text, 0, prefix.size(), cursor);
        if (!suffix.isEmpty() && text.endsWith(suffix))
            remove_span(text, text.size() - suffix.size(), suffix.size(), cursor);
    } else if (!suffix.isEmpty() && text.endsWith(suffix)) {
        remove_span(text, text.size() - suffix.size(), suffix.size(), cursor);
    }

    int leading = 0;
    while (leading < text.size() && text.at(leading).isSpace())
        ++leading;
    remove_span(text, 0, leading, cursor);
    int trailing = 0;
    while (trailing < text.size() && text.at(text.size() - 1 - trailing).isSpace())
        ++trailing;
    remove_span(text, text.size() - trailing, trailing, cursor);
}
