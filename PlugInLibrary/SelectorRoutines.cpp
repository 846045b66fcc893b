// The selector routines: plain C functions, one per answered selector, each running one operation
// of the current process group through the guarded call, and the lookup that hands them out.

#include "PlugInLibrary/CDAEError.h"
#include "PlugInLibrary/CProcessGroupInterface.h"
#include "PlugInLibrary/GuardedGroupCall.h"
#include "PlugInLibrary/LibraryState.h"
#include "PlugInLibrary/PlugInEntryPoints.h"

#include <type_traits>

namespace
{
using C = CProcessGroupInterface;

// When a routine takes the group's critical section.
enum class ESection
{
    // The default of TRoutine, so a table row that names no section gets this one. Only the rows
    // for selectors 0, 47, 75, 105 and 144 name another.
    Always,
    AboveVersion98,
    AboveVersion99,
};

// Turns a routine's section rule into the yes or no that the guarded call receives. The host
// version is asked for on each call and not kept here. With version 99, AboveVersion98 gives true
// and AboveVersion99 gives false; with version 98 both give false, and from 100 on both give true.
bool WantsSection(ESection section)
{
    const int32_t version = C::GetHostVersion();
    switch (section)
    {
    case ESection::AboveVersion98:
        return version > 98;
    case ESection::AboveVersion99:
        return version > 99;
    case ESection::Always:
        break;
    }
    // Always leaves the switch and ends here, so taking the section is the answer unless a version
    // test says otherwise.
    return true;
}

// Wraps a callable as an SGenFuncRetLong, the form in which RunOnGroup hands work to
// GuardedGroupCall. Being a template, it accepts each routine's lambda with its own type, while
// the guarded call sees only the common base and its operator().
template <typename F>
class TGroupFunc final : public SGenFuncRetLong
{
public:
    TGroupFunc(C& group, F& call)
        : m_group(group)
        , m_call(call)
    {
    }
    // The operation's own result code passes through unchanged.
    int32_t operator()() const override { return m_call(m_group); }

private:
    // Both members are references, so the object must not outlive the group or the callable.
    // RunOnGroup keeps to this by building it as a temporary within the call expression, while its
    // own parameter still holds the callable.
    C& m_group;
    F& m_call;
};

// Runs the call on the current group. Without a group nothing is called and the answer is -7003.
template <typename F>
int32_t RunOnGroup(ESection section, F call)
{
    // The pointer is fetched once, so the null test, the function object and the guarded call all
    // work on the same group.
    C* group = GetCurrentProcessGroup();
    if (group == nullptr)
        return kDAEErrNoProcessGroup;
    // The section decision is an argument, so the host version is read before the guarded call is
    // entered. The group appears twice: once for the guard itself and once for the function object
    // that runs the operation on it.
    return GuardedGroupCall(*group, TGroupFunc<F>(*group, call), WantsSection(section));
}

// The host passes 16-bit, byte and truth values widened to 32 bits: truth is any non-zero value, the
// others keep their low bits.
template <typename T>
using THostArg = std::conditional_t<std::is_integral_v<T> && sizeof(T) < sizeof(int32_t), int32_t, T>;

// Brings one widened argument back to the type the operation declares. T has to be named at each
// use, because it cannot be deduced through THostArg. For int16_t, 0x00018002 keeps the low bits
// 0x8002 and becomes -32766. Pointers and 32-bit values were not widened and pass through as they
// are.
template <typename T>
T FromHost(THostArg<T> value)
{
    // Truth is tested on all 32 bits, so 256 counts as true although its low byte is 0.
    if constexpr (std::is_same_v<T, bool>)
        return value != 0;
    else
        return static_cast<T>(value);
}

// The routine of an operation whose arguments arrive in host order.
template <auto Op, ESection Section = ESection::Always>
struct TRoutine;

// Takes the parameter types from the member pointer itself, so a table row names only the
// operation and, where needed, a section. It matches non-const members of the interface that
// return int32_t. For other operations only the primary template is left, which has no definition,
// so such a row does not compile.
template <typename... P, int32_t (C::*Op)(P...), ESection Section>
struct TRoutine<Op, Section>
{
    // The signature the host sees: an operation taking (uint32_t, int32_t, int16_t, bool) gets a
    // routine taking (uint32_t, int32_t, int32_t, int32_t). Being static, it has an ordinary
    // function address that As can convert, with no object behind it.
    static int32_t Call(THostArg<P>... args)
    {
        // P and args expand in step, so each argument is narrowed to its own parameter's type and
        // the order stays the host's. Capturing by reference is enough here, since the lambda is
        // used only until RunOnGroup returns and the arguments live until then.
        return RunOnGroup(Section, [&](C& group) { return (group.*Op)(FromHost<P>(args)...); });
    }
};

// GetLatency is overloaded, and its bare address cannot be given to an auto template parameter.
// The casts pick one overload each by the width of the result: the 16-bit one serves selector 80,
// the 32-bit one selector 145.
constexpr auto kGetLatency16 = static_cast<int32_t (C::*)(uint32_t, int32_t, int16_t*)>(&C::GetLatency);
constexpr auto kGetLatency32 = static_cast<int32_t (C::*)(uint32_t, int32_t, int32_t*)>(&C::GetLatency);

// Selectors the library answers itself.
int32_t AnswerZero()
{
    // No group is looked up, so these selectors answer 0 even when the others would answer -7003.
    // The conversion in As accepts this function only for prototypes without parameters, so a
    // selector that takes arguments needs a function of its own, as selector 98 has.
    return 0;
}

// Serves selector 98 without a group. The first three parameters stay unnamed because they are not
// used, but they must remain for the signature to match the prototype.
int32_t ClearFourthArgument(uint32_t, int32_t, int32_t, uint8_t* flag)
{
    // Exactly one byte is cleared; a null pointer is skipped and the answer is still 0.
    if (flag != nullptr)
        *flag = 0;
    return 0;
}

// Routines that shape their arguments.
int32_t HostRequest59Routine(uint32_t type, int32_t inst, int32_t value1, int32_t value2, int16_t* result)
{
    // The host sends the type first, but the operation takes it third, after the instance and
    // value1. TRoutine keeps the host's order and so cannot serve this selector. Take care when
    // editing the list: integers convert to one another silently, so a swapped pair may still
    // compile.
    return RunOnGroup(ESection::Always,
        [&](C& group) { return group.HostRequest59(inst, value1, type, value2, result); });
}

// Serves the selectors whose routine returns a pointer instead of a result code. The adapter
// delivers the pointer through its last argument, and its code only decides whether that pointer
// is passed on. The host therefore gets the same null for a missing group, for a failed operation
// and for one that succeeded with a null pointer.
template <typename R, int32_t (C::*Adapter)(uint32_t, int32_t, int32_t, R*)>
R PointerRoutine(uint32_t type, int32_t inst, int32_t value)
{
    // Starting from null gives a defined answer when the call succeeds without storing a pointer.
    R pointer = nullptr;
    const int32_t result =
        RunOnGroup(ESection::Always, [&](C& group) { return (group.*Adapter)(type, inst, value, &pointer); });
    // A pointer stored before a failure is dropped here. Without a group the result is -7003, so
    // that case ends in null too.
    return result == 0 ? pointer : nullptr;
}

// R is the handle type itself, so the adapter has to take an SFicTDMAutoElem*** as its last
// argument; another type there would not match the template parameter.
SFicTDMAutoElem** HostRequest73Routine(uint32_t type, int32_t inst, int32_t value)
{
    return PointerRoutine<SFicTDMAutoElem**, &C::CallHostRequest73>(type, inst, value);
}

// Same path as selector 73, with an untyped pointer: the adapter stores through a void**.
void* HostRequest74Routine(uint32_t type, int32_t inst, int32_t value)
{
    return PointerRoutine<void*, &C::CallHostRequest74>(type, inst, value);
}

// The host sends type, instance and control as separate words, while the operation takes them as
// one specifier. The value, the text and its length follow unchanged.
int32_t GetControlValueStringCRoutine(uint32_t type, int32_t inst, int32_t control, int32_t value, char* text,
    int32_t length)
{
    // A local object whose address goes into the call, so the pointer is good only until this
    // routine returns.
    C::SControlSpecifier specifier{type, inst, control};
    return RunOnGroup(ESection::Always,
        [&](C& group) { return group.CallGetControlValueStringC(&specifier, value, text, length); });
}

// Folds the first three words into a specifier as selector 90 does. The other four arguments keep
// their order and need no narrowing: they are pointers or full 32-bit values.
int32_t GetControlNameOfLengthRoutine(uint32_t type, int32_t inst, int32_t control, char* text, int32_t length,
    uint32_t value, int16_t* result)
{
    C::SControlSpecifier specifier{type, inst, control};
    return RunOnGroup(ESection::Always,
        [&](C& group) { return group.CallGetControlNameOfLength(&specifier, text, length, value, result); });
}

// The three values arrive widened and become 16-bit parts of the specifier. Only the low bits
// count: 0x00010003 is stored as 3, and 0x0000FFFF as -1.
int32_t HostRequest96Routine(uint32_t type, int32_t inst, int32_t value1, int32_t value2, int32_t value3,
    int16_t* result)
{
    C::SParamSpecifier specifier{type, inst, FromHost<int16_t>(value1), FromHost<int16_t>(value2),
        FromHost<int16_t>(value3)};
    // The specifier is captured by reference and passed by address, so the operation works on this
    // one local copy.
    return RunOnGroup(ESection::Always, [&](C& group) { return group.CallHostRequest96(&specifier, result); });
}

// Builds the same specifier as selector 96 from the first five arguments. The fourth value does
// not belong to it and travels as an argument of its own.
int32_t HostRequest97Routine(uint32_t type, int32_t inst, int32_t value1, int32_t value2, int32_t value3,
    int32_t value4, char* text)
{
    C::SParamSpecifier specifier{type, inst, FromHost<int16_t>(value1), FromHost<int16_t>(value2),
        FromHost<int16_t>(value3)};
    // The fourth value is narrowed to 16 bits here, like the three in the specifier, because this
    // hand-written routine does not get the conversion that TRoutine applies.
    return RunOnGroup(ESection::Always,
        [&](C& group) { return group.CallHostRequest97(&specifier, FromHost<int16_t>(value4), text); });
}

// The specifier holds only type and instance here. The first value stays a full unsigned 32-bit
// word, while the other three are cut to 16 bits, so both 0xFFFFFFFF and 0x0000FFFF arrive as -1
// in those places.
int32_t GetPageTableEntryRoutine(uint32_t type, int32_t inst, uint32_t value1, int32_t value2, int32_t value3,
    int32_t value4)
{
    C::SProcessSpecifier specifier{type, inst};
    return RunOnGroup(ESection::Always, [&](C& group) {
        return group.CallGetPageTableEntry(&specifier, value1, FromHost<int16_t>(value2), FromHost<int16_t>(value3),
            FromHost<int16_t>(value4));
    });
}

// The four trailing words form two specifiers crosswise: the fifth argument goes with the third
// and the sixth with the fourth. For trailing words 10, 20, 30, 40 the first specifier is {30, 10}
// and the second {40, 20}. Pairing neighbours instead would mix the two up.
int32_t FindCompatibleTypeForStemsRoutine(SFicPlugInSpec* spec, int32_t count, int32_t word3, int32_t word4,
    int32_t word5, int32_t word6)
{
    C::SStemSpecifier first{word5, word3};
    C::SStemSpecifier second{word6, word4};
    // Both specifiers are locals passed by address, so they last only for this call; the spec and
    // the count go on as the host gave them.
    return RunOnGroup(ESection::Always,
        [&](C& group) { return group.CallFindCompatibleTypeForStems(spec, count, &first, &second); });
}

// A routine as the lookup hands it out; the conversion checks it against the host's prototype.
template <typename Prototype>
PIGenericRoutine As(Prototype* routine)
{
    // The cast changes only the pointer's type. Whoever calls the routine must first convert it
    // back to the prototype of its selector, since calling through another function type is
    // undefined. Rows name the prototype explicitly, so a routine with a different signature is
    // refused before it reaches this cast.
    return reinterpret_cast<PIGenericRoutine>(routine);
}

// The position in the table is the selector number, so an unanswered selector needs its nullptr
// row: dropping the one for 11 would shift every later routine down by one. As checks a routine
// against the prototype named in its row, but nothing compares the number in that name with the
// position. Rows left off the end would be null and so count as unanswered, while surplus rows
// would not compile.
const PIGenericRoutine kRoutines[kPISelectorCount] = {
    As<PISelector0Routine>(&TRoutine<&CProcessGroupInterface::DrawView, ESection::AboveVersion98>::Call),
    As<PISelector1Routine>(&TRoutine<&CProcessGroupInterface::ViewMouseDown>::Call),
    As<PISelector2Routine>(&TRoutine<&CProcessGroupInterface::ViewKeyDown>::Call),
    As<PISelector3Routine>(&TRoutine<&CProcessGroupInterface::Idle>::Call),
    As<PISelector4Routine>(&TRoutine<&CProcessGroupInterface::GetViewRect>::Call),
    As<PISelector5Routine>(&TRoutine<&CProcessGroupInterface::GetProcessTypeName>::Call),
    As<PISelector6Routine>(&TRoutine<&CProcessGroupInterface::GetProcessTypeIDs>::Call),
    As<PISelector7Routine>(&TRoutine<&CProcessGroupInterface::SetSampleRate>::Call),
    As<PISelector8Routine>(&TRoutine<&CProcessGroupInterface::ActivateView>::Call),
    As<PISelector9Routine>(&TRoutine<&CProcessGroupInterface::DeactivateView>::Call),
    As<PISelector10Routine>(&TRoutine<&CProcessGroupInterface::GetNumInputChannels>::Call),
    nullptr, // 11
    As<PISelector12Routine>(&TRoutine<&CProcessGroupInterface::GetName>::Call),
    nullptr, // 13
    As<PISelector14Routine>(&TRoutine<&CProcessGroupInterface::CallSetHostCallback>::Call),
    As<PISelector15Routine>(&TRoutine<&CProcessGroupInterface::HostRequest15>::Call),
    As<PISelector16Routine>(&TRoutine<&CProcessGroupInterface::HostRequest16>::Call),
    As<PISelector17Routine>(&TRoutine<&CProcessGroupInterface::GetNumOutputChannels>::Call),
    As<PISelector18Routine>(&TRoutine<&CProcessGroupInterface::HostRequest18>::Call),
    As<PISelector19Routine>(&TRoutine<&CProcessGroupInterface::CreateProcess>::Call),
    As<PISelector20Routine>(&TRoutine<&CProcessGroupInterface::DeleteProcess>::Call),
    nullptr, // 21
    As<PISelector22Routine>(&TRoutine<&CProcessGroupInterface::GetNumProcessTypes>::Call),
    As<PISelector23Routine>(&TRoutine<&CProcessGroupInterface::SetNumInputs>::Call),
    As<PISelector24Routine>(&TRoutine<&CProcessGroupInterface::SetNumOutputs>::Call),
    As<PISelector25Routine>(&TRoutine<&CProcessGroupInterface::HostRequest25>::Call),
    nullptr, // 26
    As<PISelector27Routine>(&TRoutine<&CProcessGroupInterface::IsInputConnected>::Call),
    As<PISelector28Routine>(&TRoutine<&CProcessGroupInterface::HostRequest28>::Call),
    As<PISelector29Routine>(&TRoutine<&CProcessGroupInterface::IsOutputConnected>::Call),
    As<PISelector30Routine>(&TRoutine<&CProcessGroupInterface::ConnectInput>::Call),
    As<PISelector31Routine>(&TRoutine<&CProcessGroupInterface::ConnectOutput>::Call),
    As<PISelector32Routine>(&TRoutine<&CProcessGroupInterface::DisconnectInput>::Call),
    As<PISelector33Routine>(&TRoutine<&CProcessGroupInterface::DisconnectOutput>::Call),
    nullptr, // 34
    As<PISelector35Routine>(&TRoutine<&CProcessGroupInterface::HostRequest35>::Call),
    As<PISelector36Routine>(&TRoutine<&CProcessGroupInterface::HostRequest36>::Call),
    As<PISelector37Routine>(&TRoutine<&CProcessGroupInterface::HostRequest37>::Call),
    As<PISelector38Routine>(&TRoutine<&CProcessGroupInterface::SetHostContext>::Call),
    As<PISelector39Routine>(&TRoutine<&CProcessGroupInterface::SetBypassed>::Call),
    As<PISelector40Routine>(&TRoutine<&CProcessGroupInterface::GetNumControls>::Call),
    As<PISelector41Routine>(&TRoutine<&CProcessGroupInterface::GetControlFlag>::Call),
    As<PISelector42Routine>(&TRoutine<&CProcessGroupInterface::GetControlNumSteps>::Call),
    As<PISelector43Routine>(&AnswerZero),
    As<PISelector44Routine>(&TRoutine<&CProcessGroupInterface::GetControlName>::Call),
    As<PISelector45Routine>(&TRoutine<&CProcessGroupInterface::GetControlValue>::Call),
    As<PISelector46Routine>(&TRoutine<&CProcessGroupInterface::SetControlValue>::Call),
    As<PISelector47Routine>(&TRoutine<&CProcessGroupInterface::SetViewPort, ESection::AboveVersion98>::Call),
    As<PISelector48Routine>(&TRoutine<&CProcessGroupInterface::OffsetView>::Call),
    As<PISelector49Routine>(&TRoutine<&CProcessGroupInterface::HandleAutoTimeRamp>::Call),
    As<PISelector50Routine>(&TRoutine<&CProcessGroupInterface::HostRequest50>::Call),
    As<PISelector51Routine>(&TRoutine<&CProcessGroupInterface::IsBypassed>::Call),
    As<PISelector52Routine>(&TRoutine<&CProcessGroupInterface::HostRequest52>::Call),
    As<PISelector53Routine>(&TRoutine<&CProcessGroupInterface::GetMeterCount>::Call),
    As<PISelector54Routine>(&TRoutine<&CProcessGroupInterface::GetMeterValues>::Call),
    As<PISelector55Routine>(&TRoutine<&CProcessGroupInterface::HostRequest55>::Call),
    As<PISelector56Routine>(&AnswerZero),
    As<PISelector57Routine>(&AnswerZero),
    As<PISelector58Routine>(&AnswerZero),
    As<PISelector59Routine>(&HostRequest59Routine),
    nullptr, // 60
    nullptr, // 61
    As<PISelector62Routine>(&TRoutine<&CProcessGroupInterface::GetNumChunks>::Call),
    As<PISelector63Routine>(&TRoutine<&CProcessGroupInterface::GetChunkID>::Call),
    As<PISelector64Routine>(&TRoutine<&CProcessGroupInterface::GetChunkName>::Call),
    As<PISelector65Routine>(&TRoutine<&CProcessGroupInterface::GetChunkSize>::Call),
    As<PISelector66Routine>(&TRoutine<&CProcessGroupInterface::GetChunk>::Call),
    As<PISelector67Routine>(&TRoutine<&CProcessGroupInterface::SetChunk>::Call),
    As<PISelector68Routine>(&TRoutine<&CProcessGroupInterface::FindCompatibleType>::Call),
    As<PISelector69Routine>(&TRoutine<&CProcessGroupInterface::HostRequest69>::Call),
    As<PISelector70Routine>(&TRoutine<&CProcessGroupInterface::HostRequest70>::Call),
    As<PISelector71Routine>(&TRoutine<&CProcessGroupInterface::HostRequest71>::Call),
    As<PISelector72Routine>(&TRoutine<&CProcessGroupInterface::HostRequest72>::Call),
    As<PISelector73Routine>(&HostRequest73Routine),
    As<PISelector74Routine>(&HostRequest74Routine),
    As<PISelector75Routine>(&TRoutine<&CProcessGroupInterface::HostRequest75, ESection::AboveVersion99>::Call),
    As<PISelector76Routine>(&AnswerZero),
    As<PISelector77Routine>(&AnswerZero),
    As<PISelector78Routine>(&AnswerZero),
    As<PISelector79Routine>(&TRoutine<&CProcessGroupInterface::HostRequest79>::Call),
    As<PISelector80Routine>(&TRoutine<kGetLatency16>::Call),
    As<PISelector81Routine>(&TRoutine<&CProcessGroupInterface::AdjustControlValue>::Call),
    As<PISelector82Routine>(&TRoutine<&CProcessGroupInterface::GetControlAttribute1>::Call),
    As<PISelector83Routine>(&AnswerZero),
    As<PISelector84Routine>(&AnswerZero),
    As<PISelector85Routine>(&TRoutine<&CProcessGroupInterface::GetInstanceNameID>::Call),
    As<PISelector86Routine>(&TRoutine<&CProcessGroupInterface::GetControlNameID>::Call),
    As<PISelector87Routine>(&TRoutine<&CProcessGroupInterface::GetControlIndexAt>::Call),
    As<PISelector88Routine>(&TRoutine<&CProcessGroupInterface::IsControlContinuous>::Call),
    As<PISelector89Routine>(&TRoutine<&CProcessGroupInterface::GetControlAttribute2>::Call),
    As<PISelector90Routine>(&GetControlValueStringCRoutine),
    As<PISelector91Routine>(&TRoutine<&CProcessGroupInterface::EnableProcessTypes>::Call),
    As<PISelector92Routine>(&TRoutine<&CProcessGroupInterface::HostRequest92>::Call),
    As<PISelector93Routine>(&TRoutine<&CProcessGroupInterface::HostRequest93>::Call),
    As<PISelector94Routine>(&TRoutine<&CProcessGroupInterface::GetStreamFormat>::Call),
    As<PISelector95Routine>(&TRoutine<&CProcessGroupInterface::CheckStreamFormat>::Call),
    As<PISelector96Routine>(&HostRequest96Routine),
    As<PISelector97Routine>(&HostRequest97Routine),
    As<PISelector98Routine>(&ClearFourthArgument),
    As<PISelector99Routine>(&TRoutine<&CProcessGroupInterface::UpdateControlValue>::Call),
    As<PISelector100Routine>(&TRoutine<&CProcessGroupInterface::UpdateControlValueBy>::Call),
    As<PISelector101Routine>(&TRoutine<&CProcessGroupInterface::HostRequest101>::Call),
    As<PISelector102Routine>(&TRoutine<&CProcessGroupInterface::HostRequest102>::Call),
    As<PISelector103Routine>(&TRoutine<&CProcessGroupInterface::HostRequest103>::Call),
    As<PISelector104Routine>(&TRoutine<&CProcessGroupInterface::HostRequest104>::Call),
    As<PISelector105Routine>(&TRoutine<&CProcessGroupInterface::HostRequest105, ESection::AboveVersion99>::Call),
    nullptr, // 106
    nullptr, // 107
    As<PISelector108Routine>(&TRoutine<&CProcessGroupInterface::GetStemFormatName>::Call),
    As<PISelector109Routine>(&TRoutine<&CProcessGroupInterface::GetControlDefaultValue>::Call),
    As<PISelector110Routine>(&TRoutine<&CProcessGroupInterface::GetControlChangeCount>::Call),
    As<PISelector111Routine>(&TRoutine<&CProcessGroupInterface::SetTimeCodeInfo>::Call),
    As<PISelector112Routine>(&AnswerZero),
    As<PISelector113Routine>(&AnswerZero),
    As<PISelector114Routine>(&AnswerZero),
    As<PISelector115Routine>(&AnswerZero),
    As<PISelector116Routine>(&AnswerZero),
    As<PISelector117Routine>(&AnswerZero),
    As<PISelector118Routine>(&AnswerZero),
    As<PISelector119Routine>(&AnswerZero),
    As<PISelector120Routine>(&TRoutine<&CProcessGroupInterface::GetNumPages>::Call),
    As<PISelector121Routine>(&GetPageTableEntryRoutine),
    As<PISelector122Routine>(&TRoutine<&CProcessGroupInterface::HostRequest122>::Call),
    As<PISelector123Routine>(&TRoutine<&CProcessGroupInterface::HostRequest123>::Call),
    As<PISelector124Routine>(&TRoutine<&CProcessGroupInterface::HostRequest124>::Call),
    As<PISelector125Routine>(&TRoutine<&CProcessGroupInterface::HostRequest125>::Call),
    As<PISelector126Routine>(&TRoutine<&CProcessGroupInterface::GetControlHighlight>::Call),
    As<PISelector127Routine>(&TRoutine<&CProcessGroupInterface::SetControlHighlight>::Call),
    As<PISelector128Routine>(&TRoutine<&CProcessGroupInterface::CompareChunk>::Call),
    As<PISelector129Routine>(&TRoutine<&CProcessGroupInterface::HasPageTable>::Call),
    As<PISelector130Routine>(&TRoutine<&CProcessGroupInterface::HostRequest130>::Call),
    As<PISelector131Routine>(&GetControlNameOfLengthRoutine),
    As<PISelector132Routine>(&TRoutine<&CProcessGroupInterface::GetMasterBypassControl>::Call),
    As<PISelector133Routine>(&TRoutine<&CProcessGroupInterface::HostRequest133>::Call),
    As<PISelector134Routine>(&TRoutine<&CProcessGroupInterface::HostRequest134>::Call),
    As<PISelector135Routine>(&TRoutine<&CProcessGroupInterface::GetMasterBypassControlIf>::Call),
    As<PISelector136Routine>(&TRoutine<&CProcessGroupInterface::HostRequest136>::Call),
    As<PISelector137Routine>(&TRoutine<&CProcessGroupInterface::GetStemFormats>::Call),
    As<PISelector138Routine>(&FindCompatibleTypeForStemsRoutine),
    As<PISelector139Routine>(&TRoutine<&CProcessGroupInterface::SetPlugInSpec>::Call),
    As<PISelector140Routine>(&TRoutine<&CProcessGroupInterface::GetPlugInSpec>::Call),
    As<PISelector141Routine>(&TRoutine<&CProcessGroupInterface::HostRequest141>::Call),
    As<PISelector142Routine>(&TRoutine<&CProcessGroupInterface::HostRequest142>::Call),
    As<PISelector143Routine>(&TRoutine<&CProcessGroupInterface::HostRequest143>::Call),
    As<PISelector144Routine>(&TRoutine<&CProcessGroupInterface::HostRequest144, ESection::AboveVersion99>::Call),
    As<PISelector145Routine>(&TRoutine<kGetLatency32>::Call),
    As<PISelector146Routine>(&TRoutine<&CProcessGroupInterface::HostRequest146>::Call),
    As<PISelector147Routine>(&TRoutine<&CProcessGroupInterface::CountMetersOfType>::Call),
    As<PISelector148Routine>(&TRoutine<&CProcessGroupInterface::GetMeterIndexOfType>::Call),
    As<PISelector149Routine>(&TRoutine<&CProcessGroupInterface::GetMeterClipState>::Call),
    As<PISelector150Routine>(&TRoutine<&CProcessGroupInterface::ClearMeterClipState>::Call),
    As<PISelector151Routine>(&TRoutine<&CProcessGroupInterface::HostRequest151>::Call),
    As<PISelector152Routine>(&TRoutine<&CProcessGroupInterface::HostRequest152>::Call),
    As<PISelector153Routine>(&TRoutine<&CProcessGroupInterface::HostRequest153>::Call),
    As<PISelector154Routine>(&TRoutine<&CProcessGroupInterface::HostRequest154>::Call),
    As<PISelector155Routine>(&TRoutine<&CProcessGroupInterface::HostRequest155>::Call),
    As<PISelector156Routine>(&TRoutine<&CProcessGroupInterface::HostRequest156>::Call),
    As<PISelector157Routine>(&TRoutine<&CProcessGroupInterface::HostRequest157>::Call),
    As<PISelector158Routine>(&TRoutine<&CProcessGroupInterface::HostRequest158>::Call),
    As<PISelector159Routine>(&TRoutine<&CProcessGroupInterface::HostRequest159>::Call),
    As<PISelector160Routine>(&TRoutine<&CProcessGroupInterface::HostRequest160>::Call),
    As<PISelector161Routine>(&TRoutine<&CProcessGroupInterface::HostRequest161>::Call),
    As<PISelector162Routine>(&TRoutine<&CProcessGroupInterface::HostRequest162>::Call),
    As<PISelector163Routine>(&TRoutine<&CProcessGroupInterface::HostRequest163>::Call),
    As<PISelector164Routine>(&TRoutine<&CProcessGroupInterface::HostRequest164>::Call),
    As<PISelector165Routine>(&TRoutine<&CProcessGroupInterface::HostRequest165>::Call),
    As<PISelector166Routine>(&TRoutine<&CProcessGroupInterface::HostRequest166>::Call),
    As<PISelector167Routine>(&TRoutine<&CProcessGroupInterface::HostRequest167>::Call),
    As<PISelector168Routine>(&TRoutine<&CProcessGroupInterface::HostRequest168>::Call),
    As<PISelector169Routine>(&TRoutine<&CProcessGroupInterface::HostRequest169>::Call),
    As<PISelector170Routine>(&TRoutine<&CProcessGroupInterface::HostRequest170>::Call),
    As<PISelector171Routine>(&TRoutine<&CProcessGroupInterface::HostRequest171>::Call),
    As<PISelector172Routine>(&TRoutine<&CProcessGroupInterface::GetACFUnknown>::Call),
    As<PISelector173Routine>(&TRoutine<&CProcessGroupInterface::HostRequest173>::Call),
};
} // namespace

// Only finds the routine and never runs it, so it needs no process group. A lookup can succeed
// while no group is set; a routine that needs one then answers -7003, or null if it returns a
// pointer, when it is called.
int32_t LookUpSelectorRoutine(uint32_t selector, PIGenericRoutine* routine)
{
    // Without a place for the answer nothing can be stored, so this test must come before the
    // first write.
    if (routine == nullptr)
        return kDAEErrNoRoutine;
    *routine = nullptr;
    // The range test has to stand first, as it keeps the table from being indexed past its end.
    // The selector is unsigned, so a -1 arrives as 4294967295 and fails it. The output was set to
    // null just before, which leaves no stale pointer behind on this return; selector 11, for
    // example, is in range but ends here because its row is null.
    if (selector >= kPISelectorCount || kRoutines[selector] == nullptr)
        return kDAEErrNoRoutine;
    *routine = kRoutines[selector];
    return 0;
}
