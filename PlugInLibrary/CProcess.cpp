/*
 * Links the controls of one plug-in instance to the host's requests, to the editor view and to the
 * engine's named tokens. Initialize builds the view and, when an engine exists, reserves a name
 * and three listeners for each control; Terminate undoes this. With an engine, SetControlValue
 * only asks for a change by token, UpdateControlValue stores and announces it, and the
 * announcement comes back through DispatchEngineTokens to refresh the view. Without one,
 * SetControlValue stores and refreshes directly. Controls are numbered from 1, and slot 0 of the
 * per-control arrays stays zero.
 */
#include "PlugInLibrary/CProcess.h"

#include "PlugInLibrary/CDAEError.h"
#include "PlugInLibrary/CControlView.h"
#include "PlugInLibrary/CItemListView.h"
#include "PlugInLibrary/CPlugInView.h"
#include "PlugInLibrary/EngineConnection.h"
#include "PlugInLibrary/HostFrameworks.h"
#include "PlugInLibrary/CProcessGroupInterface.h"
#include "PlugInLibrary/CProcessType.h"
#include "PlugInLibrary/LibraryState.h"
#include "Platform/Carbon/EventManager.h"
#include "Platform/Carbon/TextUtilities.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <new>

namespace
{
constexpr uint32_t Code(const char (&c)[5])
{
    // The first letter lands in the highest byte, so "NONE" becomes 0x4E4F4E45, the value of
    // CPlugInView::kNoID. The casts to uint8_t keep a letter above 0x7F from spreading its sign
    // over the other bytes.
    return uint32_t{static_cast<uint8_t>(c[0])} << 24 | uint32_t{static_cast<uint8_t>(c[1])} << 16 |
           uint32_t{static_cast<uint8_t>(c[2])} << 8 | uint32_t{static_cast<uint8_t>(c[3])};
}

constexpr uint32_t kCurrentValue = Code("CURV");
constexpr uint32_t kGetValue = Code("GETV");
constexpr uint32_t kSetValue = Code("SETV");
constexpr uint32_t kValue = Code("CAVL");
constexpr uint32_t kHighlight = Code("CHIL");
constexpr uint32_t kTouch = Code("CTCH");
constexpr uint32_t kGiveAccess = Code("GIAC");
constexpr uint32_t kNoCode = Code("NONE");
constexpr int32_t kListenerObjectType = 56;
// SendToken chooses the payload by these sizes: 42 carries the 32-bit value, 44 the two words and
// 38 neither.
constexpr uint16_t kValueTokenSize = 42;
constexpr uint16_t kTouchTokenSize = 44;
constexpr uint16_t kBareTokenSize = 38;
constexpr int32_t kControlNameLength = 31;
// A highlight token carries words at 38, 40 and 54 and its text from 42.
constexpr size_t kHighlightTokenSize = 56;
constexpr size_t kHighlightTextOffset = 42;

int32_t SaturatedSum(int32_t value, int32_t delta)
{
    // Added in 64 bits, so a step past either end stops there: 2147483600 + 100 gives 2147483647
    // instead of wrapping to a negative value.
    const int64_t sum = int64_t{value} + delta;
    if (sum > INT32_MAX)
        return INT32_MAX;
    if (sum < INT32_MIN)
        return INT32_MIN;
    return static_cast<int32_t>(sum);
}

int16_t WordAt(const SEngineToken* token, size_t offset)
{
    int16_t word;
    std::memcpy(&word, reinterpret_cast<const uint8_t*>(token) + offset, sizeof word);
    return word;
}

template <typename T>
std::unique_ptr<T[]> NewZeroedArray(int32_t count)
{
    // The () zeroes the elements, and 0 later means no name or no listener to the methods that
    // free them. A failed allocation becomes a CDAEError instead of std::bad_alloc.
    std::unique_ptr<T[]> array(new (std::nothrow) T[static_cast<size_t>(count)]());
    if (array == nullptr)
        throw CDAEError(kDAEErrMissingObject);
    return array;
}

void ThrowIfNonZero(int32_t code)
{
    if (code != 0)
        throw CDAEError(code);
}
} // namespace

CProcess::CProcess()
{
    // A process made after the host set the rate and time code starts with them.
    if (CProcessGroupInterface* group = GetCurrentProcessGroup())
    {
        m_sampleRate = group->GetSampleRate();
        m_timeCodeCode = static_cast<int8_t>(group->GetTimeCodeInfoCode());
        m_timeCodeValue = group->GetTimeCodeInfoValue();
    }
}

CProcess::~CProcess() = default;

bool CProcess::HasEngine() const
{
    return GetEngineObject() != 0;
}

// Needs all controls added already: the arrays are sized from the current count and are later
// indexed by any valid control number. Errors leave as exceptions.
void CProcess::Initialize()
{
    m_view.reset(CreateView());
    RequireNonNull(m_view.get());
    try
    {
        m_view->Build();
    }
    catch (...)
    {
        // A half-built view is dropped, so the methods that test m_view later find null and not an
        // unfinished view.
        m_view.reset();
        throw;
    }
    if (!HasEngine())
        return;
    // One slot more than there are controls, so the control number itself is the index: 5 controls
    // use slots 1 to 5 of 6.
    const int32_t slots = m_controls.GetCount() + 1;
    m_nameIds = NewZeroedArray<int32_t>(slots);
    m_currentValueListeners = NewZeroedArray<int32_t>(slots);
    m_getValueListeners = NewZeroedArray<int32_t>(slots);
    m_setValueListeners = NewZeroedArray<int32_t>(slots);
    m_touchCounts = NewZeroedArray<int32_t>(slots);
    m_listenerTasks = NewZeroedArray<SListenerTask>(slots);
    // The order matters: control names are reserved under the instance name, and each listener is
    // bound to a control name. If a step throws, what was made stays until Terminate.
    ThrowIfNonZero(RegisterInstanceName(0));
    ThrowIfNonZero(RegisterControlNames());
    ThrowIfNonZero(CreateControlListeners());
}

void CProcess::FreeControlArrays()
{
    m_nameIds.reset();
    m_currentValueListeners.reset();
    m_getValueListeners.reset();
    m_setValueListeners.reset();
    m_touchCounts.reset();
    m_listenerTasks.reset();
}

void CProcess::Terminate()
{
    if (HasEngine())
    {
        // Listeners go first because they carry pointers into m_listenerTasks, and control names
        // go before the instance name because FreeControlNames needs its id. The arrays hold the
        // ids that these calls use, so they go last.
        DeleteControlListeners();
        FreeControlNames();
        FreeInstanceName();
        FreeControlArrays();
    }
    m_view.reset();
}

void CProcess::SetProcessType(CProcessType* type)
{
    m_type = type;
}

int32_t CProcess::Idle(EventRecord*)
{
    return DispatchEngineTokens();
}

// Serves the engine's tokens for about two ticks (1/60 second each), so that a steady stream of
// them cannot hold up the host. A token may concern another process than this one; the listener's
// task record tells which.
int32_t CProcess::DispatchEngineTokens()
{
    const int32_t engine = GetEngineObject();
    if (engine == 0)
        return 0;
    const uint32_t deadline = TickCount() + 2;
    // The signed difference survives the wrap of the tick count: started at tick 0xFFFFFFFF the
    // deadline is 1, and 0xFFFFFFFF - 1 read as signed is -2, still before it.
    while (static_cast<int32_t>(TickCount() - deadline) < 0)
    {
        SEngineToken* token = nullptr;
        void* taskValue = nullptr;
        // An error or a missing token ends the loop; the idle call below still runs.
        if (FicSDSGetTokenAndTaskVal(engine, &token, &taskValue) != 0 || token == nullptr)
            break;
        // The record that CreateControlListeners attached to the listener. Null gives no target,
        // and the token then goes to HandleToken.
        const auto* task = static_cast<const SListenerTask*>(taskValue);
        CProcess* target = task != nullptr ? task->process : nullptr;
        const int32_t index = task != nullptr ? task->index : 0;
        if (target != nullptr && token->type == kCurrentValue && token->subtype == kValue)
        {
            // UpdateControlValue stores the value before it sends this token, so only the view is
            // left to refresh.
            target->UpdateControlView(index);
        }
        else if (target != nullptr && token->type == kGetValue && token->subtype == kValue)
        {
            int32_t value = 0;
            target->GetControlValue(index, &value);
            if (target->HasControlArrays() && target->m_controls.IsValidIndex(index))
                target->SendToken(target->m_nameIds[index], kCurrentValue, kValue, kValueTokenSize, value, 0, 0);
        }
        else if (target != nullptr && token->type == kSetValue && token->subtype == kHighlight)
        {
            // The highlight runs past the common header: only a token that holds it all is read.
            if (token->size >= kHighlightTokenSize)
            {
                // Holds the 14 bytes from 42 to 55 and one more that stays 0, so the text is
                // terminated whatever the token contains.
                char text[kHighlightTokenSize - kHighlightTextOffset + 1] = {};
                std::memcpy(text, reinterpret_cast<const uint8_t*>(token) + kHighlightTextOffset,
                            kHighlightTokenSize - kHighlightTextOffset);
                // Only the low byte of the word at 38 counts as the on state. The word at 54 is
                // passed on as the colour and the one at 40 as the code, in the order
                // SetHighlightInfo takes them.
                target->ApplyControlHighlight(index, static_cast<uint8_t>(WordAt(token, 38)), WordAt(token, 54),
                                              WordAt(token, 40), text);
            }
        }
        else
        {
            // Goes to the process that runs the loop, even when the token's listener belongs to
            // another.
            HandleToken(token);
        }
        // Hands back each token fetched, so a branch above must not leave the loop early or keep
        // the pointer.
        FicSDSDoneWithToken(token);
    }
    FicPersonalityDoIdle();
    return 0;
}

int32_t CProcess::DrawView(const Rect* area)
{
    if (m_view != nullptr)
        m_view->Draw(area);
    return 0;
}

int32_t CProcess::ViewMouseDown(EventRecord* event)
{
    if (m_view != nullptr)
        m_view->MouseDown(event);
    return 0;
}

int32_t CProcess::ViewKeyDown(EventRecord* event, uint8_t* handled)
{
    bool wasHandled = false;
    if (m_view != nullptr)
        m_view->KeyDown(event, &wasHandled);
    if (handled != nullptr)
        *handled = wasHandled ? 1 : 0;
    return 0;
}

int32_t CProcess::GetViewRect(Rect* bounds)
{
    if (m_view != nullptr)
        *bounds = m_view->GetBounds();
    return 0;
}

int32_t CProcess::SetViewPort(GrafPtr port)
{
    if (m_view == nullptr)
        return 0;
    m_view->SetPort(port);
    for (int32_t index = 1; index <= m_controls.GetCount(); ++index)
    {
        // Control and view find each other by the four-character code. A control without a code,
        // or whose view is not a CProcessControlView, is passed over.
        uint32_t code = kNoCode;
        GetControlCode(index, &code);
        auto* view = dynamic_cast<CProcessControlView*>(m_view->FindSubview(code));
        if (code == kNoCode || view == nullptr)
            continue;
        // A null port breaks the links, and these views no longer point to this process.
        if (port != nullptr)
            view->Bind(this, index, true);
        else
            view->Bind(nullptr, 0, true);
    }
    return 0;
}

int32_t CProcess::OffsetView(Point offset)
{
    // A zero offset returns at once, without a needless redraw.
    if (m_view != nullptr && (offset.h != 0 || offset.v != 0))
        m_view->OffsetAndInvalidate(offset.h, offset.v);
    return 0;
}

int32_t CProcess::ActivateView()
{
    if (m_view != nullptr)
        m_view->Activate();
    return 0;
}

int32_t CProcess::DeactivateView()
{
    if (m_view != nullptr)
        m_view->Deactivate();
    return 0;
}

int32_t CProcess::SetSampleRate(int32_t rate)
{
    m_sampleRate = rate;
    return 0;
}

int32_t CProcess::HostRequest125(int32_t)
{
    return 0;
}

int32_t CProcess::SetBypassed(int32_t, bool)
{
    return 0;
}

int32_t CProcess::SetTimeCodeInfo(const SFicTimeCodeInfo* info)
{
    if (info != nullptr)
    {
        m_timeCodeCode = info->code;
        m_timeCodeValue = info->value;
    }
    return 0;
}

int32_t CProcess::GetTimeCodeInfoCode()
{
    return m_timeCodeCode;
}

int32_t CProcess::GetTimeCodeInfoValue()
{
    return m_timeCodeValue;
}

void CProcess::SetTypeIndex(int16_t index)
{
    m_typeIndex = index;
}

int32_t CProcess::GetTypeIndex()
{
    return m_typeIndex;
}

void CProcess::SetInstanceID(int16_t id)
{
    m_instanceID = id;
}

int32_t CProcess::GetInstanceID()
{
    return m_instanceID;
}

void CProcess::SetClientValue1(PIPointerWord value)
{
    m_clientValue1 = value;
}

PIPointerWord CProcess::GetClientValue1()
{
    return m_clientValue1;
}

void CProcess::SetClientValue2(PIPointerWord value)
{
    m_clientValue2 = value;
}

PIPointerWord CProcess::GetClientValue2()
{
    return m_clientValue2;
}

int32_t CProcess::SetNumInputs(int16_t count)
{
    // While CanSetNumInputs answers false, as it does here, the count stays as it was and the host
    // gets an error. SetNumOutputs works alike.
    if (!CanSetNumInputs())
        return kDAEErrCannotSetInputs;
    m_inputCount = count;
    return 0;
}

int32_t CProcess::SetNumOutputs(int16_t count)
{
    if (!CanSetNumOutputs())
        return kDAEErrCannotSetOutputs;
    m_outputCount = count;
    return 0;
}

int32_t CProcess::IsInputConnected(int32_t, uint8_t* connected)
{
    if (connected != nullptr)
        *connected = 1;
    return 0;
}

int32_t CProcess::HostRequest28(int32_t, uint8_t*)
{
    return 0;
}

int32_t CProcess::IsOutputConnected(int32_t, uint8_t*)
{
    return 0;
}

int32_t CProcess::ConnectInput(int32_t, int32_t)
{
    return 0;
}

int32_t CProcess::ConnectOutput(int32_t, int32_t)
{
    return 0;
}

int32_t CProcess::DisconnectInput(int32_t)
{
    return 0;
}

int32_t CProcess::DisconnectOutput(int32_t)
{
    return 0;
}

int32_t CProcess::GetNumControls(int16_t* count)
{
    *count = static_cast<int16_t>(m_controls.GetCount());
    return 0;
}

// Control numbers start at 1, so 0 says that there is no bypass control.
int32_t CProcess::GetMasterBypassControl(int32_t* index)
{
    *index = 0;
    return 0;
}

// The index is checked first because Get throws for a bad one; here an unknown control simply
// gives 0 and no error.
int32_t CProcess::GetControlFlag(int32_t index, int16_t* flag)
{
    *flag = m_controls.IsValidIndex(index) ? m_controls.Get(index).GetFlag() : 0;
    return 0;
}

int32_t CProcess::GetControlNumSteps(int32_t index, int32_t* steps)
{
    *steps = m_controls.IsValidIndex(index) ? m_controls.Get(index).GetNumSteps() : 0;
    return 0;
}

int32_t CProcess::GetControlValueFromString(int32_t index, int32_t* value, const char* text)
{
    if (!m_controls.IsValidIndex(index))
    {
        *value = 0;
        return 0;
    }
    try
    {
        *value = m_controls.Get(index).GetValueFromString(text);
    }
    catch (const CDAEError& error)
    {
        // Parsing may throw; the exception ends here as a return code, and *value is then left
        // unwritten.
        return error.GetCode();
    }
    return 0;
}

int32_t CProcess::IsControlKeyValid(int32_t index, int16_t key, uint8_t* valid)
{
    *valid = m_controls.IsValidIndex(index) && m_controls.Get(index).IsKeyValid(key) ? 1 : 0;
    return 0;
}

int32_t CProcess::GetControlValueString(int32_t index, int32_t value, unsigned char* text, int32_t length)
{
    // A Pascal string keeps its length in one byte, so 255 characters are the limit; text needs
    // room for length + 1 bytes.
    if (length > 255)
        length = 255;
    if (length < 0)
        length = 0;
    if (!m_controls.IsValidIndex(index))
    {
        text[0] = 0;
        return 0;
    }
    char buffer[256];
    m_controls.Get(index).GetValueString(buffer, length, value);
    const size_t count = std::strlen(buffer);
    // The characters follow the length byte and no NUL is written: "-12" becomes 3, '-', '1', '2'.
    std::memmove(text + 1, buffer, count);
    text[0] = static_cast<unsigned char>(count);
    return 0;
}

int32_t CProcess::GetControlName(int32_t index, char* name)
{
    if (m_controls.IsValidIndex(index))
        m_controls.Get(index).GetName(name, kControlNameLength, Code("PcTL"));
    else
        name[0] = '\0';
    return 0;
}

int32_t CProcess::GetControlNameOfLength(int32_t index, char* name, int32_t length, int32_t displayCode,
                                         int16_t* result)
{
    *result = 0;
    if (length < 0)
        length = 0;
    if (m_controls.IsValidIndex(index))
    {
        m_controls.Get(index).GetName(name, length, static_cast<uint32_t>(displayCode));
        return 0;
    }
    // A number outside the list is left to GetControlName, whose answer may be longer than asked
    // for and is cut to length.
    char local[kControlNameLength + 1];
    const int32_t answer = GetControlName(index, local);
    const size_t count = std::min(std::strlen(local), static_cast<size_t>(length));
    std::memcpy(name, local, count);
    name[count] = '\0';
    return answer;
}

int32_t CProcess::CopyControlName(int32_t index, char* name)
{
    GetControlName(index, name);
    return 0;
}

int32_t CProcess::GetControlValue(int32_t index, int32_t* value)
{
    *value = m_controls.IsValidIndex(index) ? m_controls.Get(index).GetValue() : 0;
    return 0;
}

// With an engine the old value may still be stored on return, as only a request is sent. An
// unknown index is an error then, but is silently ignored without an engine.
int32_t CProcess::SetControlValue(int32_t index, int32_t value)
{
    if (!HasEngine())
    {
        if (m_controls.IsValidIndex(index))
        {
            UpdateControlValue(index, value);
            UpdateControlView(index);
        }
        return 0;
    }
    if (!HasControlArrays() || !m_controls.IsValidIndex(index))
        return kDAEErrBadControlIndex;
    // Touch and release frame the value. On a free control the count goes 0, 1, 0 and both send a
    // token; on one already held once it goes 1, 2, 1 and only the value is sent.
    TouchControl(index);
    const int32_t answer = SendToken(m_nameIds[index], kSetValue, kValue, kValueTokenSize, value, 0, 0);
    ReleaseControl(index);
    return answer;
}

int32_t CProcess::AdjustControlValue(int32_t index, int32_t delta)
{
    int32_t current = 0;
    GetControlValue(index, &current);
    return SetControlValue(index, SaturatedSum(current, delta));
}

int32_t CProcess::GetControlDefaultValue(int32_t index, int32_t* value)
{
    if (!m_controls.IsValidIndex(index))
        return GetControlValue(index, value);
    *value = m_controls.Get(index).GetDefaultValue();
    return 0;
}

int32_t CProcess::SetControlDefaultValue(int32_t index, int32_t value)
{
    if (m_controls.IsValidIndex(index))
        m_controls.Get(index).SetDefaultValue(value);
    return 0;
}

int32_t CProcess::HostRequest156(int32_t, int32_t, int32_t, int32_t*)
{
    return kDAEErrNoAutoTimeRamp;
}

int32_t CProcess::HandleAutoTimeRamp(int32_t, SFicAutoTimeRampData*)
{
    return 0;
}

SFicTDMAutoElem** CProcess::HostRequest73(int32_t)
{
    return nullptr;
}

void* CProcess::HostRequest74(int32_t)
{
    return nullptr;
}

int32_t CProcess::GetControlAttribute1(int32_t index, int32_t* value)
{
    *value = m_controls.IsValidIndex(index) ? m_controls.Get(index).GetAttribute1() : 0;
    return 0;
}

int32_t CProcess::GetControlAttribute2(int32_t index, int32_t* value)
{
    *value = m_controls.IsValidIndex(index) ? m_controls.Get(index).GetAttribute2() : 0;
    return 0;
}

int32_t CProcess::IsControlContinuous(int32_t index, int32_t* continuous)
{
    *continuous = m_controls.IsValidIndex(index) ? (m_controls.Get(index).IsContinuous() ? 1 : 0) : 1;
    return 0;
}

int32_t CProcess::GetControlValueStringC(int32_t index, int32_t value, char* out, int32_t length)
{
    // From 100 upwards 100 is taken off: 131 allows 31 characters, 100 allows none, and 99 stays
    // 99.
    if (length > 99)
        length -= 100;
    if (length < 0)
        length = 0;
    if (m_controls.IsValidIndex(index))
    {
        m_controls.Get(index).GetValueString(out, length, value);
        return 0;
    }
    // Outside the list the Pascal form is asked and turned into a NUL-terminated text, cut to the
    // shorter of its length byte and length.
    unsigned char local[256];
    const int32_t answer = GetControlValueString(index, value, local, length);
    const size_t count = std::min(static_cast<size_t>(local[0]), static_cast<size_t>(length));
    std::memcpy(out, local + 1, count);
    out[count] = '\0';
    return answer;
}

int32_t CProcess::GetControlChangeCount(int32_t* count)
{
    const int32_t changes = m_changeCount.load(std::memory_order_relaxed);
    // The counter turns negative after 2147483647 changes; *count then keeps what the caller put
    // there.
    if (changes >= 0)
        *count = changes;
    return 0;
}

int32_t CProcess::GetControlCode(int32_t index, uint32_t* code)
{
    *code = kNoCode;
    if (m_controls.IsValidIndex(index))
    {
        *code = m_controls.Get(index).GetID();
        return 0;
    }
    return FindSubviewCode(index, code) ? 0 : kDAEErrBadControlIndex;
}

bool CProcess::FindSubviewCode(int32_t index, uint32_t* code)
{
    if (m_view == nullptr)
        return false;
    // Searches only the direct sub-views, in creation order, and the first one bound to the index
    // wins.
    for (CPlugInView* view = m_view->GetFirstSubview(); view != nullptr; view = view->GetNextSibling())
    {
        if (!view->IsProcessControl())
            continue;
        int32_t bound = 0;
        view->GetControlIndex(&bound);
        if (bound == index)
        {
            *code = view->GetID();
            return true;
        }
    }
    return false;
}

int32_t CProcess::GetControlIndexAt(Point point, int32_t* index)
{
    *index = 0;
    if (m_view == nullptr)
        return 0;
    CPlugInView* view = m_view->FindSubviewAt(point);
    // A disabled view hands the question to its owner, so a point on a disabled part inside an
    // enabled control still finds the control. With nothing enabled up to the root, the index
    // stays 0.
    while (view != nullptr && !view->IsEnabled())
        view = view->GetOwner();
    if (view != nullptr)
        view->GetControlIndex(index);
    return 0;
}

int32_t CProcess::UpdateControlValue(int32_t index, int32_t value)
{
    int32_t answer = 0;
    if (m_controls.IsValidIndex(index))
    {
        // Stored first, so that both the hook and whoever reacts to the token read the new value.
        m_controls.Get(index).StoreValue(value);
        OnControlValueChanged(index);
        // The view is not refreshed here: with an engine the token's listener sees to it, without
        // one SetControlValue calls UpdateControlView itself.
        if (HasEngine() && HasControlArrays())
            answer = SendToken(m_nameIds[index], kCurrentValue, kValue, kValueTokenSize, value, 0, 0);
    }
    // Counts calls, not differences: the same value again, or an unknown index, also raises it.
    m_changeCount.fetch_add(1, std::memory_order_relaxed);
    return answer;
}

// Called by UpdateControlValue after the store, so GetControlValue already gives the new value.
// Setting the same control through UpdateControlValue from here would call it again.
void CProcess::OnControlValueChanged(int32_t) {}

int32_t CProcess::UpdateControlValueBy(int32_t index, int32_t delta)
{
    int32_t current = 0;
    GetControlValue(index, &current);
    return UpdateControlValue(index, SaturatedSum(current, delta));
}

CControlView* CProcess::FindControlView(int32_t index)
{
    uint32_t code = kNoCode;
    if (m_view == nullptr || GetControlCode(index, &code) != 0)
        return nullptr;
    return dynamic_cast<CControlView*>(m_view->FindSubview(code));
}

void CProcess::UpdateControlView(int32_t index)
{
    if (m_view == nullptr || !m_controls.IsValidIndex(index))
        return;
    if (auto* view = dynamic_cast<CControlView*>(m_view->FindSubview(m_controls.Get(index).GetID())))
        view->NotifyEditors();
}

void CProcess::ApplyControlHighlight(int32_t index, uint8_t on, int16_t a, int16_t b, const char* text)
{
    if (CControlView* view = FindControlView(index))
    {
        view->SetHighlighted(on != 0);
        view->SetHighlightInfo(a, b, text);
    }
}

int32_t CProcess::GetControlHighlight(int32_t index, int16_t* on, int16_t* colour)
{
    *on = 0;
    *colour = 0;
    if (CControlView* view = FindControlView(index))
    {
        int16_t code = 0;
        char text[256] = {};
        *on = view->IsHighlighted() ? 1 : 0;
        view->GetHighlight(colour, &code, text);
    }
    return 0;
}

int32_t CProcess::SetControlHighlight(int32_t index, int16_t on, int16_t colour)
{
    if (CControlView* view = FindControlView(index))
    {
        // Only the low byte counts: 0x0100 means off.
        view->SetHighlighted((on & 0xFF) != 0);
        int16_t oldColour = 0;
        int16_t code = 0;
        char text[256] = {};
        // Reads the present code and text so that they can be written back unchanged with the new
        // colour.
        view->GetHighlight(&oldColour, &code, text);
        view->SetHighlightInfo(colour, code, text);
    }
    return 0;
}

int32_t CProcess::TouchControl(int32_t index)
{
    if (!HasEngine() || m_touchCounts == nullptr)
        return 0;
    if (!m_controls.IsValidIndex(index))
        return kDAEErrBadControlIndex;
    // Touches nest: only the step from 0 to 1 sends tokens, so with two holders the engine hears
    // of the first touch alone.
    if (m_touchCounts[index]++ == 0)
    {
        SendToken(m_nameIds[index], kSetValue, kTouch, kTouchTokenSize, 0, 1, 1);
        SendToken(m_rootNameId, kSetValue, kGiveAccess, kBareTokenSize, 0, 0, 0);
    }
    return 0;
}

int32_t CProcess::ReleaseControl(int32_t index)
{
    if (!HasEngine() || m_touchCounts == nullptr)
        return 0;
    if (!m_controls.IsValidIndex(index))
        return kDAEErrBadControlIndex;
    // Needs a touch before each release: an extra one takes the count to -1, and the next touch
    // then only brings it back to 0 and sends nothing.
    if (--m_touchCounts[index] == 0)
        SendToken(m_nameIds[index], kSetValue, kTouch, kTouchTokenSize, 0, 0, 1);
    return 0;
}

int32_t CProcess::SendToken(int32_t nameId, uint32_t type, uint32_t subtype, uint16_t size, int32_t value,
                            int16_t word0, int16_t word1)
{
    SEngineToken token{};
    token.nameId = static_cast<uint32_t>(nameId);
    token.type = type;
    token.subtype = subtype;
    // The same two codes are set on the listeners in CreateControlListeners; change them together.
    token.manufacturer = Code("HMKR");
    token.protocol = Code("Ctrl");
    token.nameIdAgain = static_cast<uint32_t>(nameId);
    token.size = size;
    // An argument that the size does not select is ignored: a value token drops both words, and a
    // bare token drops the value as well.
    if (size == kTouchTokenSize)
    {
        token.payload.words[0] = word0;
        token.payload.words[1] = word1;
    }
    else if (size == kValueTokenSize)
    {
        token.payload.value = value;
    }
    return FicSDSDispatchToken(&token);
}

int32_t CProcess::GetNumPages(OSType type, int16_t key)
{
    return GetPageTableNumPages(GetPageTable(type), key);
}

int32_t CProcess::GetPageTableEntry(OSType type, int16_t key, int16_t page, int16_t position)
{
    return GetPageTableWord(GetPageTable(type), key, page, position);
}

int32_t CProcess::HasPageTable(OSType type, int16_t key)
{
    return PageTableHasKey(GetPageTable(type), key);
}

int32_t CProcess::IsBypassed(int32_t, uint8_t* bypassed)
{
    *bypassed = 0;
    return 0;
}

int32_t CProcess::HostRequest50(int32_t, bool)
{
    return 0;
}

int32_t CProcess::HostRequest52(int32_t, uint8_t* result)
{
    *result = 0;
    return 0;
}

int32_t CProcess::GetMasterBypassControlIf(uint32_t mask, uint32_t* control)
{
    *control = 0;
    if (m_type == nullptr)
        return 0;
    int32_t property = 0;
    const int32_t answer = m_type->GetTypeProperty21(m_instanceID, &property);
    // One common bit is enough: property 6 with mask 4 gives 4, and the bypass control is asked
    // for. A property left at 0 gives no control, whatever the mask.
    if ((static_cast<uint32_t>(property) & mask) != 0)
    {
        int32_t bypass = 0;
        GetMasterBypassControl(&bypass);
        *control = static_cast<uint32_t>(bypass);
    }
    return answer;
}

int32_t CProcess::GetMeterCount(int32_t* count)
{
    *count = 0;
    return 0;
}

int32_t CProcess::GetMeterValues(int32_t count, int32_t* values)
{
    if (count > 0)
        values[0] = 0;
    return 0;
}

int32_t CProcess::HostRequest55(int32_t, char* text)
{
    text[0] = '\0';
    return 0;
}

int32_t CProcess::HostRequest146(int32_t, char* text)
{
    text[0] = '\0';
    return 0;
}

int32_t CProcess::CountMetersOfType(char, int32_t* count)
{
    *count = 0;
    return 0;
}

int32_t CProcess::GetMeterIndexOfType(char, int32_t, int32_t* index)
{
    *index = 0;
    return 0;
}

int32_t CProcess::GetMeterClipState(uint8_t* clipped)
{
    *clipped = 0;
    return 0;
}

int32_t CProcess::ClearMeterClipState()
{
    return 0;
}

int32_t CProcess::HandleUnused70()
{
    return 0;
}

int32_t CProcess::HostRequest160(int32_t, int32_t, uint8_t)
{
    return 0;
}

int32_t CProcess::HostRequest161(uint8_t*)
{
    return 0;
}

int32_t CProcess::HostRequest162(int32_t, void*, uint8_t*)
{
    return 0;
}

int32_t CProcess::HostRequest163()
{
    return 0;
}

int32_t CProcess::HostRequest164(int32_t, int32_t)
{
    return 0;
}

int32_t CProcess::GetNumChunks(int32_t* count)
{
    *count = 0;
    return 0;
}

// The output is filled although the answer is an error, so it holds a defined value even for a
// caller that ignores the code. GetChunkName and GetChunkSize do the same.
int32_t CProcess::GetChunkID(int32_t, uint32_t* id)
{
    *id = Code("    ");
    return kDAEErrNoChunk;
}

int32_t CProcess::GetChunkName(uint32_t, unsigned char* name)
{
    name[0] = 0;
    return kDAEErrNoChunk;
}

int32_t CProcess::GetChunkSize(uint32_t, int32_t* size)
{
    *size = 0;
    return kDAEErrNoChunk;
}

int32_t CProcess::GetChunk(uint32_t, SFicPlugInChunk*)
{
    return kDAEErrNoChunk;
}

int32_t CProcess::SetChunk(uint32_t, SFicPlugInChunk*)
{
    return kDAEErrNoChunk;
}

int32_t CProcess::CompareChunk(SFicPlugInChunk*, uint8_t* differs)
{
    *differs = 0;
    return 0;
}

int32_t CProcess::HostRequest165(char*)
{
    return 0;
}

int32_t CProcess::HostRequest171(void*)
{
    return 0;
}

int32_t CProcess::HostRequest69(bool)
{
    return 0;
}

int32_t CProcess::HostRequest71(int32_t, bool)
{
    return 0;
}

int32_t CProcess::HostRequest72(bool)
{
    return 0;
}

int32_t CProcess::GetStreamFormat(int16_t, int16_t, char*)
{
    return 0;
}

int32_t CProcess::CheckStreamFormat(int16_t, int16_t, char*)
{
    return 0;
}

int32_t CProcess::HostRequest96(int16_t, int16_t, int16_t, int16_t*)
{
    return 0;
}

int32_t CProcess::HostRequest97(int16_t, int16_t, int16_t, int16_t, char*)
{
    return 0;
}

int32_t CProcess::HostRequest101()
{
    return kDAEErrNotSupported;
}

int32_t CProcess::HostRequest102(int32_t, int32_t)
{
    return 0;
}

int32_t CProcess::HostRequest103(int16_t, int32_t, int32_t*)
{
    return 0;
}

int32_t CProcess::HostRequest104(int32_t*)
{
    return 0;
}

int32_t CProcess::HostRequest105(int32_t*)
{
    return 0;
}

int32_t CProcess::GetLatency(int16_t* latency)
{
    *latency = 0;
    return 0;
}

int32_t CProcess::GetLatency(int32_t* latency)
{
    int16_t narrow = 0;
    // Asks the 16-bit overload, so the two cannot disagree.
    const int32_t answer = GetLatency(&narrow);
    *latency = narrow;
    return answer;
}

int32_t CProcess::RegisterInstanceName(int32_t parent)
{
    if (!HasEngine())
        return 0;
    // A second call replaces the name. The control names go first because they hang under the old
    // instance id, and RegisterControlNames must run again afterwards to renew them.
    if (m_instanceNameId != 0)
    {
        FreeControlNames();
        FreeInstanceName();
    }
    if (GetEngineServer() == 0)
        return 0;
    char name[256] = {};
    GetBaseName(name);
    unsigned char number[256];
    NumToString(GetProcessInstanceCounter(), number);
    const size_t length = std::strlen(name);
    // The precision comes from the length byte, as a Pascal string has no NUL. Counter 3 gives
    // "Plug-Ins/Undefined BaseName/Inst3"; a name too long for the buffer is cut.
    std::snprintf(name + length, sizeof name - length, "/Inst%.*s", number[0],
                  reinterpret_cast<const char*>(number + 1));
    int32_t id = 0;
    const int32_t answer = FicSDSReserveName(parent, name, &id);
    if (answer != 0)
        return answer;
    // Set only on success: 0 tells the free methods that there is nothing to free.
    m_instanceNameId = id;
    return 0;
}

int32_t CProcess::RegisterControlNames()
{
    if (!HasEngine() || GetEngineServer() == 0 || !HasControlArrays())
        return 0;
    for (int32_t index = 1; index <= m_controls.GetCount(); ++index)
    {
        char name[kControlNameLength + 1];
        CopyControlName(index, name);
        int32_t id = 0;
        const int32_t answer = FicSDSReserveName(m_instanceNameId, name, &id);
        // Names reserved before a failure keep their ids, and FreeControlNames skips the slots
        // that are still 0.
        if (answer != 0)
            return answer;
        m_nameIds[index] = id;
    }
    // TouchControl sends its access token to this id.
    return FicSDSGetNameId(0, "", &m_rootNameId);
}

// The three listeners of a control wait for its current value, for questions about that value and
// for highlights. A request to set the value has no listener here.
int32_t CProcess::CreateControlListeners()
{
    const int32_t server = GetEngineServer();
    if (server == 0 || !HasControlArrays())
        return 0;
    const struct
    {
        std::unique_ptr<int32_t[]>& listeners;
        uint32_t type;
        uint32_t subtype;
    } kinds[] = {{m_currentValueListeners, kCurrentValue, kValue},
                 {m_getValueListeners, kGetValue, kValue},
                 {m_setValueListeners, kSetValue, kHighlight}};
    for (int32_t index = 1; index <= m_controls.GetCount(); ++index)
    {
        // The listeners carry the address of this record, so the array must not move or be freed
        // while they exist.
        m_listenerTasks[index] = SListenerTask{this, index};
        for (const auto& kind : kinds)
        {
            const int32_t object = FicNewObject(server, FicFindStandardType(server, kListenerObjectType));
            if (object == 0)
                return kDAEErrMissingObject;
            kind.listeners[index] = object;
            FicSDSSetListenerName(object, m_nameIds[index], 0);
            FicSDSSetListenerType(object, kind.type);
            FicSDSSetListenerSubType(object, kind.subtype);
            FicSDSSetListenerGoal(object, 0);
            FicSDSSetListenerCriticalFlag(object, 0);
            FicSDSSetListenerLatestFlag(object, 1);
            FicSDSSetListenerTaskVal(object, &m_listenerTasks[index]);
            // Tokens arrive at the engine object, where DispatchEngineTokens fetches them,
            // whichever process runs it.
            FicSDSSetListenerTask(object, GetEngineObject());
            FicSDSSetListenerProtocol(object, Code("Ctrl"));
            FicSDSSetListenerManufacturer(object, Code("HMKR"));
        }
    }
    return 0;
}

int32_t CProcess::FreeControlNames()
{
    if (!HasEngine() || GetEngineServer() == 0 || m_instanceNameId == 0 || m_controls.GetCount() == 0 ||
        !HasControlArrays())
        return 0;
    int32_t answer = 0;
    for (int32_t index = 1; index <= m_controls.GetCount(); ++index)
    {
        if (m_nameIds[index] == 0)
            continue;
        char name[kControlNameLength + 1];
        CopyControlName(index, name);
        // Freed by text and not by id, so a control's name must not change after registration. A
        // failure does not stop the loop, and the last answer is the one returned.
        answer = FicSDSFreeName(m_instanceNameId, name);
    }
    return answer;
}

int32_t CProcess::FreeInstanceName()
{
    if (!HasEngine() || GetEngineServer() == 0 || m_instanceNameId == 0)
        return 0;
    const int32_t answer = FicSDSFreeName(m_instanceNameId, nullptr);
    // Cleared even if the engine reports an error, so the name is not freed twice.
    // FreeControlNames gives up once this is 0 and therefore has to run before.
    m_instanceNameId = 0;
    return answer;
}

int32_t CProcess::DeleteControlListeners()
{
    if (!HasEngine() || !HasControlArrays())
        return 0;
    for (int32_t index = 0; index <= m_controls.GetCount(); ++index)
    {
        for (int32_t* listeners : {m_currentValueListeners.get(), m_getValueListeners.get(), m_setValueListeners.get()})
        {
            if (listeners[index] != 0)
                FicDelete(listeners[index]);
            // Cleared so that a second call does not delete the object again.
            listeners[index] = 0;
        }
    }
    return 0;
}

int32_t CProcess::GetInstanceNameID(void** id)
{
    *id = reinterpret_cast<void*>(static_cast<intptr_t>(m_instanceNameId));
    return 0;
}

int32_t CProcess::GetControlNameID(int32_t index, void** id)
{
    // Index 0 is allowed and gives null, because slot 0 is never filled; a number outside the
    // arrays gives null too.
    const bool known = HasControlArrays() && index >= 0 && index <= m_controls.GetCount();
    *id = known ? reinterpret_cast<void*>(static_cast<intptr_t>(m_nameIds[index])) : nullptr;
    return 0;
}

// RegisterInstanceName passes 256 bytes and appends "/Inst" and a number, so a base name has to
// stay well below that.
void CProcess::GetBaseName(char* name)
{
    std::strcpy(name, "Plug-Ins/Undefined BaseName");
}

// Receives what DispatchEngineTokens does not handle itself. The token is handed back right after
// the call, so the pointer must not be kept.
void CProcess::HandleToken(SEngineToken*) {}

int32_t CProcess::GetPlugInSpec(SFicPlugInSpec* spec)
{
    *spec = m_spec;
    return 0;
}

int32_t CProcess::SetPlugInSpec(const SFicPlugInSpec* spec)
{
    m_spec = *spec;
    return 0;
}

int32_t CProcess::HostRequest141(SFicPlugInSpec*, int32_t, int32_t* result)
{
    *result = 0;
    return 0;
}

int32_t CProcess::HostRequest142(SFicPlugInSpec*, int32_t, int32_t* result)
{
    *result = 0;
    return 0;
}

int32_t CProcess::HostRequest143(int32_t, uint8_t)
{
    return 0;
}

int32_t CProcess::HostRequest151(int32_t, int32_t)
{
    return 0;
}

int32_t CProcess::HostRequest152(int32_t, int32_t*)
{
    return 0;
}

int32_t CProcess::HostRequest153(int32_t*)
{
    return 0;
}

int32_t CProcess::HostRequest154(int32_t, int32_t)
{
    return 0;
}

int32_t CProcess::HostRequest155(int32_t, int32_t*)
{
    return 0;
}

int32_t CProcess::HostRequest157(int32_t, uint8_t)
{
    return 0;
}

int32_t CProcess::HostRequest158(int32_t*)
{
    return kDAEErrNotSupported;
}

int32_t CProcess::HostRequest159(int32_t, SFicPlugInStemInfo*)
{
    return kDAEErrNotSupported;
}

int32_t CProcess::HostRequest168(void*)
{
    return 0;
}

int32_t CProcess::HostRequest169(SFileList*, SFileList*)
{
    return 0;
}

int32_t CProcess::HostRequest170(SFileList*, SFileList*, uint8_t)
{
    return 0;
}

int32_t CProcess::HostRequest173()
{
    return 0;
}

int32_t CProcess::HostRequest144()
{
    return 0;
}

int32_t CProcess::HandleUnused125(int32_t, int32_t)
{
    return kDAEErrNotSupported;
}

// Success with a null pointer: the caller has to test the pointer, not the code.
int32_t CProcess::GetACFUnknown(IACFUnknown** unknown)
{
    *unknown = nullptr;
    return 0;
}

void CProcess::SetInstanceFlag(uint8_t flag)
{
    m_instanceFlag = flag;
}

int32_t CProcess::HostRequest122(int32_t, int32_t second)
{
    m_hostRequest122 = second;
    return 0;
}

int32_t CProcess::HostRequest130(int32_t value)
{
    m_hostRequest130 = value;
    return 0;
}

// The caller owns the result: Initialize puts it into m_view and rejects null.
CPlugInView* CProcess::CreateView()
{
    // The generic editor, built from the plug-in's dialog resources.
    return new CDialogView;
}

int32_t CProcess::PrepareDelete()
{
    return 0;
}

void CProcess::FillMeterValues(int32_t*, uint8_t*)
{
}

bool CProcess::CanSetNumInputs()
{
    return false;
}

bool CProcess::CanSetNumOutputs()
{
    return false;
}

PageTableBlock CProcess::GetPageTable(OSType type)
{
    // Without a type the page table requests work on a value-initialised block.
    return m_type != nullptr ? m_type->GetPageTable(type) : PageTableBlock{};
}

// Numbers follow the order of the calls, the first control being 1. Call it before Initialize,
// which sizes the arrays from the count.
void CProcess::AddControl(std::unique_ptr<CPluginControl> control)
{
    m_controls.Append(std::move(control));
}

CPluginControl& CProcess::GetControl(int32_t index) const
{
    return m_controls.Get(index);
}

int16_t CProcess::GetInputCount()
{
    int16_t count = 0;
    // The return value is the count itself, so an error code can only leave as an exception.
    ThrowIfNonZero(GetNumInputs(&count));
    return count;
}

int16_t CProcess::GetOutputCount()
{
    int16_t count = 0;
    ThrowIfNonZero(GetNumOutputs(&count));
    return count;
}
