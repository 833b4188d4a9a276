#pragma once

#include <QApplication>
#include <QMessageBox>
#include <QThread>
#include <QTimer>

#include <functional>
#include <vector>

// Records every message box in the order the main thread shows them and
// closes the top one, so tests can show boxes without a user.
class MessageBoxWatcher : public QObject
{
public:
    struct ShownBox
    {
        QString title;
        QString text;
        QMessageBox::Icon icon;
        QWidget* parent;
        QThread* thread;
    };

    // onShown runs while the box is open, just before the watcher closes it.
    explicit MessageBoxWatcher(std::function<void(const QMessageBox&)> onShown = {})
        : mOnShown(std::move(onShown))
    {
        QObject::connect(&mTimer, &QTimer::timeout, [this] { closeOpenBox(); });
        mTimer.start(5);
        QCoreApplication::instance()->installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* box = qobject_cast<QMessageBox*>(watched);
        if (box && event->type() == QEvent::Show)
            mBoxes.push_back({box->windowTitle(), box->text(), box->icon(), box->parentWidget(),
                              QThread::currentThread()});
        return false;
    }

    const std::vector<ShownBox>& boxes() const { return mBoxes; }

private:
    void closeOpenBox()
    {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || !box->isVisible())
            return;
        if (mOnShown)
            mOnShown(*box);
        box->done(QMessageBox::Ok);
    }

    std::function<void(const QMessageBox&)> mOnShown;
    std::vector<ShownBox> mBoxes;
    QTimer mTimer;
};
