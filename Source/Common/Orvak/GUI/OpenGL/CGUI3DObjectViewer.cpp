#include "Orvak/GUI/OpenGL/CGUI3DObjectViewer.h"

#include "Orvak/Core/IEventProvider.h"
#include "Orvak/GUI/OpenGL/C3DObjectBase.h"

namespace Orvak::GUI::OpenGL
{
CGUI3DObjectViewer::CGUI3DObjectViewer(I3DObject* object)
    // A viewer always has a root: without one it shows an empty scene.
    : m_object(object != nullptr ? object : new C3DCompositeObject), m_changeCommand(this, &CGUI3DObjectViewer::Invalidate)
{
    m_object->GetChangedEventProvider().AddListener(&m_changeCommand);
}

CGUI3DObjectViewer::~CGUI3DObjectViewer()
{
    m_object->GetChangedEventProvider().RemoveListener(m_changeCommand);
    delete m_object;
}

void CGUI3DObjectViewer::DrawObjects()
{
    if (m_object->IsVisible())
        m_object->Render();
}
} // namespace Orvak::GUI::OpenGL
