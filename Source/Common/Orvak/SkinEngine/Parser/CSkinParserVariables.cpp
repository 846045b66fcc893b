// The reserved elements that set variables, read other files and name scripts.

#include "Orvak/CoreUtilities/CMemMessageLog.h"
#include "Orvak/SkinEngine/Parser/CSkinParser.h"
#include "Orvak/SkinEngine/Parser/FloatToString.h"
#include "Orvak/SkinEngine/Parser/IConstantFormulaEvaluator.h"
#include "Orvak/SkinEngine/Parser/SkinParserVocabulary.h"

#include <cmath>

namespace Orvak::SkinEngine
{
using Orvak::Containers::CNamedAttributes;
using Orvak::Containers::IConstNamedAttributes;
using Orvak::Core::CCharString;
using Orvak::Core::IMessageLog;
namespace Vocabulary = SkinParserVocabulary;

namespace
{
// Whole numbers within the int range read as integers ("12", not "12.0"); the range is tested before the
// conversion, which would be undefined outside it.
void NumberToText(float value, CCharString& text)
{
    // The upper bound is excluded because 2147483648.0f is 2^31, one more than an int holds. NaN
    // and infinities go straight to FloatToString.
    if (std::isfinite(value) && value >= -2147483648.0f && value < 2147483648.0f)
    {
        const int whole = static_cast<int>(value);
        // 12.0 converts to 12 and compares equal, so it is written as "12"; 12.5 also converts to
        // 12, differs, and falls through to FloatToString.
        if (static_cast<float>(whole) == value)
        {
            Orvak::Core::IntToString(whole, text);
            return;
        }
    }
    FloatToString(value, text, true);
}

CCharString FilePathAttribute(const IConstNamedAttributes& attributes, const char* name, const char* rootFolder)
{
    CCharString path;
    path.Attach(CNamedAttributes::GetFilePathValue(attributes, name, rootFolder));
    return path;
}
} // namespace

bool CSkinParser::OnVariableStart(const IConstNamedAttributes& attributes)
{
    const char* id = attributes.GetValue(Vocabulary::kId);
    if (!id || !*id)
    {
        LogMessage(IMessageLog::kError, "mandatory id for VARIABLE attribute empty or missing");
        return false;
    }
    // The override attribute only silences the warning; the new definition goes ahead with or
    // without it.
    if (m_variables.GetValue(id) &&
        !CNamedAttributes::ValueEquals(attributes, Vocabulary::kOverride, Vocabulary::kTrue))
    {
        LogMessage(IMessageLog::kWarning,
                   std::string(id) + " variable already in use. New definition will overwrite previous one.");
    }
    // A formula takes precedence: when it is present the value attribute is not read, even if the
    // formula fails.
    if (const char* formula = attributes.GetValue(Vocabulary::kFormula))
    {
        // A refused formula returns before SetValue, so a variable that already had this id keeps
        // its earlier value.
        const std::optional<float> value = EvaluateConstantFormula(formula);
        if (!value)
        {
            LogMessage(IMessageLog::kError, std::string(id) + ":'" + formula + "' is an invalid formula.");
            return false;
        }
        CCharString text;
        NumberToText(*value, text);
        m_variables.SetValue(id, text.GetString());
        return true;
    }
    m_variables.SetValue(id, attributes.GetValue(Vocabulary::kValue));
    return true;
}

bool CSkinParser::OnLocalVariableStart(const IConstNamedAttributes& attributes)
{
    const CCharString id(attributes.GetValue(Vocabulary::kId));
    // Asked before OnVariableStart, which may set the name itself. A name that was already there
    // is not scheduled for removal, so a variable defined earlier does not disappear with this
    // element's parent.
    const bool existed = m_variables.GetValue(id.GetString()) != nullptr;
    const bool result = OnVariableStart(attributes);
    // Scheduled even when the value was refused: the name leaves with the enclosing element.
    if (!existed && id.GetLength() > 0)
        m_localVariables.push_back({m_depth - 1, id});
    return result;
}

// Keeps no record of earlier includes: the file is parsed each time, and the result of that parse
// is the element's result.
bool CSkinParser::OnIncludeStart(const IConstNamedAttributes& attributes)
{
    const CCharString path = FilePathAttribute(attributes, Vocabulary::kFile, m_rootFolder.GetString());
    return ParseFile(path.GetString());
}

bool CSkinParser::OnIncludeOnceStart(const IConstNamedAttributes& attributes)
{
    const CCharString path = FilePathAttribute(attributes, Vocabulary::kFile, m_rootFolder.GetString());
    // The path is entered before parsing, so a file that reaches itself again through this element
    // is skipped instead of recursing. A repeat counts as success, even if the first parse failed.
    if (!m_includedOnce.insert(path.GetString()).second)
        return true;
    return ParseFile(path.GetString());
}

bool CSkinParser::OnScriptStart(const IConstNamedAttributes& attributes)
{
    // The source is only checked for presence. With it the element succeeds with a warning, and
    // nothing is loaded.
    if (!attributes.GetValue(Vocabulary::kSource))
    {
        LogMessage(IMessageLog::kError, "SCRIPT: missing mandatory src attribute.");
        return false;
    }
    LogMessage(IMessageLog::kWarning, "SCRIPT: current engine does not supports scripts.");
    return true;
}

std::optional<float> CSkinParser::EvaluateConstantFormula(const char* formula) const
{
    // Without an evaluator no formula yields a value, and OnVariableStart reports each one as
    // invalid.
    if (!m_formulaEvaluator || !formula)
        return std::nullopt;
    return m_formulaEvaluator->Evaluate(formula);
}
} // namespace Orvak::SkinEngine
