#pragma once

// The stand-in's own way into OpenGL: with the prototypes of every function up to the newest
// version, which GLVND's libOpenGL exports. Included before anything else that includes the GL
// headers, since they are read once per translation unit.
#ifndef GL_GLEXT_PROTOTYPES
#define GL_GLEXT_PROTOTYPES 1
#endif
#include <GL/gl.h>
#include <GL/glext.h>
