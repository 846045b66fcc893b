/*
 * Keeps presets as deep copies, so that neither a preset nor a bank depends on the memory it was
 * built from. A bank clones each preset of the source array through the copy constructor and
 * counts the plain ones on the way. Both constructors are written so that a failed allocation
 * midway leaks nothing.
 */
#include "Orvak/Audio/DSP/CLegacyPreset.h"

#include <cstring>

namespace Orvak::Audio::DSP
{
namespace
{
// The caller owns the copy and frees it with delete[].
char* CopyText(const char* text)
{
    if (text == nullptr)
        return nullptr;
    const size_t size = std::strlen(text) + 1;
    char* copy = new char[size];
    std::memcpy(copy, text, size);
    return copy;
}

// Owns a text until it is handed over, so that a failure later in a constructor frees it.
class CTextGuard
{
public:
    explicit CTextGuard(const char* text) : m_text(CopyText(text)) {}
    CTextGuard(const CTextGuard&) = delete;
    CTextGuard& operator=(const CTextGuard&) = delete;
    ~CTextGuard() { delete[] m_text; }
    char* Release()
    {
        char* text = m_text;
        m_text = nullptr;
        return text;
    }

private:
    char* m_text;
};
} // namespace

CLegacyPreset::CLegacyPreset(int type, const char* name, const char* comment, int valueCount, const float* values)
    : m_type(type), m_name(nullptr), m_comment(nullptr), m_values(valueCount, values)
{
    // If copying the comment throws, the destructor of the unfinished preset does not run, so the
    // guard frees the name. The members take over only once both copies exist.
    CTextGuard nameCopy(name);
    CTextGuard commentCopy(comment);
    m_name = nameCopy.Release();
    m_comment = commentCopy.Release();
}

CLegacyPreset::CLegacyPreset(const CLegacyPreset& source)
    : ILegacyPreset(), m_type(source.GetType()), m_name(nullptr), m_comment(nullptr), m_values(source.GetValues())
{
    CTextGuard nameCopy(source.GetName());
    CTextGuard commentCopy(source.GetComment());
    m_name = nameCopy.Release();
    m_comment = commentCopy.Release();
}

CLegacyPreset::~CLegacyPreset()
{
    delete[] m_name;
    delete[] m_comment;
}

int CLegacyPreset::GetType() const
{
    return m_type;
}

const char* CLegacyPreset::GetName() const
{
    return m_name;
}

const char* CLegacyPreset::GetComment() const
{
    return m_comment;
}

const Containers::IConstValueVector<float>& CLegacyPreset::GetValues() const
{
    return m_values;
}

CLegacyPresets::CLegacyPresets(int count, const CLegacyPreset* presets)
    : m_presets(nullptr), m_count(0), m_plainCount(0)
{
    if (presets == nullptr || count <= 0)
        return;
    m_presets = new ILegacyPreset*[count]();
    try
    {
        // m_count moves on only after its slot is filled. If the copy for index 2 throws, Free
        // deletes presets 0 and 1 and nothing else.
        for (; m_count < count; ++m_count)
        {
            m_presets[m_count] = new CLegacyPreset(presets[m_count]);
            if (presets[m_count].GetType() == ILegacyPreset::kPlain)
                ++m_plainCount;
        }
    }
    catch (...)
    {
        // The destructor does not run when a constructor throws, so the cleanup happens here.
        Free();
        throw;
    }
}

CLegacyPresets::~CLegacyPresets()
{
    Free();
}

int CLegacyPresets::GetCount() const
{
    return m_count;
}

int CLegacyPresets::GetPlainCount() const
{
    return m_plainCount;
}

ILegacyPreset* CLegacyPresets::GetPreset(int index) const
{
    // The bank keeps ownership of the preset it returns; an index out of range gives null.
    return index >= 0 && index < m_count ? m_presets[index] : nullptr;
}

void CLegacyPresets::Free()
{
    for (int i = 0; i < m_count; ++i)
        delete m_presets[i];
    delete[] m_presets;
    m_presets = nullptr;
    m_count = 0;
    m_plainCount = 0;
}
} // namespace Orvak::Audio::DSP
