#pragma once

#include "GUI/Widgets/WidgetsTestSupport.h"

#include "Orvak/DataModel/Objects/CCaptureParam.h"
#include "Orvak/DataModel/Objects/CCaptureString.h"
#include "Orvak/DataModel/Objects/CParamInfo.h"

#include <string>

// Parameters, strings and the texts of native fields for the text widgets' tests, in the 300 x 300
// key window of the native controls' tests.
namespace OrvakTest
{
// A parameter of the type and range, at the value, with a name and a unit.
void SetParam(Orvak::DataModel::Objects::CCaptureParam& param, int type, float min, float max, float value,
              const char* name = "Gain", const char* unit = "dB");
// A string with its name and default text, holding the text.
void SetString(Orvak::DataModel::Objects::CCaptureString& string, const char* text, const char* name = "Title",
               const char* defaultText = "Untitled");
// The text a native text field shows.
[[nodiscard]] std::string FieldText(NativeObject* field);
} // namespace OrvakTest
