#pragma once

#include <functional>
#include <utility>

// Runs one clean-up action when the owning scope ends, whether it is left
// normally or by an exception.
class ScopeGuard
{
public:
    explicit ScopeGuard(std::function<void()> action) : mAction(std::move(action)) {}

    // An empty action does nothing: throwing from a destructor would end the program.
    ~ScopeGuard()
    {
        if (mAction)
            mAction();
    }

    ScopeGuard(const ScopeGuard&) = delete;
    ScopeGuard& operator=(const ScopeGuard&) = delete;

private:
    std::function<void()> mAction;
};
