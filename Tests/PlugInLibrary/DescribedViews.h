#pragma once

#include "PlugInLibrary/CDAEError.h"
#include "PlugInLibrary/CPlugInView.h"
#include "PlugInLibrary/CViewDescriptionParser.h"
#include "PlugInLibrary/DialogItem.h"
#include "PlugInLibrary/ViewDescription.h"
#include "PlugInLibrary/ViewTypes.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace OrvakTest
{
// Views made from descriptions, as the item list makes them, under one root that owns them.
class CDescribedViews
{
public:
    explicit CDescribedViews(CPlugInView& root)
        : m_root(root)
    {
    }

    // The view the text describes in that frame, added to the root and built; null when it falls back.
    template <class View>
    View* Describe(const std::string& text, Rect frame = Rect{0, 0, 100, 100})
    {
        m_texts.push_back(std::make_unique<std::string>(text));
        SDialogItem item;
        item.rect = frame;
        item.type = 7;
        item.data = reinterpret_cast<const unsigned char*>(m_texts.back()->data());
        item.dataLength = static_cast<uint8_t>(text.size());
        bool made = false;
        CPlugInView* view = CreateViewFromItem(&item, &made);
        if (view == nullptr)
            return nullptr;
        m_root.AddSubview(view, false);
        view->Build();
        auto* typed = dynamic_cast<View*>(view);
        EXPECT_NE(typed, nullptr) << text;
        return typed;
    }

private:
    CPlugInView& m_root;
    // The items' texts stay while their views may read them.
    std::vector<std::unique_ptr<std::string>> m_texts;
};

// The code a new `View`'s Configure throws for the description: 0 for none, 1 when it does not parse.
template <class View>
int32_t ConfigureError(const std::string& text)
{
    SDialogItem item;
    item.data = reinterpret_cast<const unsigned char*>(text.data());
    item.dataLength = static_cast<uint8_t>(text.size());
    auto description = std::make_unique<SViewDescription>();
    description->item = &item;
    if (!CViewDescriptionParser::Parse(*description))
        return 1;
    View view;
    try
    {
        view.Configure(*description);
    }
    catch (const CDAEError& error)
    {
        return error.GetCode();
    }
    return 0;
}
} // namespace OrvakTest
