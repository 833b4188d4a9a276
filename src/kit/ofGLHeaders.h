#pragma once
// The OpenGL entry points of the kit and the program. GLEW must come before
// any other OpenGL header.
#include <GL/glew.h>
