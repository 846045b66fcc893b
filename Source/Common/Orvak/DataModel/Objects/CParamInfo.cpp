/*
 * Keeps a parameter's type, range, default, texts and value formatter together and tells listeners
 * when they change. The single-field setters store first and notify afterwards, while SetInfo
 * replaces the whole description and notifies once. Texts pass through CopyText and the formatter
 * through an ownership holder, so copies share no storage with their source. Readers get pointers
 * and references into this object, which last only until the field behind them is replaced.
 */
#include "Orvak/DataModel/Objects/CParamInfo.h"

#include "Orvak/DataModel/Objects/CParamValueToText.h"

#include <cstring>

namespace Orvak::DataModel::Objects
{
namespace
{
// The caller owns the result. A value of 3 prints as "3" for the whole-number types and as "3.00"
// for the others.
IParamValueToText* CreateDefaultValueToText(int type)
{
    const bool whole = type == kParamTypeBoolean || type == kParamTypeInteger || type == kParamTypeTrigger;
    return new CParamValueToText(whole ? "%.0f" : "%.2f", false, "{value}");
}
} // namespace

CParamInfo::CParamInfo() : CParamInfo(kParamTypeContinuous, 0.0f, 0.0f, 0.0f, "", "", "", nullptr, 1)
{
}

// The caller's ownership flag counts only for a formatter that was passed in; the default one is
// known to nobody else, so it must be owned here.
CParamInfo::CParamInfo(int type, float min, float max, float defaultValue, const char* name, const char* unit,
                       const char* comment, IParamValueToText* valueToText, int owned)
    : m_type(type),
      m_name(CopyText(name)),
      m_unit(CopyText(unit)),
      m_comment(CopyText(comment)),
      m_min(min),
      m_max(max),
      m_default(defaultValue),
      m_valueToText(valueToText ? valueToText : CreateDefaultValueToText(type), valueToText ? owned : 1)
{
}

// The cast selects the interface constructor, which clones the formatter; without it this
// constructor would delegate to itself.
CParamInfo::CParamInfo(const CParamInfo& source)
    : CParamInfo(static_cast<const IConstParamInfo&>(source))
{
}

CParamInfo::CParamInfo(const IConstParamInfo& source)
    : m_type(source.GetType()),
      m_name(CopyText(source.GetName())),
      m_unit(CopyText(source.GetUnit())),
      m_comment(CopyText(source.GetComment())),
      m_min(source.GetMin()),
      m_max(source.GetMax()),
      m_default(source.GetDefault()),
      m_valueToText(source.GetValueToText().Clone(), 1)
{
}

CParamInfo& CParamInfo::operator=(const CParamInfo& source)
{
    // SetInfo rather than a memberwise copy, because the formatter has to be cloned and the
    // listeners of this object must stay.
    SetInfo(source);
    return *this;
}

CParamInfo& CParamInfo::operator=(const IConstParamInfo& source)
{
    SetInfo(source);
    return *this;
}

CParamInfo::~CParamInfo() = default;

const char* CParamInfo::GetName() const
{
    return TextOf(m_name);
}

const char* CParamInfo::GetComment() const
{
    return TextOf(m_comment);
}

Core::IEventProvider& CParamInfo::GetInfoChangedEventProvider()
{
    return m_infoChanged;
}

int CParamInfo::GetType() const
{
    return m_type;
}

const char* CParamInfo::GetUnit() const
{
    return TextOf(m_unit);
}

const IParamValueToText& CParamInfo::GetValueToText() const
{
    // The dereference relies on the holder never being empty: construction and SetValueToText put
    // a default formatter in the place of a null one.
    return *m_valueToText.GetObject();
}

float CParamInfo::GetMin() const
{
    return m_min;
}

float CParamInfo::GetDefault() const
{
    return m_default;
}

float CParamInfo::GetMax() const
{
    return m_max;
}

void CParamInfo::SetType(int type)
{
    if (type == m_type)
        return;
    // A default formatter made for the former type stays in use: a continuous description turned
    // into an integer one still prints "%.2f" until SetValueToText is called with null, which
    // picks by the type stored here.
    m_type = type;
    NotifyInfoChanged();
}

// The copy is made before the old text goes, so a description may be given its own text back.
void CParamInfo::SetName(const char* name)
{
    m_name = CopyText(name);
    NotifyInfoChanged();
}

void CParamInfo::SetUnit(const char* unit)
{
    m_unit = CopyText(unit);
    NotifyInfoChanged();
}

void CParamInfo::SetComment(const char* comment)
{
    m_comment = CopyText(comment);
    NotifyInfoChanged();
}

void CParamInfo::SetMin(float min)
{
    SetNumber(m_min, min);
}

void CParamInfo::SetDefault(float defaultValue)
{
    SetNumber(m_default, defaultValue);
}

void CParamInfo::SetMax(float max)
{
    SetNumber(m_max, max);
}

void CParamInfo::SetValueToText(IParamValueToText* valueToText, int owned)
{
    // The holder deletes nothing when it is handed the formatter it already holds.
    if (valueToText)
        m_valueToText.Replace(valueToText, owned);
    else
        m_valueToText.Replace(CreateDefaultValueToText(m_type), 1);
    NotifyInfoChanged();
}

void CParamInfo::SetInfo(const IConstParamInfo& source)
{
    // Everything that can fail is made first, so that a failure leaves the description whole; the
    // copies also make assignment from this description itself safe.
    CText comment = CopyText(source.GetComment());
    CText name = CopyText(source.GetName());
    CText unit = CopyText(source.GetUnit());
    IParamValueToText* valueToText = source.GetValueToText().Clone();

    m_comment = std::move(comment);
    m_default = source.GetDefault();
    m_max = source.GetMax();
    m_min = source.GetMin();
    m_name = std::move(name);
    m_type = source.GetType();
    m_unit = std::move(unit);
    // The old formatter may go only now, since the source, possibly this very description, had to
    // be cloned from it first.
    m_valueToText.Replace(valueToText, 1);
    // Notified after the last field, so that no listener sees new texts beside an old range.
    NotifyInfoChanged();
}

CParamInfo::CText CParamInfo::CopyText(const char* text)
{
    // Null and "" stay distinct: null is kept as null, "" becomes an array holding just the
    // terminator.
    if (!text)
        return nullptr;
    // The terminator is counted in, so "dB" takes three bytes.
    const size_t size = std::strlen(text) + 1;
    CText copy(new char[size]);
    std::memcpy(copy.get(), text, size);
    return copy;
}

void CParamInfo::SetNumber(float& field, float value)
{
    // Zero and negative zero compare equal, so one does not replace the other.
    if (!(value < field || value > field))
        return;
    field = value;
    NotifyInfoChanged();
}

void CParamInfo::NotifyInfoChanged()
{
    m_infoChanged.Notify();
}
} // namespace Orvak::DataModel::Objects
