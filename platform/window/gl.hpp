#pragma once

// OpenGL 3.3 core entry points, called through libOpenGL (glvnd), which
// dispatches to the driver of the current context (GLX or EGL alike).
#ifndef GL_GLEXT_PROTOTYPES
#define GL_GLEXT_PROTOTYPES 1
#endif
#include <GL/gl.h>
#include <GL/glext.h>
