#pragma once

#include "Orvak/Core/ICommand.h"
#include "Orvak/GUI/Mac/CWidget.h"

namespace Orvak::SkinEngine
{
// The deferred opening of a native widget: created in its parent (a native or a light widget), then
// placed above the widget opened before it, so that later elements lie above earlier ones.
template <class Parent>
class TOpenWidgetCommand : public Core::ICommand
{
public:
    TOpenWidgetCommand(GUI::CWidget* widget, Parent* parent, GUI::IWidget* placeAbove)
        : m_widget(widget), m_parent(parent), m_placeAbove(placeAbove)
    {
    }

    void Execute() override
    {
        // A widget without a view has nothing to place.
        if (m_widget->Create(*m_parent) && m_placeAbove != nullptr)
            m_widget->PlaceAbove(*m_placeAbove);
    }

private:
    GUI::CWidget* m_widget;
    Parent* m_parent;
    GUI::IWidget* m_placeAbove;
};

// The deferred opening of a child window (a tooltip) in its parent.
template <class Parent>
class TOpenWindowCommand : public Core::ICommand
{
public:
    TOpenWindowCommand(GUI::IChildCreate* child, Parent* parent) : m_child(child), m_parent(parent) {}

    void Execute() override { m_child->Create(*m_parent); }

private:
    GUI::IChildCreate* m_child;
    Parent* m_parent;
};
} // namespace Orvak::SkinEngine
