#pragma once

// Anything with an opacity (0 to 1) that composes with its parent's: a layer
// fades all its widgets at once.
class Fadeable
{
public:
    virtual void setAlpha(double alpha) = 0;
    virtual double getAlpha() const = 0;
    // The own opacity times the parent's global opacity.
    virtual double getGlobalAlpha() const = 0;
    // The parent is borrowed; null means none.
    virtual void setParentFadeable(Fadeable* parent) = 0;

protected:
    // Fadeables are never deleted through this interface.
    ~Fadeable() = default;
};
