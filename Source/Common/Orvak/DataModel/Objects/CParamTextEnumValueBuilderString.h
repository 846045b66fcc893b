#pragma once

#include "Orvak/DataModel/Objects/CCaptureString.h"
#include "Orvak/DataModel/Objects/CEnumToText.h"
#include "Orvak/DataModel/Objects/IParamInfo.h"

namespace Orvak::DataModel::Objects
{
// A string object whose text is the ";"-separated list of names of an enumeration parameter: each
// accepted text becomes the names shown by that parameter's description, the first name standing
// for the description's min rounded to an integer. "P-Cosine;Cosine;Linear" on a description with
// min 0 makes 0, 1 and 2 print as those names.
//
// The description receives a clone of the names that it owns, so it may outlive the builder. The
// description itself is not owned and must outlive every SetValue of the builder.
class CParamTextEnumValueBuilderString : public CCaptureString
{
public:
    // The empty text and no names; the description is left as it is until a text is set. A null
    // description makes a plain string object.
    explicit CParamTextEnumValueBuilderString(IParamInfo* info);
    ~CParamTextEnumValueBuilderString() override;

protected:
    // Stores the text, rebuilds the names and hands the description its copy of them.
    void StoreValue(const char* text) override;

private:
    [[nodiscard]] int GetFirstValue() const;

    CEnumToText m_enumToText;
    IParamInfo* m_info;
};
} // namespace Orvak::DataModel::Objects
