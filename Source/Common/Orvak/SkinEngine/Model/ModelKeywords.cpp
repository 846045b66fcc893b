/*
 * Turns the text of a keyword attribute into the integer code that the data model uses. Each
 * public reader hands its own word table and its own default code to one shared search, so a new
 * word needs only a new table row.
 */
#include "Orvak/SkinEngine/Model/ModelKeywords.h"

#include "Orvak/Containers/IConstNamedAttributes.h"
#include "Orvak/DataModel/Objects/EParamValueCurve.h"
#include "Orvak/DataModel/Objects/IParamInfo.h"

#include <cstring>

namespace Orvak::SkinEngine
{
namespace
{
struct SKeyword
{
    const char* word;
    int code;
};

// N is deduced from the table, so the search always covers its whole length. A missing attribute
// and an unknown word give the same fallback, and a caller cannot tell them apart.
template <size_t N>
int ReadKeyword(const Containers::IConstNamedAttributes& attributes, const char* name, const SKeyword (&words)[N],
                int fallback)
{
    const char* value = attributes.GetValue(name);
    // strcmp needs a real string, so a null value has to leave before the loop.
    if (value == nullptr)
        return fallback;
    for (const SKeyword& keyword : words)
        if (std::strcmp(value, keyword.word) == 0)
            return keyword.code;
    return fallback;
}

// There is no row for the continuous type: it is the fallback that ReadParamType passes.
const SKeyword kParamTypes[] = {
    {"boolean", DataModel::Objects::kParamTypeBoolean},
    {"integer", DataModel::Objects::kParamTypeInteger},
    {"enumeration", DataModel::Objects::kParamTypeInteger},
};

// The order of the rows does not matter, since whole words are compared: "log" does not match
// "log3".
const SKeyword kResponseCurves[] = {
    {"log3", DataModel::Objects::kParamValueCurveLog3}, {"log2", DataModel::Objects::kParamValueCurveLog2},
    {"log1", DataModel::Objects::kParamValueCurveLog1}, {"square_root", DataModel::Objects::kParamValueCurveSquareRoot},
    {"log", DataModel::Objects::kParamValueCurveLog},   {"exp", DataModel::Objects::kParamValueCurveExp},
    {"square", DataModel::Objects::kParamValueCurveSquare}, {"exp1", DataModel::Objects::kParamValueCurveExp1},
    {"exp2", DataModel::Objects::kParamValueCurveExp2}, {"exp3", DataModel::Objects::kParamValueCurveExp3},
};
} // namespace

int ReadParamType(const Containers::IConstNamedAttributes& attributes, const char* name)
{
    return ReadKeyword(attributes, name, kParamTypes, DataModel::Objects::kParamTypeContinuous);
}

int ReadResponseCurve(const Containers::IConstNamedAttributes& attributes, const char* name)
{
    return ReadKeyword(attributes, name, kResponseCurves, DataModel::Objects::kParamValueCurveLinear);
}
} // namespace Orvak::SkinEngine
