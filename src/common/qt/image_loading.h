#pragma once
// Loading the kit's images from compiled-in resources or files, and the hook
// that drawing code calls after its OpenGL steps.

#include "kit/ofImage.h"

#include <string>

// A path that begins with ":" is read whole from the compiled-in resources
// and decoded from memory; a resource that cannot be opened leaves the image
// as it was. Any other path goes to the kit's loader, which resolves it
// against the data folder. Decoding failures are reported by the kit's log.
void load_image(const std::string& path, ofImage& image);

// Called with the caller's source position after OpenGL steps; queries
// nothing, so it costs nothing in a frame.
void check_gl_error(const char* file, int line);
