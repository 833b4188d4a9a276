/*
 * All draws go through one Mersenne Twister engine held in a function-local static. Each public
 * function scales a single uniform float from [0, 1), so ofSeedRandom fixes every later result.
 */
#include "kit/ofMath.h"

#include <random>

namespace {

std::mt19937& generator()
{
    static std::mt19937 engine{std::random_device{}()};
    return engine;
}

float unitRandom()
{
    return std::uniform_real_distribution<float>(0.0f, 1.0f)(generator());
}

} // namespace

void ofSeedRandom(std::uint32_t seed)
{
    generator().seed(seed);
}

float ofRandom(float max)
{
    return unitRandom() * max;
}

float ofRandom(float min, float max)
{
    return min + unitRandom() * (max - min);
}

float ofRandomf()
{
    return unitRandom() * 2.0f - 1.0f;
}
