/*
 * The check box and the drop-down list act as their own event handlers: GetEventsHandler returns
 * the object itself, so a callback ends as a line in that object's log, in the order heard. The
 * check box also listens to its own clicked event, so its log shows how the two paths are ordered.
 * The scrollable pane adds nothing to its base, and the watched widget reports its end through a
 * flag of the caller's.
 */
#pragma once

#include "Orvak/Core/TCommand.h"
#include "Orvak/GUI/Mac/CWidget.h"
#include "Orvak/GUI/Widgets/CCheckBoxBase.h"
#include "Orvak/GUI/Widgets/CDropDownListWidgetBase.h"
#include "Orvak/GUI/Widgets/CScrollablePane.h"

#include <string>
#include <vector>

// Concrete forms of the abstract native controls, noting what their handlers hear in one log.
namespace OrvakTest
{
class CTestCheckBox : public Orvak::GUI::Widgets::CCheckBoxBase, public Orvak::GUI::IButtonEventsHandler
{
public:
    CTestCheckBox() { GetClickedEventProvider().AddListener(m_clickedListener); }
    // The listener is a member, so it has to be taken out here, before the members are destroyed.
    ~CTestCheckBox() override { GetClickedEventProvider().RemoveListener(m_clickedListener); }
    Orvak::GUI::IButtonEventsHandler& GetEventsHandler() override { return *this; }
    // The handler reads the state the click left.
    void OnClicked() override { log.push_back(IsChecked() ? "handler on" : "handler off"); }

    std::vector<std::string> log;

private:
    void OnClickedEvent() { log.push_back("clicked"); }
    Orvak::Core::TCommand<CTestCheckBox> m_clickedListener{this, &CTestCheckBox::OnClickedEvent};
};

class CTestDropDownList : public Orvak::GUI::Widgets::CDropDownListWidgetBase, public IDropDownListEventsHandler
{
public:
    IDropDownListEventsHandler& GetEventsHandler() override { return *this; }
    void OnSelectionBegin() override { log.push_back("begin"); }
    void OnItemSelected(int index) override { log.push_back("item " + std::to_string(index)); }
    void OnSelectionEnd() override { log.push_back("end"); }

    std::vector<std::string> log;
};

class CTestScrollablePane : public Orvak::GUI::Widgets::CScrollablePane
{
};

// A custom widget that notes its own deletion.
class CWatchedWidget : public Orvak::GUI::CCustomWidget
{
public:
    explicit CWatchedWidget(bool& deleted) : m_deleted(deleted) { m_deleted = false; }
    ~CWatchedWidget() override { m_deleted = true; }

private:
    // Held by reference and written by the destructor, so the caller's flag must outlive the
    // widget.
    bool& m_deleted;
};
} // namespace OrvakTest
