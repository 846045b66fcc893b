#pragma once

#include "PlugInLibrary/CObjectList.h"
#include "Platform/HostInterface/HostInterface.h"

#include <stdint.h>

#include <vector>

// A message of a native plug-in object to the host service interface, built word by word.
class CHostServiceMessage
{
public:
    CHostServiceMessage& Add(PIPointerWord word);
    CHostServiceMessage& Add(const void* address);
    // The list's count, then its objects.
    template <typename T>
    CHostServiceMessage& AddList(const TObjectList<T>& list)
    {
        Add(PIPointerWord{list.GetCount()});
        for (T* object : list)
            Add(static_cast<const void*>(object));
        return *this;
    }
    // Flattens the words into a block of their own and sends it for the object; the service's answer.
    // A failed allocation is thrown as CDAEError -1.
    int16_t Send(void* object) const;
    [[nodiscard]] const std::vector<PIPointerWord>& GetWords() const { return m_words; }

private:
    std::vector<PIPointerWord> m_words;
};

// The creation (by kind) and destruction of a native plug-in object, told to the host.
void AnnounceCreation(void* object, uint8_t kind);
void AnnounceDestruction(void* object);
