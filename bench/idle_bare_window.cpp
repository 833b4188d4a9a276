// A kit window that only clears and swaps its buffers at the frame-rate cap: what a frame loop
// costs before a program draws anything. The figure beside each row of bench/idle.
// Usage: idle_bare_window [WIDTH HEIGHT]
#include "kit/ofAppRunner.h"

#include <cstdlib>
#include <memory>

int main(int argc, char** argv)
{
    ofGLFWWindowSettings settings;
    // As the program asks for its window.
    settings.setGLVersion(3, 0);
    settings.width = argc > 2 ? std::atoi(argv[1]) : 1024;
    settings.height = argc > 2 ? std::atoi(argv[2]) : 768;
    settings.numSamples = 4;
    settings.doubleBuffering = true;
    settings.depthBits = 24;
    settings.title = "idle bare window";
    const auto window = ofCreateWindow(settings);
    ofSetFrameRate(60);
    return ofRunApp(std::make_unique<ofBaseApp>());
}
