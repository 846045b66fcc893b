#include "PlugInLibrary/CPlugInView.h"

CPlugInView::~CPlugInView() = default;
void CPlugInView::Build() {}
void CPlugInView::Draw(const Rect*) {}
void CPlugInView::MouseDown(EventRecord*) {}
void CPlugInView::KeyDown(EventRecord*, bool* handled)
{
    if (handled != nullptr)
        *handled = false;
}
void CPlugInView::GetBounds(Rect*) {}
void CPlugInView::SetPort(GrafPtr) {}
void CPlugInView::OffsetAndInvalidate(int16_t, int16_t) {}
void CPlugInView::Activate() {}
void CPlugInView::Deactivate() {}
CPlugInView* CPlugInView::FindSubview(OSType)
{
    return nullptr;
}
CPlugInView* CPlugInView::FindSubviewAt(Point)
{
    return nullptr;
}
CPlugInView* CPlugInView::GetOwner()
{
    return nullptr;
}
CPlugInView* CPlugInView::GetFirstSubview()
{
    return nullptr;
}
CPlugInView* CPlugInView::GetNextSibling()
{
    return nullptr;
}
OSType CPlugInView::GetID()
{
    return 0x4E4F4E45; // 'NONE'
}
bool CPlugInView::IsEnabled()
{
    return false;
}
void CPlugInView::GetControlIndex(int32_t* index)
{
    if (index != nullptr)
        *index = 0;
}
bool CPlugInView::IsProcessControl()
{
    return false;
}
bool CPlugInView::IsHighlighted()
{
    return false;
}
void CPlugInView::GetHighlight(int16_t*, int16_t* code, char* text)
{
    if (code != nullptr)
        *code = 0;
    if (text != nullptr)
        *text = '\0';
}

void CControlView::SetHighlighted(bool) {}
void CControlView::SetHighlightInfo(int16_t, int16_t, const char*) {}
void CControlView::NotifyEditors() {}

void CProcessControlView::Bind(CProcess*, int32_t, bool) {}
