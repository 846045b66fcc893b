/*
 * Keeps the text of string objects in a C++ state reached through a pointer ivar and gives plain
 * functions that make, compare and decode such objects. Text enters through the initializer or
 * MakeString, and both check it with IsValidUTF8 before storing it. The decoder and the 16-bit
 * view lean on that check and do not validate again. The UTF-8 form is the stored one; the units
 * are derived from it on demand.
 */
#include "Platform/Foundation/String.h"

#include "Platform/Foundation/ClassSupport.h"

#include <cstring>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>

namespace Platform::Foundation
{
namespace
{
using Runtime::Object;
using Runtime::Selector;

constexpr const char* kStringIvar = "_nsString";

struct SString
{
    std::string utf8;
    // Made on the first question in 16-bit units. Strings are immutable, so once built it stays.
    std::once_flag unitsBuilt;
    std::u16string units;

    const std::u16string& Units()
    {
        // Threads may ask for the units of a shared string at the same time: one builds them while
        // the others wait, and afterwards the reference is read without a lock.
        std::call_once(unitsBuilt, [this] { units = ToUnits(utf8); });
        return units;
    }

    static std::u16string ToUnits(const std::string& text)
    {
        std::u16string out;
        // UTF-16 never needs more units than UTF-8 has bytes (one to three bytes give one unit,
        // four give two), so this one reservation is enough.
        out.reserve(text.size());
        for (char32_t value : DecodeUTF8(text))
        {
            if (value >= 0x10000)
            {
                // Splits a value beyond 16 bits into a surrogate pair. U+1F600 leaves 0xF600,
                // whose upper bits 0x3D give 0xD83D and whose lower ten bits 0x200 give 0xDE00.
                value -= 0x10000;
                out.push_back(static_cast<char16_t>(0xD800 + (value >> 10)));
                out.push_back(static_cast<char16_t>(0xDC00 + (value & 0x3FF)));
            }
            else
            {
                out.push_back(static_cast<char16_t>(value));
            }
        }
        return out;
    }
};

// Checks the class before touching the ivar, so StringUTF8 and its callers can pass an object of
// another class and get null. The method bodies below use the result unchecked, relying on a
// string receiver.
SString* StringState(Object* self)
{
    return Runtime::IsKindOfClass(self, StringClass()) ? StateOf<SString>(self, kStringIvar) : nullptr;
}

Object* InitWithUTF8String(Object* self, Selector selector, const char* utf8)
{
    if (utf8 == nullptr)
        ReportMisuseOf(self, selector, "the text is NULL");
    SString* state = StringState(self);
    // The null test must come first, because strlen may not be given a null pointer.
    if (utf8 == nullptr || state == nullptr || !IsValidUTF8(utf8, std::strlen(utf8)))
    {
        // The receiver was made for this text alone.
        Runtime::Release(self);
        return nullptr;
    }
    state->utf8 = utf8;
    return self;
}

const char* UTF8String(Object* self, Selector)
{
    return StringState(self)->utf8.c_str();
}

unsigned StringLength(Object* self, Selector)
{
    return static_cast<unsigned>(StringState(self)->Units().size());
}

unsigned short CharacterAtIndex(Object* self, Selector selector, unsigned index)
{
    const std::u16string& units = StringState(self)->Units();
    // An index equal to the length is already out of range: with three units, 2 is the last one
    // accepted. The two halves of a surrogate pair have separate indexes.
    if (index >= units.size())
    {
        ReportMisuseOf(self, selector, "the index is past the end");
        return 0;
    }
    return static_cast<unsigned short>(units[index]);
}

signed char IsEqualToString(Object* self, Selector, Object* other)
{
    const char* text = StringUTF8(other);
    return text != nullptr && StringState(self)->utf8 == text ? YES : NO;
}

void StringDealloc(Object* self, Selector)
{
    // The state is deleted while the object holding its pointer still exists; the superclass's
    // dealloc comes last.
    DeleteState<SString>(self, kStringIvar);
    DeallocFromSuperclass(self, StringClass());
}

void BuildString(Runtime::Class* cls)
{
    Runtime::AddIvar(cls, kStringIvar, "^v");
    // Each encoding must match its function's signature: the result first, then the receiver (@),
    // the selector (:) and the arguments.
    Runtime::AddMethod(cls, Selector::Register("initWithUTF8String:"), &InitWithUTF8String, "@@:r*");
    Runtime::AddMethod(cls, Selector::Register("UTF8String"), &UTF8String, "r*@:");
    Runtime::AddMethod(cls, Selector::Register("length"), &StringLength, "I@:");
    Runtime::AddMethod(cls, Selector::Register("characterAtIndex:"), &CharacterAtIndex, "S@:I");
    Runtime::AddMethod(cls, Selector::Register("isEqualToString:"), &IsEqualToString, "c@:@");
    Runtime::AddMethod(cls, Selector::Register("isEqual:"), &IsEqualToString, "c@:@");
    Runtime::AddMethod(cls, Selector::Register("dealloc"), &StringDealloc, "v@:");
}

struct SConstants
{
    std::mutex lock;
    std::unordered_map<std::string, Object*> byText;
};
} // namespace

Runtime::Class* StringClass()
{
    static Runtime::Class* const cls = BuildStandInClass("NSString", Runtime::RootClass(), &BuildString);
    return cls;
}

Object* MakeString(const char* utf8)
{
    return utf8 != nullptr ? MakeString(utf8, std::strlen(utf8)) : nullptr;
}

Object* MakeString(const char* utf8, std::size_t length)
{
    if (utf8 == nullptr || !IsValidUTF8(utf8, length))
        return nullptr;
    Object* string = Runtime::CreateInstance(StringClass());
    SString* state = StateOf<SString>(string, kStringIvar);
    if (state == nullptr)
    {
        Runtime::Release(string);
        return nullptr;
    }
    state->utf8.assign(utf8, length);
    return string;
}

Object* ConstantString(const char* utf8)
{
    if (utf8 == nullptr)
        return nullptr;
    // Never destroyed: constant strings outlive every other static.
    static SConstants* const constants = new SConstants;
    // Held across lookup and insertion, so two threads asking for the same new text cannot each
    // make an object.
    const std::lock_guard<std::mutex> guard(constants->lock);
    const auto found = constants->byText.find(utf8);
    if (found != constants->byText.end())
        return found->second;
    Object* string = Runtime::MakeImmortal(MakeString(utf8));
    if (string != nullptr)
        constants->byText.emplace(utf8, string);
    return string;
}

const char* StringUTF8(Object* string)
{
    SString* state = StringState(string);
    return state != nullptr ? state->utf8.c_str() : nullptr;
}

std::string StringText(Object* string)
{
    const char* text = StringUTF8(string);
    // A std::string may not be built from a null pointer. An empty result therefore does not tell
    // an empty string from nil.
    return text != nullptr ? std::string(text) : std::string();
}

std::u32string DecodeUTF8(const std::string& utf8)
{
    std::u32string out;
    for (std::size_t i = 0; i < utf8.size();)
    {
        const auto lead = static_cast<unsigned char>(utf8[i]);
        // Choosing the length by ranges alone works only on validated text. For E2 82 AC the lead
        // gives length 3 and value 2, then the following bytes make 0x82 and 0x20AC.
        const std::size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        if (i + length > utf8.size())
            break;
        char32_t value = length == 1 ? lead : length == 2 ? lead & 0x1Fu : length == 3 ? lead & 0x0Fu : lead & 0x07u;
        for (std::size_t k = 1; k < length; ++k)
            value = (value << 6) | (static_cast<unsigned char>(utf8[i + k]) & 0x3Fu);
        out.push_back(value);
        i += length;
    }
    return out;
}

bool StringEquals(Object* string, const char* utf8)
{
    const char* text = StringUTF8(string);
    return text != nullptr && utf8 != nullptr && std::strcmp(text, utf8) == 0;
}

bool IsValidUTF8(const char* text, std::size_t length)
{
    const auto* bytes = reinterpret_cast<const unsigned char*>(text);
    for (std::size_t i = 0; i < length;)
    {
        const unsigned char lead = bytes[i];
        std::size_t count = 0;
        char32_t value = 0;
        // The least value that needs this sequence length; anything below it is an overlong form.
        // C0 AF decodes to 0x2F, under 0x80, and is refused.
        char32_t smallest = 0;
        if (lead < 0x80)
        {
            ++i;
            continue;
        }
        if ((lead & 0xE0) == 0xC0)
            count = 1, value = lead & 0x1Fu, smallest = 0x80;
        else if ((lead & 0xF0) == 0xE0)
            count = 2, value = lead & 0x0Fu, smallest = 0x800;
        else if ((lead & 0xF8) == 0xF0)
            count = 3, value = lead & 0x07u, smallest = 0x10000;
        else
            return false;
        // The remaining length includes the lead byte, so it must exceed the count of continuation
        // bytes; this keeps the loop below inside the buffer.
        if (length - i <= count)
            return false;
        for (std::size_t k = 1; k <= count; ++k)
        {
            if ((bytes[i + k] & 0xC0) != 0x80)
                return false;
            value = (value << 6) | (bytes[i + k] & 0x3Fu);
        }
        // ED A0 80 decodes to 0xD800, a surrogate, and F4 90 80 80 to 0x110000, past the last code
        // point; both are refused here although their bit patterns are well formed.
        if (value < smallest || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF))
            return false;
        i += count + 1;
    }
    return true;
}
} // namespace Platform::Foundation
