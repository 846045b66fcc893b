#pragma once

// The reserved words of the skin language, which the parser handles itself whatever the owner registers.

namespace Orvak::SkinEngine::SkinParserVocabulary
{
// Reserved elements.
constexpr const char* kRepeat = "REPEAT";
constexpr const char* kTemplate = "TEMPLATE";
constexpr const char* kInclude = "INCLUDE";
constexpr const char* kIncludeOnce = "INCLUDE_ONCE";
constexpr const char* kDefine = "DEFINE";
constexpr const char* kUndefine = "UNDEFINE";
constexpr const char* kVariable = "VARIABLE";
constexpr const char* kLocalVariable = "LOCAL_VARIABLE";
constexpr const char* kScript = "SCRIPT";
// Marks where a template's user puts its own children; recorded, never handled.
constexpr const char* kTemplateInnerContent = "TEMPLATE_INNER_CONTENT";

// Attributes of the reserved elements, and the one value "override" must have.
constexpr const char* kSource = "src";
constexpr const char* kIndexName = "index_name";
constexpr const char* kId = "id";
constexpr const char* kTrue = "true";
constexpr const char* kOverride = "override";
constexpr const char* kFormula = "formula";
constexpr const char* kValue = "value";
constexpr const char* kFile = "file";
constexpr const char* kBaseType = "base_type";
} // namespace Orvak::SkinEngine::SkinParserVocabulary
