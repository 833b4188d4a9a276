#include "common/qt/call_in_thread.h"

#include "common/qt/named_mutex.h"

#include <QCoreApplication>
#include <QDebug>
#include <QMap>
#include <QThread>

#include <memory>
#include <mutex>

namespace {

QMap<QThread*, FunctorCallConsumer*> consumer_registry;
// Never held while a consumer is created, moved or deleted.
NamedMutex consumer_registry_mutex{"consumer_registry_mutex", QMutex::NonRecursive};
FunctorCallConsumer* main_thread_consumer = nullptr;

void delete_main_thread_consumer()
{
    delete main_thread_consumer;
    main_thread_consumer = nullptr;
}

QThread* main_thread()
{
    return QCoreApplication::instance()->thread();
}

// A thread's consumer goes as the thread finishes, in that thread and before
// its event dispatcher does: the poster that holds the registry lock still
// wakes a live dispatcher, and every later poster finds no consumer.
void close_thread(QThread* thread)
{
    FunctorCallConsumer* consumer = nullptr;
    {
        const std::lock_guard<NamedMutex> locker(consumer_registry_mutex);
        consumer = consumer_registry.take(thread);
    }
    delete consumer;
}

// The lock is held across the post, the dispatcher's wake-up included: a
// finishing thread takes it to close its consumer before its dispatcher goes,
// so both outlive the posting.
bool post_to_registered_consumer(QThread* thread, std::unique_ptr<FunctorCallEvent>& event)
{
    const std::lock_guard<NamedMutex> locker(consumer_registry_mutex);
    const auto found = consumer_registry.constFind(thread);
    if (found == consumer_registry.constEnd())
        return false;
    QCoreApplication::postEvent(found.value(), event.release());
    return true;
}

} // namespace

FunctorCallEvent::FunctorCallEvent(QEvent::Type type, const std::function<void()>& function, const char* name)
    : QEvent(type), mFunction(function), mName(name)
{
    annotate_release(this); // handed to the target thread through Qt's event queue
}

FunctorCallConsumer::~FunctorCallConsumer()
{
    qDebug() << "consumer done for thread" << thread();
    const std::lock_guard<NamedMutex> locker(consumer_registry_mutex);
    const auto entry = consumer_registry.find(thread());
    if (entry != consumer_registry.end() && entry.value() == this)
        consumer_registry.erase(entry);
}

bool FunctorCallConsumer::event(QEvent* event)
{
    annotate_acquire(event); // the poster's release, for a functor call
    if (event->type() != functor_call_event_type())
        return QObject::event(event);
    static_cast<FunctorCallEvent*>(event)->Run();
    return true;
}

QEvent::Type functor_call_event_type()
{
    // A function-local static: two threads posting their first calls at once
    // still register a single type.
    static const auto type = static_cast<QEvent::Type>(QEvent::registerEventType());
    return type;
}

FunctorCallConsumer* consumer_for_thread(QThread* thread)
{
    {
        const std::lock_guard<NamedMutex> locker(consumer_registry_mutex);
        const auto found = consumer_registry.constFind(thread);
        if (found != consumer_registry.constEnd())
            return found.value();
    }

    auto* consumer = new FunctorCallConsumer;
    consumer->moveToThread(thread);
    const bool isMainThread = thread == main_thread();
    if (!isMainThread) {
        // Without a context object the close runs inside the thread's finish.
        QObject::connect(thread, &QThread::finished, [] { close_thread(QThread::currentThread()); });
        // A thread object destroyed without ever finishing leaves its consumer
        // behind; it goes with the object, so that a thread created later at
        // the same address gets a consumer of its own.
        QObject::connect(thread, &QObject::destroyed, [thread] { close_thread(thread); });
    }

    std::unique_lock<NamedMutex> locker(consumer_registry_mutex);
    // Seen under the lock after the connection above: a thread not yet
    // finishing emits "finished" later, so its close takes this consumer out.
    // One already finishing may have emitted it before, and its dispatcher is
    // going, so it gets no consumer and its calls are dropped.
    const bool closed = !isMainThread && thread->isFinished();
    const auto registered = consumer_registry.constFind(thread);
    if (closed || registered != consumer_registry.constEnd()) {
        FunctorCallConsumer* winner = closed ? nullptr : registered.value();
        locker.unlock();
        // Nobody else knows this consumer and no event was posted to it.
        delete consumer;
        return winner;
    }
    if (isMainThread) {
        main_thread_consumer = consumer;
        qAddPostRoutine(delete_main_thread_consumer);
    }
    consumer_registry.insert(thread, consumer);
    return consumer;
}

void call_in_thread(QThread* thread, const std::function<void()>& function, bool allowDirect,
                    const char* name)
{
    if (allowDirect && thread == QThread::currentThread()) {
        function();
        return;
    }
    auto event = std::make_unique<FunctorCallEvent>(functor_call_event_type(), function, name);
    // A consumer that goes between its creation and the post is made again,
    // unless its thread is finishing.
    while (!post_to_registered_consumer(thread, event))
        if (!consumer_for_thread(thread))
            return;
}
