/*
 * Turns a row of the load order into its report name, using the enumerator's value as the index
 * into a parallel array of texts.
 */
#include "Orvak/Runtime/LoadTimeRow.h"

namespace Orvak::Runtime
{
namespace
{
// The texts must stand in enumerator order, as position is the only link between the two. The
// assertion below catches a missing or extra name, but not two swapped ones.
const char* const kRowNames[] = {
    "product entry file",
    "XML parser library",
    "host plug-in library",
    "product description",
    "CAudioPluginDefaultSettings",
    "CAudioPluginModel",
    "CBinaryFunctionComposition",
    "binary library functions",
    "CBinaryFunctionProxy",
    "CBinaryFunctionsCombination",
    "CConstant",
    "CConstantBinaryFunction",
    "CConstantComposition",
    "CConstantFunction",
    "CConstantsCombination",
    "CDataBuffer",
    "dynamic object member names",
    "CDynamicObject",
    "CEnvelopeTransformFunction",
    "unary library functions",
    "CFunctionProxy",
    "CFunctionsCombination",
    "CFunctionsComposition",
    "TFunctionsOperation<Difference>",
    "TFunctionsOperation<Product>",
    "TFunctionsOperation<Division>",
    "TFunctionsOperation<Sum>",
    "plug-in settings dialog",
    "CJoinedFunctions",
    "lookup-table functions",
    "function interface GUIDs",
    "CMIDICCSetting",
    "CSweptCurvesFunction",
    "CSweptValues",
    "Mac layer selectors",
    "Mac view registry",
    "Mac window registry",
};
static_assert(sizeof kRowNames / sizeof kRowNames[0] == kLoadTimeRowCount, "one name per row");
} // namespace

const char* GetLoadTimeRowName(ELoadTimeRow row)
{
    // A negative value becomes a huge size_t here, so the one upper-bound test also turns it away
    // with null.
    const auto index = static_cast<size_t>(row);
    return index < kLoadTimeRowCount ? kRowNames[index] : nullptr;
}
} // namespace Orvak::Runtime
