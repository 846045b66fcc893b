#pragma once

#include "Orvak/GUI/OpenGL/COpenGLWidget.h"

namespace OrvakTest::OpenGL
{
// Counts the viewport set-ups, renderings and redraw requests of the widget under test.
template <class Base>
class TCountingOpenGLWidget : public Base
{
public:
    using Base::Base;
    void SetupViewport() override
    {
        ++setups;
        Base::SetupViewport();
    }
    void RenderScene() override
    {
        ++renders;
        Base::RenderScene();
    }
    void Invalidate() override
    {
        ++invalidations;
        Base::Invalidate();
    }

    int setups = 0;
    int renders = 0;
    int invalidations = 0;
};

using CCountingOpenGLWidget = TCountingOpenGLWidget<Orvak::GUI::OpenGL::COpenGLWidget>;
} // namespace OrvakTest::OpenGL
