#pragma once

#include "common/qt/call_in_thread.h"
#include "common/qt/named_mutex.h"
#include "common/qt/scope_guard.h"

#include <QThread>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

// How a callback list dispatches its calls. BOUND_THREAD runs every callback in
// the thread it was registered for: directly when that is the notifying thread
// (or any thread will do), posted to that thread's event loop otherwise.
enum class CallbacksMode
{
    BOUND_THREAD = 2,
};

// The thread value of a callback that runs in whichever thread notifies.
inline QThread* any_thread()
{
    return reinterpret_cast<QThread*>(static_cast<std::intptr_t>(-1));
}

// A thread-aware observer list. Callbacks run without the list's lock held, so
// a callback may add, remove, disable or block entries of its own list.
template <CallbacksMode Mode, typename... Args> class Callbacks_Impl
{
    static_assert(Mode == CallbacksMode::BOUND_THREAD, "only the bound-thread mode is built");

public:
    using Function = std::function<void(Args...)>;

    // One registered callback. The list owns it; a running pass and lists
    // copied from this one may share it; handles only observe it.
    struct Callback
    {
        Callback(QThread* thread, const Function& function) : mThread(thread), mFunction(function) {}

        QThread* const mThread;
        const Function mFunction;
        std::atomic<bool> mDisabled{false}; // set and cleared through handles, without the list's lock
    };

    Callbacks_Impl() = default;

    // The copy shares the records; flags start cleared, and the mutex and the
    // lifetime token are its own. The source is read under its lock, since
    // another thread may be adding to it.
    Callbacks_Impl(const Callbacks_Impl& other) : mEntries(other.Entries()) {}

    Callbacks_Impl& operator=(const Callbacks_Impl& other)
    {
        if (this != &other) {
            auto entries = other.Entries(); // never both locks at once
            const std::lock_guard<NamedMutex> locker(mMutex);
            mEntries = std::move(entries);
            mProcessing = false;
            mBlocked = false;
        }
        return *this;
    }

    // Exchanges the entries only; flags, mutexes and lifetime tokens stay with
    // their lists. The locks are taken in address order, so two swaps of the
    // same pair cannot deadlock.
    void Swap(Callbacks_Impl& other)
    {
        if (this == &other)
            return;
        auto* first = std::less<const Callbacks_Impl*>()(this, &other) ? this : &other;
        auto* second = first == this ? &other : this;
        const std::lock_guard<NamedMutex> firstLocker(first->mMutex);
        const std::lock_guard<NamedMutex> secondLocker(second->mMutex);
        mEntries.swap(other.mEntries);
    }

    // Expires when this list is destroyed; a handle checks it before it
    // touches the list.
    std::weak_ptr<const void> Lifetime() const { return mLifetime; }

    std::weak_ptr<Callback> Add(QThread* thread, const Function& function)
    {
        const std::lock_guard<NamedMutex> locker(mMutex);
        mEntries.push_back(std::make_shared<Callback>(thread, function));
        return mEntries.back();
    }

    bool Remove(const Callback* record)
    {
        const std::lock_guard<NamedMutex> locker(mMutex);
        const auto found = FindEntry(record);
        if (found == mEntries.end())
            return false;
        mEntries.erase(found);
        return true;
    }

    void Clear()
    {
        const std::lock_guard<NamedMutex> locker(mMutex);
        mEntries.clear();
    }

    void SetBlocked(bool blocked)
    {
        const std::lock_guard<NamedMutex> locker(mMutex);
        mBlocked = blocked;
    }

    bool IsBlocked() const { return mBlocked; }

    bool IsProcessing() const
    {
        const std::lock_guard<NamedMutex> locker(mMutex);
        return mProcessing;
    }

    std::size_t Size() const
    {
        const std::lock_guard<NamedMutex> locker(mMutex);
        return mEntries.size();
    }

    // Calls one function in its thread, unless the list is blocked. A posted
    // call carries its own copies of the function and the arguments.
    void Execute(const char* name, QThread* thread, const Function& function, Args... args) const
    {
        if (mBlocked)
            return;
        if (thread == any_thread() || thread == QThread::currentThread()) {
            function(args...);
            return;
        }
        call_in_thread(
            thread, [function, args...]() { function(args...); }, false, name);
    }

    // One notification pass over the entries present when it begins. An entry
    // added during the pass waits for the next one; an entry removed during the
    // pass, or disabled before its turn, is skipped. An exception from a
    // callback ends the pass and reaches the caller.
    void Process(const char* name, Args... args)
    {
        std::unique_lock<NamedMutex> lock(mMutex);
        if (mEntries.empty() || mBlocked)
            return;
        mProcessing = true;
        ScopeGuard processDone([this] { mProcessing = false; });

        // Walking a snapshot keeps the pass safe when a callback changes the list.
        const std::vector<std::shared_ptr<Callback>> snapshot = mEntries;
        for (const auto& entry : snapshot) {
            if (entry->mDisabled || FindEntry(entry.get()) == mEntries.end())
                continue;
            lock.unlock();
            ScopeGuard relock([&lock] { lock.lock(); });
            Execute(name, entry->mThread, entry->mFunction, args...);
        }
    }

private:
    std::vector<std::shared_ptr<Callback>> Entries() const
    {
        const std::lock_guard<NamedMutex> locker(mMutex);
        return mEntries;
    }

    typename std::vector<std::shared_ptr<Callback>>::iterator FindEntry(const Callback* record)
    {
        return std::find_if(
            mEntries.begin(), mEntries.end(),
            [record](const std::shared_ptr<Callback>& entry) { return entry.get() == record; });
    }

    std::vector<std::shared_ptr<Callback>> mEntries;
    bool mProcessing = false;
    std::atomic<bool> mBlocked{false};
    mutable NamedMutex mMutex{"Callbacks_mutex", QMutex::Recursive};
    const std::shared_ptr<const char> mLifetime = std::make_shared<const char>('\0');
};

// The callback list of the common layer.
template <typename... Args> using Callbacks = Callbacks_Impl<CallbacksMode::BOUND_THREAD, Args...>;

// A handle of one registered callback. Deleting a handle leaves its callback
// registered; Disconnect removes it.
class CallbackConnectionInterface
{
public:
    virtual ~CallbackConnectionInterface() = default;
    virtual bool IsExpired() const = 0;
    virtual void Disable() = 0;
    virtual void Enable() = 0;
    virtual bool Disconnect() = 0;
};

template <typename L> class CallbackConnection : public CallbackConnectionInterface
{
public:
    CallbackConnection(std::weak_ptr<typename L::Callback> callback, L* list)
        : mCallback(std::move(callback)), mList(list),
          mListLifetime(list ? list->Lifetime() : std::weak_ptr<const void>())
    {}

    bool IsExpired() const override { return mCallback.expired(); }

    void Disable() override
    {
        if (const auto record = mCallback.lock())
            record->mDisabled = true;
    }

    void Enable() override
    {
        if (const auto record = mCallback.lock())
            record->mDisabled = false;
    }

    // True when this call removed the callback from its list. A record that a
    // copied list keeps alive may outlive the list this handle was made for.
    bool Disconnect() override
    {
        const auto record = mCallback.lock();
        if (record && mList && !mListLifetime.expired())
            return mList->Remove(record.get());
        mList = nullptr;
        return false;
    }

private:
    std::weak_ptr<typename L::Callback> mCallback;
    L* mList;
    std::weak_ptr<const void> mListLifetime;
};
