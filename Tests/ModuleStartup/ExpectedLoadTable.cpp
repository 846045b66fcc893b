/*
 * Lists the load-time rows and the classes the object factory is expected to know, and checks the
 * factory against the class list. Each class entry pairs GUIDs written out as text with function
 * pointers made from the class's own type. CheckRegistrations walks the entries, asks the factory
 * for an object under the class GUID and under the interface GUID, and returns the mismatches as
 * text. The registrations must have run before it is called; building the tables doesn't call the
 * factory.
 */
#include "ModuleStartup/ExpectedLoadTable.h"

#include "Orvak/Audio/DSP/Algorithm/CEnvelopeTransformFunction.h"
#include "Orvak/Audio/Plugin/CMIDICCSetting.h"
#include "Orvak/Math/CBinaryFunctionComposition.h"
#include "Orvak/Math/CBinaryFunctionProxy.h"
#include "Orvak/Math/CBinaryFunctionsCombination.h"
#include "Orvak/Math/CConstant.h"
#include "Orvak/Math/CConstantBinaryFunction.h"
#include "Orvak/Math/CConstantComposition.h"
#include "Orvak/Math/CConstantFunction.h"
#include "Orvak/Math/CConstantsCombination.h"
#include "Orvak/Math/CFunctionProxy.h"
#include "Orvak/Math/CFunctionsCombination.h"
#include "Orvak/Math/CFunctionsComposition.h"
#include "Orvak/Math/CJoinedFunctions.h"
#include "Orvak/Math/CSweptCurvesFunction.h"
#include "Orvak/Math/CSweptValues.h"
#include "Orvak/Math/TBinaryFunction.h"
#include "Orvak/Math/TFunction.h"
#include "Orvak/Math/TFunctionsOperation.h"
#include "Orvak/Math/TLUTFunction.h"
#include "Orvak/Runtime/CObjectsFactory.h"
#include "Orvak/Runtime/TTypeGUID.h"
#include "Orvak/Serialization/CDataBuffer.h"

#include <type_traits>
#include <typeinfo>

namespace LoadTimeTest
{
using namespace Orvak::Math;
using namespace Orvak::Math::FunctionsLibrary;
using Orvak::Audio::DSP::Algorithm::CEnvelopeTransformFunction;
using Orvak::Serialization::CDataBuffer;
using Row = Orvak::Runtime::ELoadTimeRow;
using NearestTable = Orvak::Core::TLookupTable<float, Orvak::Core::TNearestInterpolator<float, float>>;
using LinearTable = Orvak::Core::TLookupTable<float, Orvak::Core::TLinearInterpolator<float, float>>;
using SplineTable = Orvak::Core::TLookupTable<float, Orvak::Core::TConstrainedSplineInterpolator<float, float>>;

// These three constants are compared by address in CheckRegistrations, so the table entries have
// to name them rather than repeat the text. Being plain literals, they are set before any code
// runs and can be used while the class table is built.
const char* const kIConstant = "{EAD44198-7EE3-4880-BC12-476597EF40AA}";
const char* const kIFunction = "{EC7456EE-AA8C-421c-B49E-3E5CA6519665}";
const char* const kIBinaryFunction = "{C3FE0CFA-7AAC-413b-B803-A9B885B86EE1}";

namespace
{
// Takes the GUID that the code itself associates with Impl. The table stores the address of this
// function, so the lookup happens when a caller asks and not while the table is being initialised.
template <class Impl>
const char* CodeGUID()
{
    return Orvak::Runtime::TTypeGUID<Impl>::Get();
}

// Asks the factory for classId seen as keyId and tells whether the result is exactly an Impl. Key
// is the static type that keyId stands for: Impl itself for the class's own GUID, or its
// interface. The types are template parameters and the GUIDs are plain strings, so each instance
// has the same signature and fits a function pointer in the table.
template <class Impl, class Key>
bool Creates(const char* classId, const char* keyId)
{
    // The cast has no run-time check, so keyId and Key must belong together; a GUID paired with
    // another type would make the pointer wrong for the lines below.
    auto* object = static_cast<Key*>(Orvak::Runtime::CreateObject(classId, keyId));
    if (object == nullptr)
        return false;
    // Through a polymorphic Key, typeid looks at the object's real class, so a class derived from
    // Impl or a different class under the same interface doesn't pass. The answer is kept in a
    // variable because the object must still exist while typeid reads it.
    const bool exact = typeid(*object) == typeid(Impl);
    // The caller owns what the factory returns. When Key is an interface, this delete needs a
    // virtual destructor there to destroy the whole Impl.
    delete object;
    return exact;
}

// Builds an entry for a class that must be creatable. For example, Present<CConstant, IConstant>
// stores Creates<CConstant, CConstant> for the class's own GUID and Creates<CConstant, IConstant>
// for kIConstant. A class without a function interface leaves Interface out and passes nullptr as
// interfaceGUID, as CDataBuffer does. The two go together: CheckRegistrations looks at
// interfaceGUID alone before it calls createsAsInterface, so a GUID without the type would lead to
// a call through a null pointer.
template <class Impl, class Interface = void>
SExpectedClass Present(const char* name, Row row, const char* classGUID, const char* interfaceGUID)
{
    // The branch is decided at compile time, so Creates<Impl, void> is not instantiated; it
    // couldn't compile, because it would dereference a void pointer.
    if constexpr (std::is_void_v<Interface>)
        return {name, row, classGUID, interfaceGUID, &CodeGUID<Impl>, &Creates<Impl, Impl>, nullptr};
    else
        return {name, row, classGUID, interfaceGUID, &CodeGUID<Impl>, &Creates<Impl, Impl>, &Creates<Impl, Interface>};
}

// For a class whose row a later subsystem fills; none is pending today.
[[maybe_unused]] SExpectedClass Pending(const char* name, Row row, const char* classGUID, const char* interfaceGUID)
{
    // The three function pointers stay null, so code that walks the table has to ask IsPending()
    // before calling them. No template argument is needed, so an entry can be listed before its
    // class can be included here.
    return {name, row, classGUID, interfaceGUID, nullptr, nullptr, nullptr};
}
} // namespace

// Pairs each row with a readable label. A row isn't the same as a class: LUTFunctions covers five
// entries of the class table, while rows such as ProductEntry and MemberNames have none. The rows
// that do have classes stand in the same order here as in kExpectedClasses, so a change to one
// table should keep the other in step.
const SExpectedRow kExpectedRows[] = {
    {Row::ProductEntry, "product entry file", true},
    {Row::XmlParserLibrary, "XML parser library", true},
    {Row::HostPlugInLibrary, "host plug-in library", false},
    {Row::ProductDescription, "product description", false},
    {Row::AudioPluginDefaultSettings, "CAudioPluginDefaultSettings", false},
    {Row::AudioPluginModel, "CAudioPluginModel", false},
    {Row::BinaryFunctionComposition, "CBinaryFunctionComposition", false},
    {Row::BinaryLibraryFunctions, "binary library functions", false},
    {Row::BinaryFunctionProxy, "CBinaryFunctionProxy", false},
    {Row::BinaryFunctionsCombination, "CBinaryFunctionsCombination", false},
    {Row::Constant, "CConstant", false},
    {Row::ConstantBinaryFunction, "CConstantBinaryFunction", false},
    {Row::ConstantComposition, "CConstantComposition", false},
    {Row::ConstantFunction, "CConstantFunction", false},
    {Row::ConstantsCombination, "CConstantsCombination", false},
    {Row::DataBuffer, "CDataBuffer", false},
    {Row::MemberNames, "dynamic object member names", false},
    {Row::DynamicObject, "CDynamicObject", false},
    {Row::EnvelopeTransformFunction, "CEnvelopeTransformFunction", false},
    {Row::UnaryLibraryFunctions, "unary library functions", false},
    {Row::FunctionProxy, "CFunctionProxy", false},
    {Row::FunctionsCombination, "CFunctionsCombination", false},
    {Row::FunctionsComposition, "CFunctionsComposition", false},
    {Row::DifferenceOperation, "TFunctionsOperation<Difference>", false},
    {Row::ProductOperation, "TFunctionsOperation<Product>", false},
    {Row::DivisionOperation, "TFunctionsOperation<Division>", false},
    {Row::SumOperation, "TFunctionsOperation<Sum>", false},
    {Row::PluginSettingsDialog, "plug-in settings dialog", true},
    {Row::JoinedFunctions, "CJoinedFunctions", false},
    {Row::LUTFunctions, "lookup-table functions", false},
    {Row::InterfaceGUIDs, "function interface GUIDs", false},
    {Row::MIDICCSetting, "CMIDICCSetting", false},
    {Row::SweptCurvesFunction, "CSweptCurvesFunction", false},
    {Row::SweptValues, "CSweptValues", false},
    {Row::MacSelectors, "Mac layer selectors", true},
    {Row::MacViewRegistry, "Mac view registry", true},
    {Row::MacWindowRegistry, "Mac window registry", true},
};
// Computed from the array, so a new row is counted without a second edit. It has to stand where
// the array's length is known; a declaration without a bound would not allow sizeof.
const size_t kExpectedRowCount = sizeof kExpectedRows / sizeof kExpectedRows[0];

// In registration order.
const SExpectedClass kExpectedClasses[] = {
    Present<CBinaryFunctionComposition, IBinaryFunction>("CBinaryFunctionComposition",
        Row::BinaryFunctionComposition, "{D9BEEC6F-C530-46c7-A19C-FF009E5E2C26}", kIBinaryFunction),
    Present<TBinaryFunction<&Average>, IBinaryFunction>("TBinaryFunction<Average>",
        Row::BinaryLibraryFunctions, "{9038848C-7E52-4f6e-AE4A-ED90434DA85A}", kIBinaryFunction),
    Present<TBinaryFunction<&Max>, IBinaryFunction>("TBinaryFunction<Max>",
        Row::BinaryLibraryFunctions, "{B48E24EF-CB0D-4bc6-B55E-370474A89CE7}", kIBinaryFunction),
    Present<TBinaryFunction<&Min>, IBinaryFunction>("TBinaryFunction<Min>",
        Row::BinaryLibraryFunctions, "{95C6E20A-3D3C-4087-AE9E-33900A0BE55C}", kIBinaryFunction),
    Present<TBinaryFunction<&Sum>, IBinaryFunction>("TBinaryFunction<Sum>",
        Row::BinaryLibraryFunctions, "{A5E6BA89-DBC5-4659-BCAB-6CAD11C0FDB3}", kIBinaryFunction),
    Present<TBinaryFunction<&Difference>, IBinaryFunction>("TBinaryFunction<Difference>",
        Row::BinaryLibraryFunctions, "{B32E9916-D75D-4a9f-B240-C07B49A87E16}", kIBinaryFunction),
    Present<TBinaryFunction<&Product>, IBinaryFunction>("TBinaryFunction<Product>",
        Row::BinaryLibraryFunctions, "{6CD1764A-CCA1-4872-B522-E5D286388A08}", kIBinaryFunction),
    Present<TBinaryFunction<&Power>, IBinaryFunction>("TBinaryFunction<Power>",
        Row::BinaryLibraryFunctions, "{F9BD87B6-6B43-4678-BF35-84EB34DC47C2}", kIBinaryFunction),
    Present<TBinaryFunction<&Division>, IBinaryFunction>("TBinaryFunction<Division>",
        Row::BinaryLibraryFunctions, "{B5669294-5F80-4c67-B405-5D4B61363532}", kIBinaryFunction),
    Present<TBinaryFunction<&Module>, IBinaryFunction>("TBinaryFunction<Module>",
        Row::BinaryLibraryFunctions, "{5300A115-1DD0-4694-B21A-6D6E1232AF8A}", kIBinaryFunction),
    Present<TBinaryFunction<&Distance>, IBinaryFunction>("TBinaryFunction<Distance>",
        Row::BinaryLibraryFunctions, "{9704DD1D-629D-45ea-AB62-D54657D47EC9}", kIBinaryFunction),
    Present<TBinaryFunction<&Equality>, IBinaryFunction>("TBinaryFunction<Equality>",
        Row::BinaryLibraryFunctions, "{63B8D979-D152-438a-87B6-B48231AA2B6E}", kIBinaryFunction),
    Present<TBinaryFunction<&NotEqual>, IBinaryFunction>("TBinaryFunction<NotEqual>",
        Row::BinaryLibraryFunctions, "{BA4B3571-18B4-41af-90BE-C43889CFB186}", kIBinaryFunction),
    Present<TBinaryFunction<&LowerThan>, IBinaryFunction>("TBinaryFunction<LowerThan>",
        Row::BinaryLibraryFunctions, "{A8DC6D2E-36B4-4c13-859A-A79594E40ABA}", kIBinaryFunction),
    Present<TBinaryFunction<&LowerThanEqual>, IBinaryFunction>("TBinaryFunction<LowerThanEqual>",
        Row::BinaryLibraryFunctions, "{AEE0F237-8EEC-43fc-B440-EFA3DC05AA2E}", kIBinaryFunction),
    Present<TBinaryFunction<&GreaterThan>, IBinaryFunction>("TBinaryFunction<GreaterThan>",
        Row::BinaryLibraryFunctions, "{7C4EE5B2-03D0-4d5c-A040-35E565535C0A}", kIBinaryFunction),
    Present<TBinaryFunction<&GreaterThanEqual>, IBinaryFunction>("TBinaryFunction<GreaterThanEqual>",
        Row::BinaryLibraryFunctions, "{1840E00F-B2A7-46e7-B48B-79ECC2E61AEA}", kIBinaryFunction),
    Present<TBinaryFunction<&And>, IBinaryFunction>("TBinaryFunction<And>",
        Row::BinaryLibraryFunctions, "{CB069C1A-0CF5-46e2-B43F-E0DDDCDC739F}", kIBinaryFunction),
    Present<TBinaryFunction<&Or>, IBinaryFunction>("TBinaryFunction<Or>",
        Row::BinaryLibraryFunctions, "{31547569-62DE-4f2d-817B-E272ACD7E188}", kIBinaryFunction),
    Present<TBinaryFunction<&X>, IBinaryFunction>("TBinaryFunction<X>",
        Row::BinaryLibraryFunctions, "{665E9CCB-3130-40d1-A010-CF45501EF826}", kIBinaryFunction),
    Present<TBinaryFunction<&Y>, IBinaryFunction>("TBinaryFunction<Y>",
        Row::BinaryLibraryFunctions, "{5B8476AC-CC3B-4cd5-9F3B-3AB71CE7E2D0}", kIBinaryFunction),
    Present<CBinaryFunctionProxy, IBinaryFunction>("CBinaryFunctionProxy",
        Row::BinaryFunctionProxy, "{3F409A8F-20F5-4531-80DA-99441215C125}", kIBinaryFunction),
    Present<CBinaryFunctionsCombination, IBinaryFunction>("CBinaryFunctionsCombination",
        Row::BinaryFunctionsCombination, "{A8FBFEF4-0FFE-41a6-83AC-D8B94B84AABF}", kIBinaryFunction),
    Present<CConstant, IConstant>("CConstant",
        Row::Constant, "{8794ACBA-1CC8-4ab8-902F-3A2C352E66CE}", kIConstant),
    Present<CConstantBinaryFunction, IBinaryFunction>("CConstantBinaryFunction",
        Row::ConstantBinaryFunction, "{D21815E0-885C-4996-B493-90E08E953055}", kIBinaryFunction),
    Present<CConstantComposition, IConstant>("CConstantComposition",
        Row::ConstantComposition, "{83F37E7C-0ABF-4083-9F35-DD6310CC0951}", kIConstant),
    Present<CConstantFunction, IFunction>("CConstantFunction",
        Row::ConstantFunction, "{72E2E475-5248-41cb-BBE2-9E1F1E4BAF30}", kIFunction),
    Present<CConstantsCombination, IConstant>("CConstantsCombination",
        Row::ConstantsCombination, "{5145420A-1DCF-449e-8AC4-0006CF96D0F2}", kIConstant),
    Present<CDataBuffer>("CDataBuffer",
        Row::DataBuffer, "{E39EF26D-BED5-40a7-8E3F-F563B4FC5CCE}", nullptr),
    Present<CEnvelopeTransformFunction, IFunction>("CEnvelopeTransformFunction",
        Row::EnvelopeTransformFunction, "{04B682F9-E95D-4c47-846E-E9E4EA5C3BF9}", kIFunction),
    Present<TFunction<&Identity>, IFunction>("TFunction<Identity>",
        Row::UnaryLibraryFunctions, "{83A9F6B1-2360-44f2-9EA2-C0A75A47A554}", kIFunction),
    Present<TFunction<&Negate>, IFunction>("TFunction<Negate>",
        Row::UnaryLibraryFunctions, "{69196412-EAD8-45aa-B0F6-BD128B2E5E8E}", kIFunction),
    Present<TFunction<&Square>, IFunction>("TFunction<Square>",
        Row::UnaryLibraryFunctions, "{F31A0DDB-1670-420a-AA0B-4AED41271DBC}", kIFunction),
    Present<TFunction<&SquareRoot>, IFunction>("TFunction<SquareRoot>",
        Row::UnaryLibraryFunctions, "{9BA5267D-D300-4315-8C25-BDF46423F139}", kIFunction),
    Present<TFunction<&Exp>, IFunction>("TFunction<Exp>",
        Row::UnaryLibraryFunctions, "{40211AEA-B310-4254-BE94-B7E5B99CE707}", kIFunction),
    Present<TFunction<&Log>, IFunction>("TFunction<Log>",
        Row::UnaryLibraryFunctions, "{7367BBAB-A156-48b9-A512-4F1912C56839}", kIFunction),
    Present<TFunction<&NormExp>, IFunction>("TFunction<NormExp>",
        Row::UnaryLibraryFunctions, "{FB1F81BF-F8E7-40ba-8EBE-403988A2E994}", kIFunction),
    Present<TFunction<&NormLog>, IFunction>("TFunction<NormLog>",
        Row::UnaryLibraryFunctions, "{94E073D9-BACD-49be-B08C-A70980F5E84E}", kIFunction),
    Present<TFunction<&NormExp1>, IFunction>("TFunction<NormExp1>",
        Row::UnaryLibraryFunctions, "{8D0E0F88-5C79-4f48-AD24-1C6BE1A8904B}", kIFunction),
    Present<TFunction<&NormLog1>, IFunction>("TFunction<NormLog1>",
        Row::UnaryLibraryFunctions, "{10DF14BD-357A-4458-905B-369AD2FD8B21}", kIFunction),
    Present<TFunction<&NormExp2>, IFunction>("TFunction<NormExp2>",
        Row::UnaryLibraryFunctions, "{47C095AC-4502-4b60-97D3-B3D3F3A7A87A}", kIFunction),
    Present<TFunction<&NormLog2>, IFunction>("TFunction<NormLog2>",
        Row::UnaryLibraryFunctions, "{716AB1B3-FEA8-4dec-B3EA-99B1CCDF852D}", kIFunction),
    Present<TFunction<&NormExp3>, IFunction>("TFunction<NormExp3>",
        Row::UnaryLibraryFunctions, "{F9CA1474-22AE-400b-AFC8-D9A077738A81}", kIFunction),
    Present<TFunction<&NormLog3>, IFunction>("TFunction<NormLog3>",
        Row::UnaryLibraryFunctions, "{7F4CF089-3DF2-40e4-83F3-736603B40160}", kIFunction),
    Present<TFunction<&TodB>, IFunction>("TFunction<TodB>",
        Row::UnaryLibraryFunctions, "{9C5BC273-DBD2-4900-B2C7-BAA8A4284487}", kIFunction),
    Present<TFunction<&FromdB>, IFunction>("TFunction<FromdB>",
        Row::UnaryLibraryFunctions, "{18C4A2D7-BD79-486a-B12E-B21F32FBBF0F}", kIFunction),
    Present<TFunction<&Not>, IFunction>("TFunction<Not>",
        Row::UnaryLibraryFunctions, "{F6D3F1CB-9FC7-414e-A0EF-A5D60928AC52}", kIFunction),
    Present<TFunction<&Cos>, IFunction>("TFunction<Cos>",
        Row::UnaryLibraryFunctions, "{8D84EA0E-1D78-4169-96A2-A6C37A8ACD46}", kIFunction),
    Present<TFunction<&Sin>, IFunction>("TFunction<Sin>",
        Row::UnaryLibraryFunctions, "{50F1B4E0-13CD-42b1-AD49-4D63F0CF2432}", kIFunction),
    Present<TFunction<&Tan>, IFunction>("TFunction<Tan>",
        Row::UnaryLibraryFunctions, "{4E0F4888-B561-4e5a-9563-315B667D1E18}", kIFunction),
    Present<TFunction<&Cosh>, IFunction>("TFunction<Cosh>",
        Row::UnaryLibraryFunctions, "{83C7C189-D7BB-4b92-899F-892D82545E44}", kIFunction),
    Present<TFunction<&Sinh>, IFunction>("TFunction<Sinh>",
        Row::UnaryLibraryFunctions, "{07429AE8-D018-4df8-B2F3-C9534773818F}", kIFunction),
    Present<TFunction<&Tanh>, IFunction>("TFunction<Tanh>",
        Row::UnaryLibraryFunctions, "{37350F24-0D6A-43ac-BAF2-EC78838DA237}", kIFunction),
    Present<TFunction<&Floor>, IFunction>("TFunction<Floor>",
        Row::UnaryLibraryFunctions, "{D40F8690-718C-4618-8C0F-0557C0DE4093}", kIFunction),
    Present<TFunction<&Ceil>, IFunction>("TFunction<Ceil>",
        Row::UnaryLibraryFunctions, "{BC7532AE-67AC-4498-9173-B49FBADBBCD8}", kIFunction),
    Present<TFunction<&Round>, IFunction>("TFunction<Round>",
        Row::UnaryLibraryFunctions, "{D5FB4F0A-614D-422e-877F-87FB9894ADCB}", kIFunction),
    Present<TFunction<&Abs>, IFunction>("TFunction<Abs>",
        Row::UnaryLibraryFunctions, "{7D162F87-5903-4052-9DE6-1A40211A5812}", kIFunction),
    Present<CFunctionProxy, IFunction>("CFunctionProxy",
        Row::FunctionProxy, "{709DCE8B-8C2B-44c4-AF00-EF02D7F53121}", kIFunction),
    Present<CFunctionsCombination, IFunction>("CFunctionsCombination",
        Row::FunctionsCombination, "{FA439331-DF20-4e00-8922-1FEEE83F9B39}", kIFunction),
    Present<CFunctionsComposition, IFunction>("CFunctionsComposition",
        Row::FunctionsComposition, "{C6B18AB7-10C4-46c3-975E-91255060ECA9}", kIFunction),
    Present<TFunctionsOperation<&Difference>, IFunction>("TFunctionsOperation<Difference>",
        Row::DifferenceOperation, "{F95377FF-6828-4a2d-8CB9-2A63C47EA65D}", kIFunction),
    Present<TFunctionsOperation<&Product>, IFunction>("TFunctionsOperation<Product>",
        Row::ProductOperation, "{3D5E106B-C306-476c-8817-24E755168A5C}", kIFunction),
    Present<TFunctionsOperation<&Division>, IFunction>("TFunctionsOperation<Division>",
        Row::DivisionOperation, "{41B8F3B2-540C-4c85-B874-FFA435C71129}", kIFunction),
    Present<TFunctionsOperation<&Sum>, IFunction>("TFunctionsOperation<Sum>",
        Row::SumOperation, "{B8280134-87FF-44ae-809E-1B645160B214}", kIFunction),
    Present<CJoinedFunctions, IFunction>("CJoinedFunctions",
        Row::JoinedFunctions, "{FEC6B81A-965B-4a54-81E8-17EE06F6E35E}", kIFunction),
    Present<TLUTFunction<NearestTable>, IFunction>("TLUTFunction<Nearest>",
        Row::LUTFunctions, "{231C870E-FE12-41c6-8C0D-922CA68AD4F4}", kIFunction),
    Present<TLUTFunction<LinearTable>, IFunction>("TLUTFunction<Linear>",
        Row::LUTFunctions, "{1AB22102-22F5-45b9-BDAF-54B85C61968F}", kIFunction),
    Present<TLUTFunction<SplineTable>, IFunction>("TLUTFunction<ConstrainedSpline>",
        Row::LUTFunctions, "{CBE364D9-829B-4dd4-91B0-69DE39D28923}", kIFunction),
    Present<TCircularLUTFunction<SplineTable>, IFunction>("TCircularLUTFunction<ConstrainedSpline>",
        Row::LUTFunctions, "{AAC13163-0B6E-4a60-A1BE-257878A0B336}", kIFunction),
    Present<TDeprecatedCircularLUTFunction<SplineTable>, IFunction>("TDeprecatedCircularLUTFunction<ConstrainedSpline>",
        Row::LUTFunctions, "{C2D27847-1FD3-461e-9E92-922EAE3D07E2}", kIFunction),
    Present<Orvak::Audio::Plugin::CMIDICCSetting>("CMIDICCSetting",
        Row::MIDICCSetting, "{F6541269-6409-4db8-B203-22D1BA7AD106}", nullptr),
    Present<CSweptCurvesFunction, IBinaryFunction>("CSweptCurvesFunction",
        Row::SweptCurvesFunction, "{D4E5AB2C-72BD-446e-BC18-BA7745DCA94A}", kIBinaryFunction),
    Present<CSweptValues, IFunction>("CSweptValues",
        Row::SweptValues, "{852FDB81-5DDA-4440-9598-AF98A8CFBC3D}", kIFunction),
};
// Counts classes, not rows. Some operations appear under two templates, such as
// TBinaryFunction<Sum> and TFunctionsOperation<Sum>; they are separate classes with separate
// GUIDs, and each has its own entry.
const size_t kExpectedClassCount = sizeof kExpectedClasses / sizeof kExpectedClasses[0];

// Collects what goes wrong, one line per fault, such as "CConstant: its own GUID creates no object
// of the class". An empty string means that no check failed. A fault doesn't stop the walk, so one
// class can add several lines and one run reports on the whole table. The row and the GUID taken
// from the code are not compared here: the checks work with the GUID text in the table.
std::string CheckRegistrations()
{
    // The interfaces that each present class is tried against. An interface newly used in the
    // table belongs here too, or a wrong registration under it would go unnoticed.
    const char* const interfaces[] = {kIConstant, kIFunction, kIBinaryFunction};
    std::string faults;
    auto fault = [&faults](const SExpectedClass& expected, const char* what) {
        faults += expected.name;
        faults += ": ";
        faults += what;
        faults += "\n";
    };
    for (size_t index = 0; index < kExpectedClassCount; ++index)
    {
        const SExpectedClass& expected = kExpectedClasses[index];
        // Pending entries have to leave the loop before the checks below, which call function
        // pointers that Pending() sets to null.
        if (expected.IsPending())
        {
            // Passing the class GUID twice asks for the object as its own class. While an entry is
            // pending the factory should give null; once an object appears, the entry is out of
            // date and needs a Present one in its place, which brings the full checks.
            if (Orvak::Runtime::CreateObject(expected.classGUID, expected.classGUID) != nullptr)
                fault(expected, "pending, yet its own GUID creates an object (complete its entry)");
            continue;
        }
        // A missing registration and a GUID that differs from the registered one both give false
        // here and share one message.
        if (!expected.createsAsClass(expected.classGUID, expected.classGUID))
            fault(expected, "its own GUID creates no object of the class");
        // The order of the two conditions matters: createsAsInterface is null for classes without
        // an interfaceGUID. This check finds a class that can be created under its own GUID but
        // not through its interface.
        if (expected.interfaceGUID != nullptr && !expected.createsAsInterface(expected.classGUID, expected.interfaceGUID))
            fault(expected, "its interface's GUID creates no object of the class");
        // Tries the interfaces that the class isn't listed under, each of which must give null.
        // For CConstant these are kIFunction and kIBinaryFunction; for CDataBuffer, whose
        // interfaceGUID is null, all three. The test against expected.interfaceGUID compares
        // pointers and not text, so an entry that spelled out its interface's GUID could be tried
        // under it here and reported as a fault.
        for (const char* other : interfaces)
            if (other != expected.interfaceGUID && Orvak::Runtime::CreateObject(expected.classGUID, other) != nullptr)
                fault(expected, "creates an object for an interface it is not registered under");
    }
    return faults;
}
} // namespace LoadTimeTest
