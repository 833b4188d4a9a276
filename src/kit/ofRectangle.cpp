/*
 * Edges come from the min and max of the corner and corner plus size, so a negative size works the
 * same; inside() tests strictly between those edges.
 */
#include "kit/ofRectangle.h"

#include <algorithm>

float ofRectangle::getMinX() const
{
    return std::min(x, x + width);
}

float ofRectangle::getMaxX() const
{
    return std::max(x, x + width);
}

float ofRectangle::getMinY() const
{
    return std::min(y, y + height);
}

float ofRectangle::getMaxY() const
{
    return std::max(y, y + height);
}

bool ofRectangle::inside(float px, float py) const
{
    return px > getMinX() && px < getMaxX() && py > getMinY() && py < getMaxY();
}
