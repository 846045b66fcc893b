#include "DataModel/GUIWidgets/TextWidgetsTestSupport.h"

#include "Orvak/GUI/Mac/NativeClassBuilder.h"
#include "Platform/Foundation/String.h"
#include "Platform/Runtime/Autorelease.h"
#include "Platform/Runtime/MessageSend.h"

namespace OrvakTest
{
using Orvak::DataModel::Objects::CParamInfo;

void SetParam(Orvak::DataModel::Objects::CCaptureParam& param, int type, float min, float max, float value,
              const char* name, const char* unit)
{
    param.GetInfo().SetInfo(CParamInfo(type, min, max, min, name, unit, nullptr, nullptr, 1));
    param.SetValue(value);
}

void SetString(Orvak::DataModel::Objects::CCaptureString& string, const char* text, const char* name,
               const char* defaultText)
{
    string.GetInfo().SetName(name);
    string.GetInfo().SetDefault(defaultText);
    string.SetValue(text);
}

std::string FieldText(NativeObject* field)
{
    const Platform::Runtime::CAutoreleaseScope pool;
    return Platform::Foundation::StringText(
        Platform::Runtime::Send<NativeObject*>(field, Orvak::GUI::NativeSelector::Register("stringValue")));
}
} // namespace OrvakTest
