#pragma once

#include "Orvak/Core/CEventProvider.h"
#include "Orvak/Core/TOwnership.h"
#include "Orvak/DataModel/Objects/IParamInfo.h"

#include <memory>

namespace Orvak::DataModel::Objects
{
// The description of a parameter, held by value by parameter tables, parameter objects, curve and
// surface axes and value wrappers.
//
// Name, unit and comment are heap copies that stay null when given null. The formatter is never
// absent: without one the description makes its own. Copies never share a formatter; each owns a
// clone. Numbers and the type notify only on a real change; texts, the formatter and SetInfo
// notify on every call. Not synchronised: the holder decides which thread may change it.
class CParamInfo : public virtual IParamInfo
{
public:
    // The empty description: continuous, range and default 0, empty texts, its own formatter.
    CParamInfo();
    // A null formatter gives an owned default one whatever `owned` says: "%.0f" for boolean,
    // integer and trigger types, "%.2f" for any other, into the template "{value}".
    CParamInfo(int type, float min, float max, float defaultValue, const char* name, const char* unit,
               const char* comment, IParamValueToText* valueToText, int owned);
    // Copies the fields and owns a clone of the source's formatter; no listeners are copied.
    CParamInfo(const CParamInfo& source);
    explicit CParamInfo(const IConstParamInfo& source);
    // SetInfo: the target keeps its listeners and notifies them once.
    CParamInfo& operator=(const CParamInfo& source);
    CParamInfo& operator=(const IConstParamInfo& source);
    // The listeners are not deleted.
    ~CParamInfo() override;

    [[nodiscard]] const char* GetName() const override;
    [[nodiscard]] const char* GetComment() const override;
    Core::IEventProvider& GetInfoChangedEventProvider() override;

    [[nodiscard]] int GetType() const override;
    [[nodiscard]] const char* GetUnit() const override;
    [[nodiscard]] const IParamValueToText& GetValueToText() const override;
    [[nodiscard]] float GetMin() const override;
    [[nodiscard]] float GetDefault() const override;
    [[nodiscard]] float GetMax() const override;

    // Keeps the formatter as it is.
    void SetType(int type) override;
    void SetName(const char* name) override;
    void SetUnit(const char* unit) override;
    void SetComment(const char* comment) override;
    // Only a value less or greater than the stored one is taken: equal values and NaN on either
    // side change nothing and notify nothing.
    void SetMin(float min) override;
    void SetDefault(float defaultValue) override;
    void SetMax(float max) override;
    // Deletes the previous formatter when it was owned, unless it is the one passed again, whose
    // flag alone is then updated. A null formatter installs the type's default one, owned.
    void SetValueToText(IParamValueToText* valueToText, int owned) override;
    void SetInfo(const IConstParamInfo& source) override;

private:
    using CText = std::unique_ptr<char[]>;

    static CText CopyText(const char* text);
    static const char* TextOf(const CText& text) { return text.get(); }
    void SetNumber(float& field, float value);
    void NotifyInfoChanged();

    int m_type;
    CText m_name;
    CText m_unit;
    CText m_comment;
    float m_min;
    float m_max;
    float m_default;
    Core::TOwnership<IParamValueToText> m_valueToText;
    Core::CEventProvider m_infoChanged;
};
} // namespace Orvak::DataModel::Objects
