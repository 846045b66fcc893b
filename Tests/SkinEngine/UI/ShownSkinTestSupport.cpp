#include "SkinEngine/UI/ShownSkinTestSupport.h"

#include "SkinEngine/UI/SkinElementsTestSupport.h"

#include "Orvak/GUI/Mac/NativeClassBuilder.h"
#include "Orvak/Serialization/CXmlDataObject.h"
#include "Orvak/SkinEngine/Model/CSkinUICollectionItemFactory.h"
#include "Platform/AppKit/Driver.h"
#include "Platform/Runtime/MessageSend.h"

#include <gtest/gtest.h>

namespace Driver = Platform::AppKit::Driver;

namespace OrvakTest
{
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

std::string ShownSkinTest::StateOf(const char* id, int value)
{
    return std::string("<GUI><version>2</version><state><version>2</version><paramStates><paramCount>1</paramCount>"
                       "<param0><name>") +
           id + "</name><value>" + std::to_string(value) +
           "</value></param0></paramStates><curveStates><curveCount>0</curveCount></curveStates>"
           "<surfaceStates><surfaceCount>0</surfaceCount></surfaceStates><stringStates><stringCount>0"
           "</stringCount></stringStates><collectionCountStates><collectionCount>0</collectionCount>"
           "</collectionCountStates></state></GUI>";
}

void ShownSkinTest::ApplyState(const char* id, int value)
{
    Orvak::Serialization::CXmlDataObject saved("GUI", Orvak::Serialization::CXmlBaseDataObject::kNamedElements);
    ASSERT_TRUE(saved.LoadFromText(StateOf(id, value).c_str(), 0));
    m_window->DeSerialize(saved);
}

ShownSkinTest::SShown ShownSkinTest::Take()
{
    Driver::Pump();
    Driver::DisplayAll();
    return {Driver::SnapshotPng(m_hostWindow), m_window->GetSize()};
}
} // namespace OrvakTest
