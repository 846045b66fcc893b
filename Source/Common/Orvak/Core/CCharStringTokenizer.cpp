#include "Orvak/Core/CCharStringTokenizer.h"

namespace Orvak::Core
{
CCharStringTokenizer::CCharStringTokenizer(const CCharString& source, char separator)
    : m_source(&source), m_separator(separator)
{
}

void CCharStringTokenizer::Begin()
{
    if (m_source->GetLength() == 0)
    {
        Finish();
        return;
    }
    m_direction = 1;
    m_position = 0;
    m_end = false;
    m_token.Clear(false);
    // A leading separator: the current part is the empty one in front of it.
    if (m_source->GetString()[0] != m_separator)
    {
        m_position = -1;
        Next();
    }
}

void CCharStringTokenizer::Next()
{
    if (m_direction == -1)
    {
        // Walking forwards from the separator before the current part brings that part back.
        m_direction = 1;
        Next();
    }
    const int length = m_source->GetLength();
    if (m_position >= length)
    {
        Finish();
        return;
    }
    const char* text = m_source->GetString();
    int separator = m_position + 1;
    while (separator < length && text[separator] != m_separator)
        ++separator;
    SetToken(m_position + 1, separator);
    m_position = separator;
}

void CCharStringTokenizer::BeginReverse()
{
    const int length = m_source->GetLength();
    if (length == 0)
    {
        Finish();
        return;
    }
    m_direction = -1;
    m_position = length;
    m_end = false;
    m_token.Clear(false);
    Previous();
}

void CCharStringTokenizer::Previous()
{
    if (m_direction == 1)
    {
        // Walking backwards from the separator after the current part brings that part back.
        m_direction = -1;
        Previous();
    }
    if (m_position < 0)
    {
        Finish();
        return;
    }
    if (m_position == 0)
    {
        m_token.Clear(false);
        m_position = -1;
        return;
    }
    const char* text = m_source->GetString();
    // A source that shrank during the walk must not be read past its end.
    const int length = m_source->GetLength();
    const int end = m_position < length ? m_position : length;
    int separator = end - 1;
    while (separator >= 0 && text[separator] != m_separator)
        --separator;
    SetToken(separator + 1, end);
    m_position = separator;
}

void CCharStringTokenizer::Finish()
{
    m_direction = 0;
    m_token.Clear(false);
    m_end = true;
    m_position = m_source->GetLength() + 1;
}

void CCharStringTokenizer::SetToken(int first, int end)
{
    if (first >= end)
        m_token.Clear(false);
    else
        m_token.SetSubString(*m_source, first, end - 1, false);
}
} // namespace Orvak::Core
