#pragma once

#include "Platform/AppKit/OpenGL/GL.h"

#include <GL/glu.h>

// The OpenGL and GLU functions that the toolkit's OpenGL views and the skins' 3D objects draw with, as
// a table of pointers that the OpenGL module fills: the code above the platform reaches OpenGL only
// through it, so that neither libOpenGL nor GLU is loaded before the first OpenGL view. Each member
// bears the name and type of its function: `gl.glVertex3f(x, y, z)`.
#define ORVAK_GL_FUNCTIONS(X)                                                                                      \
    X(glBegin)                                                                                                     \
    X(glBlendFunc)                                                                                                 \
    X(glClear)                                                                                                     \
    X(glClearColor)                                                                                                \
    X(glClearDepth)                                                                                                \
    X(glColor3f)                                                                                                   \
    X(glColor3fv)                                                                                                  \
    X(glColor4f)                                                                                                   \
    X(glDepthFunc)                                                                                                 \
    X(glEnable)                                                                                                    \
    X(glEnd)                                                                                                       \
    X(glGetDoublev)                                                                                                \
    X(glGetFloatv)                                                                                                 \
    X(glGetIntegerv)                                                                                               \
    X(glGetString)                                                                                                 \
    X(glHint)                                                                                                      \
    X(glLoadIdentity)                                                                                              \
    X(glMatrixMode)                                                                                                \
    X(glMultMatrixf)                                                                                               \
    X(glPolygonMode)                                                                                               \
    X(glPopMatrix)                                                                                                 \
    X(glPushMatrix)                                                                                                \
    X(glRotatef)                                                                                                   \
    X(glScalef)                                                                                                    \
    X(glShadeModel)                                                                                                \
    X(glTranslatef)                                                                                                \
    X(glVertex3f)                                                                                                  \
    X(glVertex3fv)                                                                                                 \
    X(glViewport)                                                                                                  \
    X(gluPerspective)                                                                                              \
    X(gluProject)                                                                                                  \
    X(gluUnProject)

namespace Platform::AppKit
{
struct SGLFunctions
{
#define ORVAK_GL_FUNCTION_MEMBER(name) decltype(&::name) name;
    ORVAK_GL_FUNCTIONS(ORVAK_GL_FUNCTION_MEMBER)
#undef ORVAK_GL_FUNCTION_MEMBER
};

// The table, the OpenGL module loaded on the first call (thread-safe). Without the module every function
// does nothing and answers zero: no context can be made then either, so there is nothing to draw in.
[[nodiscard]] const SGLFunctions& GL();
} // namespace Platform::AppKit
