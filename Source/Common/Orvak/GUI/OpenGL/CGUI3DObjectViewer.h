#pragma once

#include "Orvak/Core/TCommand.h"
#include "Orvak/GUI/OpenGL/COpenGLWidget.h"

namespace Orvak::GUI::OpenGL
{
class I3DObject;

// The skin's 3D view: an OpenGL widget whose scene is one tree of 3D objects, redrawn whenever the
// tree announces a change.
class CGUI3DObjectViewer : public COpenGLWidget
{
public:
    // Takes ownership of the root; null stands for an empty scene.
    explicit CGUI3DObjectViewer(I3DObject* object);
    ~CGUI3DObjectViewer() override;

    void DrawObjects() override;
    [[nodiscard]] I3DObject& GetObject() { return *m_object; }

private:
    I3DObject* m_object;
    Core::TCommand<CGUI3DObjectViewer> m_changeCommand;
};
} // namespace Orvak::GUI::OpenGL
