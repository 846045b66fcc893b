#pragma once

#include "../Mac/NativeTestSupport.h"

#include "Orvak/GUI/Mac/CWidget.h"

#include <memory>

// Native controls made inside a custom widget that fills a 300 x 300 key window of the stand-in.
namespace OrvakTest
{
class CNativeControlsTest : public CNativeTest
{
protected:
    void SetUp() override;
    void TearDown() override;

    // Creates the widget at (x, y) of the parent widget and lets the window draw.
    void Place(Orvak::GUI::CWidget& widget, int x, int y);
    // A click at a content pixel with the click count given: by default a single click, however soon
    // after the last one.
    void ClickOnce(int x, int y, int clickCount = 1);
    // The platform class of the widget's view: the run-time subclass's superclass.
    static const char* PlatformClassOf(Orvak::GUI::CWidget& widget);

    NativeObject* m_window = nullptr;
    std::unique_ptr<Orvak::GUI::CCustomWidget> m_parent;
};
} // namespace OrvakTest
