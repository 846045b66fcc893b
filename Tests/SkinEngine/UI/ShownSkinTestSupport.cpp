/*
 * Puts a skin on screen in the test's host window and turns what is then seen, or the state the
 * window holds, into values that tests can compare. Written runs the whole path: it fills numbers
 * into the skin text, loads the skin into a new window, lets the displays refresh and takes the
 * picture. Count, Set and the state helpers work on the window made by the latest Show, so a Show
 * has to come before them.
 */
#include "SkinEngine/UI/ShownSkinTestSupport.h"

#include "SkinEngine/UI/SkinElementsTestSupport.h"

#include "Orvak/DataModel/ICollection.h"
#include "Orvak/GUI/Mac/NativeClassBuilder.h"
#include "Orvak/Serialization/CXmlDataObject.h"
#include "Orvak/SkinEngine/Model/CSkinUICollectionItemFactory.h"
#include "Orvak/SkinEngine/Model/FindDictionaryObject.h"
#include "Platform/AppKit/Driver.h"
#include "Platform/Runtime/MessageSend.h"

#include <gtest/gtest.h>

namespace Driver = Platform::AppKit::Driver;

namespace OrvakTest
{
// The base set-up runs first because the pictures go into the folder it provides. The top byte of
// a colour is its alpha: 0x6E for ghost.png is 110, 0xFF is opaque.
void ShownSkinTest::SetUp()
{
    SkinWindowTest::SetUp();
    WriteFlatPng(m_folder, "red.png", 12, 10, 0xFFFF0000u, 3);
    WriteFlatPng(m_folder, "blue.png", 16, 6, 0xFF0000FFu, 3);
    WriteFlatPng(m_folder, "teal.png", 20, 12, 0xFF008080u, 3);
    WriteFlatPng(m_folder, "ghost.png", 14, 14, 0x6E800080u, 4);
}

bool ShownSkinTest::Show(const std::string& skin)
{
    return Show(skin, "");
}

bool ShownSkinTest::Show(const std::string& skin, const std::string& state)
{
    // A new window replaces the former one, so a parameter or state set after an earlier Show does
    // not leak into this skin.
    m_window = std::make_unique<Orvak::SkinEngine::CGUISkinWindow>();
    if (!state.empty())
    {
        Orvak::Serialization::CXmlDataObject saved("GUI", Orvak::Serialization::CXmlBaseDataObject::kNamedElements);
        if (!saved.LoadFromText(state.c_str(), 0))
            return false;
        m_window->DeSerialize(saved);
    }
    if (!LoadSkin(skin))
        return false;
    Platform::Runtime::Send<void>(m_hostWindow, Orvak::GUI::NativeSelector::Register("makeKeyAndOrderFront:"),
                                  static_cast<NativeObject*>(nullptr));
    Driver::Pump();
    // Whatever an earlier skin left in the window goes.
    Driver::Expose(m_hostWindow, 0, 0, 300, 200);
    Driver::DisplayAll();
    return true;
}

std::string ShownSkinTest::At(std::string text, const SValues& values)
{
    for (const auto& [name, value] : values)
    {
        const std::string key = "@" + name + "@";
        // The search resumes where the number was put in; digits hold no "@", so it cannot match
        // its own output. With w = 12, "@w@ x @w@" becomes "12 x 12".
        for (size_t at = text.find(key); at != std::string::npos; at = text.find(key, at))
            text.replace(at, key.size(), std::to_string(value));
    }
    return text;
}

ShownSkinTest::SShown ShownSkinTest::Written(const std::string& skin, const SValues& values)
{
    EXPECT_TRUE(Show(At(skin, values)));
    Refresh();
    return Take();
}

int ShownSkinTest::Count(const char* id)
{
    auto* collection = Orvak::SkinEngine::FindDictionaryObject<Orvak::DataModel::IConstCollection>(
        m_window->GetSkinData().GetModel().GetObjects(), id, false);
    return collection != nullptr ? collection->GetCount() : -1;
}

void ShownSkinTest::Set(const char* id, float value)
{
    Param(id).SetValue(value);
}

void ShownSkinTest::Refresh()
{
    for (int refresh = 0; refresh < 2; ++refresh)
        Advance(Orvak::SkinEngine::CSkinUICollectionItemFactory::kPacingPeriodMs);
    Driver::Pump();
    Driver::DisplayAll();
}

std::string ShownSkinTest::StateOf(const std::vector<std::pair<std::string, int>>& params)
{
    std::string list;
    // Tags count up from 0 and the total is written from the same list, so both agree: two params
    // give param0, param1 and a count of 2. Names go in unescaped and must hold no XML special
    // characters.
    for (size_t i = 0; i < params.size(); ++i)
    {
        const std::string tag = "param" + std::to_string(i);
        list += "<" + tag + "><name>" + params[i].first + "</name><value>" + std::to_string(params[i].second) +
                "</value></" + tag + ">";
    }
    return "<GUI><version>2</version><state><version>2</version><paramStates><paramCount>" +
           std::to_string(params.size()) + "</paramCount>" + list +
           "</paramStates><curveStates><curveCount>0</curveCount></curveStates><surfaceStates><surfaceCount>0"
           "</surfaceCount></surfaceStates><stringStates><stringCount>0</stringCount></stringStates>"
           "<collectionCountStates><collectionCount>0</collectionCount></collectionCountStates></state></GUI>";
}

void ShownSkinTest::ApplyState(const std::string& state)
{
    Orvak::Serialization::CXmlDataObject saved("GUI", Orvak::Serialization::CXmlBaseDataObject::kNamedElements);
    // A failed assertion leaves only this helper; the calling test is marked as failed but goes
    // on.
    ASSERT_TRUE(saved.LoadFromText(state.c_str(), 0));
    m_window->DeSerialize(saved);
}

std::string ShownSkinTest::SavedState()
{
    Orvak::Serialization::CXmlDataObject saved("GUI", Orvak::Serialization::CXmlBaseDataObject::kNamedElements);
    m_window->Serialize(saved);
    // The text arrives as an array the caller owns, so it is copied before delete[]. A failed save
    // gives an empty string.
    char* text = nullptr;
    if (!saved.SaveToText(text) || text == nullptr)
        return {};
    std::string result(text);
    delete[] text;
    return result;
}

ShownSkinTest::SShown ShownSkinTest::Take()
{
    Driver::Pump();
    Driver::DisplayAll();
    return {Driver::SnapshotPng(m_hostWindow), m_window->GetSize()};
}
} // namespace OrvakTest
