#pragma once

#include "Orvak/Layout/CGroupLayoutCell.h"

namespace Orvak::GUI
{
class IWidget;
class IWidgetBase;

// Puts a native widget into a layout tree: the layout gives the widget its position and size, and
// the cells added here are laid out inside the widget, by an inner group placed at the origin of
// the widget's own frame. The widget's size is measured once, at the first computation, and kept
// until a fixed size is set.
class CWidgetLayoutCell : public Layout::CGroupLayoutCell
{
public:
    // The widget is not owned and outlives the cell.
    CWidgetLayoutCell(IWidget* widget, int hMargin, int vMargin, int spacing, int layoutType);
    // Takes the inner group (and the content it owns) out first.
    ~CWidgetLayoutCell() override;

    virtual void RemoveChildCell(Layout::ILayoutCell* cell);
    // The widget shows when this flag is set and its part of the layout is displayed.
    virtual void SetWidgetVisible(bool visible);
    [[nodiscard]] virtual bool IsWidgetVisible() const { return m_widgetVisible; }
    // The widget in whose coordinates the layout position is given, when the native widget sits in
    // another (light) widget.
    void SetReferenceWidget(IWidgetBase* reference) { m_reference = reference; }

    Layout::ILayoutOptions* AddCell(Layout::ILayoutCell* cell, const Layout::CLayoutOptions& options,
                                    bool owned) override;
    void Clear() override;
    // Where the next cell goes among the content's cells.
    void SetInsertPosition(Layout::ILayoutCell* after) override;
    [[nodiscard]] Layout::ILayoutCell* GetInsertPosition() const override;
    // The content's settings are the inner group's.
    void SetInternalAlign(int hAlign, int vAlign) override;
    void SetInternalHAlign(int align) override;
    [[nodiscard]] int GetInternalHAlign() const override;
    void SetInternalVAlign(int align) override;
    [[nodiscard]] int GetInternalVAlign() const override;
    void SetHMargin(int margin) override;
    [[nodiscard]] int GetHMargin() const override;
    void SetVMargin(int margin) override;
    [[nodiscard]] int GetVMargin() const override;
    void SetSpacing(int spacing) override;
    [[nodiscard]] int GetSpacing() const override;
    void SetLayoutType(int layoutType) override;
    [[nodiscard]] int GetLayoutType() const override;
    void SetFixedSize(const Core::C2DSize& size) override;
    void SetAutoWidth(bool automatic) override;
    void SetAutoHeight(bool automatic) override;
    void ComputeSize() override;
    void Place(const Core::C2DPoint& position) override;
    // The content shows only while the cell has a width and a height, as a light widget of no width or
    // height shows none of its children, also where the widget stands at a size of its own.
    [[nodiscard]] bool IsChildDisplayed(const Layout::ILayoutCell& child) const override;

    [[nodiscard]] Layout::CGroupLayoutCell& GetInnerGroup() { return m_inner; }

private:
    // The group of the content, which can be told to place all of it at its next placement.
    class CContentGroup : public Layout::CGroupLayoutCell
    {
    public:
        using CGroupLayoutCell::CGroupLayoutCell;
        void PlaceWholeNextTime() { NoteLayoutRequest(); }
    };

    IWidget* m_widget;
    IWidgetBase* m_reference = nullptr;
    CContentGroup m_inner;
    bool m_fixedSizeTaken = false;
    bool m_widgetVisible;
    bool m_autoWidth = false;
    bool m_autoHeight = false;
    // Whether the last placement gave the cell a width and a height; the content shows until then.
    bool m_contentShown = true;
};
} // namespace Orvak::GUI
