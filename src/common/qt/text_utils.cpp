/*
 * Text helpers for widgets, event debugging, XML entities and files. elide_path shortens a path to
 * fit a widget's width by putting "..." in place of middle parts. event_type_name serves names
 * from a map that is built on first call and guarded by a mutex. Both entity functions share one
 * table whose order matters for decoding. The file helpers signal failure by an empty or false
 * result rather than by throwing.
 */
#include "common/qt/text_utils.h"

#include <QEvent>
#include <QFile>
#include <QFontMetrics>
#include <QStringList>
#include <QTextStream>
#include <QWidget>
#include <map>
#include <mutex>
#include <utility>

QString elide_path(const QWidget* widget, const QString& path)
{
    // The width is measured in the widget's own font against its current width, so the result
    // depends on the widget's size and font at the time of the call.
    const QFontMetrics metrics(widget->font());
    const auto fits = [&](const QString& text) { return metrics.horizontalAdvance(text) <= widget->width(); };
    if (fits(path))
        return path;

    const QString ellipsis = QStringLiteral("...");
    // Splits on '/' only. A path with backslashes stays a single part, and since the loop needs at
    // least three parts, it is returned whole however wide it is.
    QStringList parts = path.split(QLatin1Char('/'));
    QString current = path;
    // For "/home/user/docs/file.txt" (five parts, the first one empty), pass one gives
    // "/home/.../docs/file.txt", pass two gives "/.../file.txt" and pass three gives just "...".
    // The loop stops at the first result that fits, and it also stops once fewer than three parts
    // remain, even if the text is still too wide.
    while (!fits(current) && parts.size() >= 3) {
        // Each pass after the first takes one more part out of the middle.
        if (parts.contains(ellipsis)) {
            parts.removeAll(ellipsis);
            if (!parts.isEmpty())
                parts.removeAt(parts.size() / 2);
        }
        if (parts.isEmpty())
            parts << ellipsis;
        else
            parts[parts.size() / 2] = ellipsis;
        current = parts.join(QLatin1Char('/'));
    }
    return current;
}

namespace {

using EventNames = std::map<int, std::string>;

// Qt 5.15 no longer declares the first five, and declares the keypad
// navigation pair only in builds for keypad devices, so these are kept by number.
constexpr int ChildInserted = 70;
constexpr int AccessibilityPrepare = 86;
constexpr int AccessibilityHelp = 119;
constexpr int AccessibilityDescription = 130;
constexpr int MenubarUpdated = 153;
constexpr int EnterEditFocus = 150;
constexpr int LeaveEditFocus = 151;

// Builds one map entry from a QEvent enumerator and its qualified name as a string literal made by
// the # operator, for example {QEvent::Timer, "QEvent::Timer"}.
#define VERANDEL_EVENT(name)                                                                                 \
    {                                                                                                        \
        QEvent::name, "QEvent::" #name                                                                       \
    }
// The same for the numbered constants above. They live in this namespace rather than in QEvent,
// but their text still reads "QEvent::" followed by the name.
#define VERANDEL_EVENT_BY_NUMBER(name)                                                                       \
    {                                                                                                        \
        name, "QEvent::" #name                                                                               \
    }

EventNames known_event_names()
{
    // The std::map initializer-list constructor keeps the first entry for a repeated number, so if
    // two names shared a value the later one would be dropped.
    return EventNames{
        VERANDEL_EVENT(None),
        VERANDEL_EVENT(Timer),
        VERANDEL_EVENT(MouseButtonPress),
        VERANDEL_EVENT(MouseButtonRelease),
        VERANDEL_EVENT(MouseButtonDblClick),
        VERANDEL_EVENT(MouseMove),
        VERANDEL_EVENT(KeyPress),
        VERANDEL_EVENT(KeyRelease),
        VERANDEL_EVENT(FocusIn),
        VERANDEL_EVENT(FocusOut),
        VERANDEL_EVENT(Enter),
        VERANDEL_EVENT(Leave),
        VERANDEL_EVENT(Paint),
        VERANDEL_EVENT(Move),
        VERANDEL_EVENT(Resize),
        VERANDEL_EVENT(Show),
        VERANDEL_EVENT(Hide),
        VERANDEL_EVENT(Close),
        VERANDEL_EVENT(ParentChange),
        VERANDEL_EVENT(WindowActivate),
        VERANDEL_EVENT(WindowDeactivate),
        VERANDEL_EVENT(ShowToParent),
        VERANDEL_EVENT(HideToParent),
        VERANDEL_EVENT(Wheel),
        VERANDEL_EVENT(WindowTitleChange),
        VERANDEL_EVENT(WindowIconChange),
        VERANDEL_EVENT(ApplicationWindowIconChange),
        VERANDEL_EVENT(ApplicationFontChange),
        VERANDEL_EVENT(ApplicationLayoutDirectionChange),
        VERANDEL_EVENT(ApplicationPaletteChange),
        VERANDEL_EVENT(PaletteChange),
        VERANDEL_EVENT(Clipboard),
        VERANDEL_EVENT(MetaCall),
        VERANDEL_EVENT(SockAct),
        VERANDEL_EVENT(ShortcutOverride),
        VERANDEL_EVENT(DeferredDelete),
        VERANDEL_EVENT(DragEnter),
        VERANDEL_EVENT(DragMove),
        VERANDEL_EVENT(DragLeave),
        VERANDEL_EVENT(Drop),
        VERANDEL_EVENT(ChildAdded),
        VERANDEL_EVENT(ChildPolished),
        VERANDEL_EVENT_BY_NUMBER(ChildInserted),
        VERANDEL_EVENT(ChildRemoved),
        VERANDEL_EVENT(PolishRequest),
        VERANDEL_EVENT(Polish),
        VERANDEL_EVENT(LayoutRequest),
        VERANDEL_EVENT(UpdateRequest),
        VERANDEL_EVENT(UpdateLater),
        VERANDEL_EVENT(ContextMenu),
        VERANDEL_EVENT(InputMethod),
        VERANDEL_EVENT_BY_NUMBER(AccessibilityPrepare),
        VERANDEL_EVENT(TabletMove),
        VERANDEL_EVENT(LocaleChange),
        VERANDEL_EVENT(LanguageChange),
        VERANDEL_EVENT(LayoutDirectionChange),
        VERANDEL_EVENT(TabletPress),
        VERANDEL_EVENT(TabletRelease),
        VERANDEL_EVENT(OkRequest),
        VERANDEL_EVENT(IconDrag),
        VERANDEL_EVENT(FontChange),
        VERANDEL_EVENT(EnabledChange),
        VERANDEL_EVENT(ActivationChange),
        VERANDEL_EVENT(StyleChange),
        VERANDEL_EVENT(IconTextChange),
        VERANDEL_EVENT(ModifiedChange),
        VERANDEL_EVENT(WindowBlocked),
        VERANDEL_EVENT(WindowUnblocked),
        VERANDEL_EVENT(WindowStateChange),
        VERANDEL_EVENT(MouseTrackingChange),
        VERANDEL_EVENT(ToolTip),
        VERANDEL_EVENT(WhatsThis),
        VERANDEL_EVENT(StatusTip),
        VERANDEL_EVENT(ActionChanged),
        VERANDEL_EVENT(ActionAdded),
        VERANDEL_EVENT(ActionRemoved),
        VERANDEL_EVENT(FileOpen),
        VERANDEL_EVENT(Shortcut),
        VERANDEL_EVENT(WhatsThisClicked),
        VERANDEL_EVENT_BY_NUMBER(AccessibilityHelp),
        VERANDEL_EVENT(ToolBarChange),
        VERANDEL_EVENT(ApplicationActivate),
        VERANDEL_EVENT(ApplicationDeactivate),
        VERANDEL_EVENT(QueryWhatsThis),
        VERANDEL_EVENT(EnterWhatsThisMode),
        VERANDEL_EVENT(LeaveWhatsThisMode),
        VERANDEL_EVENT(ZOrderChange),
        VERANDEL_EVENT(HoverEnter),
        VERANDEL_EVENT(HoverLeave),
        VERANDEL_EVENT(HoverMove),
        VERANDEL_EVENT_BY_NUMBER(AccessibilityDescription),
        VERANDEL_EVENT(ParentAboutToChange),
        VERANDEL_EVENT(WinEventAct),
        VERANDEL_EVENT_BY_NUMBER(EnterEditFocus),
        VERANDEL_EVENT_BY_NUMBER(LeaveEditFocus),
        VERANDEL_EVENT_BY_NUMBER(MenubarUpdated),
        VERANDEL_EVENT(GraphicsSceneMouseMove),
        VERANDEL_EVENT(GraphicsSceneMousePress),
        VERANDEL_EVENT(GraphicsSceneMouseRelease),
        VERANDEL_EVENT(GraphicsSceneMouseDoubleClick),
        VERANDEL_EVENT(GraphicsSceneContextMenu),
        VERANDEL_EVENT(GraphicsSceneHoverEnter),
        VERANDEL_EVENT(GraphicsSceneHoverMove),
        VERANDEL_EVENT(GraphicsSceneHoverLeave),
        VERANDEL_EVENT(GraphicsSceneHelp),
        VERANDEL_EVENT(GraphicsSceneDragEnter),
        VERANDEL_EVENT(GraphicsSceneDragMove),
        VERANDEL_EVENT(GraphicsSceneDragLeave),
        VERANDEL_EVENT(GraphicsSceneDrop),
        VERANDEL_EVENT(GraphicsSceneWheel),
        VERANDEL_EVENT(KeyboardLayoutChange),
        VERANDEL_EVENT(DynamicPropertyChange),
        VERANDEL_EVENT(TabletEnterProximity),
        VERANDEL_EVENT(TabletLeaveProximity),
        VERANDEL_EVENT(NonClientAreaMouseMove),
        VERANDEL_EVENT(NonClientAreaMouseButtonPress),
        VERANDEL_EVENT(NonClientAreaMouseButtonRelease),
        VERANDEL_EVENT(NonClientAreaMouseButtonDblClick),
        VERANDEL_EVENT(MacSizeChange),
        VERANDEL_EVENT(ContentsRectChange),
        VERANDEL_EVENT(GraphicsSceneResize),
        VERANDEL_EVENT(GraphicsSceneMove),
        VERANDEL_EVENT(CursorChange),
        VERANDEL_EVENT(ToolTipChange),
        VERANDEL_EVENT(GrabMouse),
        VERANDEL_EVENT(UngrabMouse),
        VERANDEL_EVENT(GrabKeyboard),
        VERANDEL_EVENT(UngrabKeyboard),
        VERANDEL_EVENT(StateMachineSignal),
        VERANDEL_EVENT(StateMachineWrapped),
        VERANDEL_EVENT(TouchBegin),
        VERANDEL_EVENT(TouchUpdate),
        VERANDEL_EVENT(TouchEnd),
        VERANDEL_EVENT(RequestSoftwareInputPanel),
        VERANDEL_EVENT(CloseSoftwareInputPanel),
        VERANDEL_EVENT(Gesture),
        VERANDEL_EVENT(GestureOverride),
        VERANDEL_EVENT(WinIdChange),
    };
}

#undef VERANDEL_EVENT
#undef VERANDEL_EVENT_BY_NUMBER

} // namespace

const std::string& event_type_name(int type)
{
    // Both statics are initialised once, and that initialisation is thread-safe. After it, the
    // mutex guards operator[], which can insert.
    static std::mutex mutex;
    static EventNames names = known_event_names();
    // Unknown types are added with an empty name, so every returned reference
    // points into the map, whose nodes never move.
    const std::lock_guard<std::mutex> lock(mutex);
    // The reference stays valid after the lock is released because entries are never erased. The
    // map grows by one entry for each distinct unknown number asked for.
    return names[type];
}

namespace {

// In decoding order: "&amp;" comes last so that "&amp;lt;" becomes "&lt;".
const std::pair<QLatin1String, QLatin1String> xml_entities[] = {
    {QLatin1String("\""), QLatin1String("&quot;")}, {QLatin1String("'"), QLatin1String("&apos;")},
    {QLatin1String("<"), QLatin1String("&lt;")},    {QLatin1String(">"), QLatin1String("&gt;")},
    {QLatin1String("&"), QLatin1String("&amp;")},
};

} // namespace

QString xml_encode_entities(QString text)
{
    // "&" first, so the ampersands of the other entities stay single.
    text.replace(QLatin1String("&"), QLatin1String("&amp;"));
    // The other four characters are replaced after the ampersand pass, so the "&" each of them
    // brings in is not encoded again: "a<b&c" becomes "a<b&amp;c" and then "a&lt;b&amp;c".
    for (const auto& [character, entity] : xml_entities) {
        if (character != QLatin1String("&"))
            text.replace(character, entity);
    }
    return text;
}

QString xml_decode_entities(QString text)
{
    // Decoding an encoded text gives the original back. For example, a literal "&quot;" is encoded
    // as "&amp;quot;", which no earlier pass matches, and the last pass restores it to "&quot;".
    for (const auto& [character, entity] : xml_entities)
        text.replace(entity, character);
    return text;
}

QString read_text_file(const QString& path)
{
    QFile file(path);
    // Text mode turns CRLF line endings into LF while reading. A file that cannot be opened and an
    // empty file both give an empty string.
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return QString();
    QTextStream stream(&file);
    return stream.readAll();
}

bool write_text_file(const QString& text, const QString& path)
{
    QFile file(path);
    // WriteOnly truncates an existing file, and Text mode writes each newline as the platform's
    // line ending.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Text))
        return false;
    QTextStream stream(&file);
    stream << text;
    // flush moves the stream's buffer into the file, so a write error is recorded before the file
    // is closed.
    stream.flush();
    // A full disk shows only once the buffers reach the file.
    file.close();
    // Both the stream and the file are checked, since an error may be recorded in either one.
    return stream.status() == QTextStream::Ok && file.error() == QFileDevice::NoError;
}

QByteArray file_hash(const QString& path, QCryptographicHash::Algorithm algorithm)
{
    QCryptographicHash hash(algorithm);
    QFile file(path);
    // A file that cannot be opened still yields a result: the digest of no data, not an empty
    // array.
    if (file.open(QIODevice::ReadOnly)) {
        // addData reads the device to its end. On a read error, reset discards the partial data,
        // so the result is again the digest of no data.
        if (!hash.addData(&file))
            hash.reset();
        file.close();
    }
    return hash.result();
}

QString file_hash_hex(const QString& path, QCryptographicHash::Algorithm algorithm)
{
    // toHex writes two lower-case hex digits per byte.
    return QString::fromLatin1(file_hash(path, algorithm).toHex());
}
