#pragma once

#include "Platform/Carbon/MacTypes.h"

#include <stdint.h>

class CProcess;

// The editor view of a process, as far as the process drives it. Every operation here does nothing
// (or answers nothing found) unless a view overrides it.
class CPlugInView
{
public:
    CPlugInView() = default;
    CPlugInView(const CPlugInView&) = delete;
    CPlugInView& operator=(const CPlugInView&) = delete;
    virtual ~CPlugInView();

    virtual void Build();
    virtual void Draw(const Rect* area);
    virtual void MouseDown(EventRecord* event);
    virtual void KeyDown(EventRecord* event, bool* handled);
    virtual void GetBounds(Rect* bounds);
    virtual void SetPort(GrafPtr port);
    virtual void OffsetAndInvalidate(int16_t dh, int16_t dv);
    virtual void Activate();
    virtual void Deactivate();
    // The view with that id at any depth below this one; 'NONE' is never found.
    [[nodiscard]] virtual CPlugInView* FindSubview(OSType id);
    // The deepest view under the point; null outside this view.
    [[nodiscard]] virtual CPlugInView* FindSubviewAt(Point point);
    // The tree: the owner (null at the root), the first sub-view and the next sibling. Virtual until
    // the view tree itself lands, so that tests can stand a recorded tree in its place.
    [[nodiscard]] virtual CPlugInView* GetOwner();
    [[nodiscard]] virtual CPlugInView* GetFirstSubview();
    [[nodiscard]] virtual CPlugInView* GetNextSibling();
    [[nodiscard]] virtual OSType GetID();
    [[nodiscard]] virtual bool IsEnabled();
    // The control of the process that the view shows; 0 for none.
    virtual void GetControlIndex(int32_t* index);
    [[nodiscard]] virtual bool IsProcessControl();
    [[nodiscard]] virtual bool IsHighlighted();
    virtual void GetHighlight(int16_t* colour, int16_t* code, char* text);
};

// A view that shows one control of the process.
class CControlView : public CPlugInView
{
public:
    virtual void SetHighlighted(bool on);
    virtual void SetHighlightInfo(int16_t colour, int16_t code, const char* text);
    virtual void NotifyEditors();
};

// A control view bound to a control of a process.
class CProcessControlView : public CControlView
{
public:
    virtual void Bind(CProcess* process, int32_t index, bool redraw);
};
