#pragma once

#include "Orvak/Containers/IIterator.h"
#include "Orvak/GUI/IWidget.h"

namespace Orvak::GUI
{
// Walks the widgets of a widget's subviews in subview order, adopting foreign subviews on the way.
// The subviews are read again at every step, so changes during a walk are seen.
class CWidgetIterator : public Containers::I2WaysIterator<IWidget>
{
public:
    // The parent is not owned and outlives the iterator.
    explicit CWidgetIterator(IWidget& parent) : m_parent(&parent) {}

    [[nodiscard]] bool IsAtEnd() const override { return m_current == nullptr; }
    void MoveToEnd() override { m_current = nullptr; }
    void MoveToFirst() override { MoveTo(0); }
    void MoveToNext() override { MoveTo(m_index + 1); }
    void MoveToLast() override;
    void MoveToPrevious() override { MoveTo(m_index - 1); }
    // Not at the end.
    [[nodiscard]] const IWidget& GetItem() const override { return *m_current; }
    [[nodiscard]] IWidget& GetItem() override { return *m_current; }

private:
    void MoveTo(int index);

    IWidget* m_parent;
    IWidget* m_current = nullptr;
    int m_index = -1;
};
} // namespace Orvak::GUI
