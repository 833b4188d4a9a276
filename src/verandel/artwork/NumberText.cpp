/*
 * Writes the value, or the fallback when it is not finite, through ofToString.
 */
#include "verandel/artwork/NumberText.h"

#include "kit/ofUtils.h"

std::string finite_number_text(double value, double fallback)
{
    return ofToString(finite_or(value, fallback));
}
