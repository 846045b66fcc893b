/*
 * Gathers pointer-sized words in order and hands them to the host service as one contiguous block
 * through operation 3; creation and destruction notices bypass the message and go straight to
 * operations 1 and 2.
 */
#include "PlugInLibrary/HostServiceMessages.h"

#include "PlugInLibrary/CDAEError.h"
#include "PlugInLibrary/HostFrameworks.h"

#include <algorithm>
#include <memory>
#include <new>

namespace
{
constexpr int32_t kMessageFailure = -1;
} // namespace

CHostServiceMessage& CHostServiceMessage::Add(PIPointerWord word)
{
    try
    {
        m_words.push_back(word);
    }
    catch (const std::bad_alloc&)
    {
        throw CDAEError(kMessageFailure);
    }
    return *this;
}

CHostServiceMessage& CHostServiceMessage::Add(const void* address)
{
    return Add(reinterpret_cast<PIPointerWord>(address));
}

int16_t CHostServiceMessage::Send(void* object) const
{
    // An empty message still gets a one-word block, though the byte length sent with it is 0. The
    // block lives only until this call returns.
    std::unique_ptr<PIPointerWord[]> copy(new (std::nothrow) PIPointerWord[std::max<size_t>(m_words.size(), 1)]);
    if (copy == nullptr)
        throw CDAEError(kMessageFailure);
    std::copy(m_words.begin(), m_words.end(), copy.get());
    const SPIHostMessage message{copy.get(), copy.get(), static_cast<int32_t>(m_words.size() * sizeof(PIPointerWord))};
    SPIHostMessage record = message;
    return HostServicesObjectOperation3(object, &record);
}

void AnnounceCreation(void* object, uint8_t kind)
{
    HostServicesObjectOperation1(object, kind);
}

void AnnounceDestruction(void* object)
{
    HostServicesObjectOperation2(object);
}
