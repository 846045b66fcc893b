#pragma once

#include "Orvak/Core/ICommand.h"
#include "Orvak/GUI/Mac/CWidget.h"
#include "Orvak/SkinEngine/UI/CSkinUIElementsHandler.h"

#include <utility>

namespace Orvak::SkinEngine
{
// The deferred opening of a native widget: created in its parent (a native or a light widget), then
// placed where the skin's elements before it end among the same subviews, so that later elements lie
// above earlier ones whenever they are opened. The place is followed when the command runs: items of a
// collection before the widget may be built after it was queued.
template <class Parent>
class TOpenWidgetCommand : public Core::ICommand
{
public:
    TOpenWidgetCommand(GUI::CWidget* widget, Parent* parent, CSkinUIElementsHandler::SNativePlace place)
        : m_widget(widget), m_parent(parent), m_place(std::move(place))
    {
    }

    void Execute() override
    {
        // A widget without a view has nothing to place.
        if (!m_widget->Create(*m_parent))
            return;
        GUI::IWidget* above = nullptr;
        if (!CSkinUIElementsHandler::ResolveNativePlace(m_place, above))
            return;
        if (above != nullptr)
            m_widget->PlaceAbove(*above);
        else
            m_widget->PlaceAtBottom();
    }

private:
    GUI::CWidget* m_widget;
    Parent* m_parent;
    CSkinUIElementsHandler::SNativePlace m_place;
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
