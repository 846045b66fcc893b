#include "Orvak/Graphics/TextLayout.h"
#include "Orvak/Graphics/CTextFormat.h"

#include <cmath>
#include <cstdint>
#include <optional>
#include <string_view>
#include <unordered_map>

namespace Orvak::Graphics
{
namespace
{
// Breaks the paragraphs of one text into lines, and counts the room they take.
class CLineBreaker
{
public:
    CLineBreaker(int widthLimit, const TextLineMeasurer& measure, std::vector<SLaidOutLine>& lines)
        : m_widthLimit(widthLimit), m_measure(measure), m_lines(lines)
    {
    }

    // Adds the paragraph's lines; false when it could not be laid out whole: the lines are full (see
    // kMaxTextLinesExtent), or a line cannot be measured.
    bool AddParagraph(std::string_view paragraph, bool wrap)
    {
        if (!wrap)
            return !IsFull() && AddLine(paragraph, nullptr);
        FindWords(paragraph);
        for (std::size_t first = 0; first < m_wordStarts.size();)
        {
            if (IsFull())
                return false;
            std::optional<STextLineMeasure> measured;
            const std::size_t count = SettleBreak(first, EstimateWordsThatFit(first), measured);
            if (!AddLine(Words(first, count), measured ? &*measured : nullptr))
                return false;
            first += count;
        }
        return true;
    }

    [[nodiscard]] bool IsUnmeasurable() const { return m_unmeasurable; }

private:
    [[nodiscard]] bool IsFull() const
    {
        return m_extent >= kMaxTextLinesExtent || m_lines.size() >= static_cast<std::size_t>(kMaxTextLines);
    }

    // Adds one line with its measure, when it was taken already (or null); false when it measures
    // nothing.
    bool AddLine(std::string_view text, const STextLineMeasure* measured)
    {
        Core::C2DSize size;
        if (text.empty())
        {
            if (m_emptyHeight < 0)
                m_emptyHeight = m_measure(" ").box.height;
            size = Core::C2DSize(0, m_emptyHeight);
        }
        else
        {
            size = measured != nullptr ? measured->box : m_measure(std::string(text).c_str()).box;
            if (size == Core::C2DSize())
            {
                m_unmeasurable = true;
                return false;
            }
        }
        m_lines.push_back({std::string(text), size});
        m_extent += size.height;
        return true;
    }

    // Words are what lies between single spaces, so that words i to j are the paragraph's text from
    // the start of word i to the end of word j.
    void FindWords(std::string_view paragraph)
    {
        m_paragraph = paragraph;
        m_wordStarts.assign(1, 0);
        for (std::size_t space = paragraph.find(' '); space != std::string_view::npos;
             space = paragraph.find(' ', space + 1))
            m_wordStarts.push_back(space + 1);
    }

    [[nodiscard]] std::size_t WordEnd(std::size_t word) const
    {
        return word + 1 < m_wordStarts.size() ? m_wordStarts[word + 1] - 1 : m_paragraph.size();
    }

    [[nodiscard]] std::string_view Words(std::size_t first, std::size_t count) const
    {
        return m_paragraph.substr(m_wordStarts[first], WordEnd(first + count - 1) - m_wordStarts[first]);
    }

    // Each word of the text is measured once, however often it comes.
    double WordWidth(std::string_view word)
    {
        if (word.empty())
            return 0.0;
        const auto known = m_wordWidths.find(word);
        if (known != m_wordWidths.end())
            return known->second;
        const double width = m_measure(std::string(word).c_str()).width;
        m_wordWidths.emplace(word, width);
        return width;
    }

    // How many words from the first fit the width, by the sum of their own widths and the spaces'.
    std::size_t EstimateWordsThatFit(std::size_t first)
    {
        if (m_spaceWidth < 0.0)
            m_spaceWidth = m_measure(" ").width;
        double width = WordWidth(Words(first, 1));
        std::size_t count = 1;
        while (first + count < m_wordStarts.size())
        {
            const double longer = width + m_spaceWidth + WordWidth(Words(first + count, 1));
            if (std::ceil(longer) > m_widthLimit)
                break;
            width = longer;
            ++count;
        }
        return count;
    }

    // How many words from the first make its line: a line of them fits the width and one more word
    // would not, or the paragraph ends; one word always makes a line. Only whole lines are measured,
    // from the estimate outwards: the estimate and one word more when it is right. `measured` is the
    // measure of the line, when one was taken.
    std::size_t SettleBreak(std::size_t first, std::size_t estimate, std::optional<STextLineMeasure>& measured)
    {
        const std::size_t available = m_wordStarts.size() - first;
        // A line of `fits` words fits; one of `passes` words does not (one past the paragraph: none).
        std::size_t fits = 1;
        std::size_t passes = available + 1;
        const auto probe = [&](std::size_t count) {
            const STextLineMeasure line = m_measure(std::string(Words(first, count)).c_str());
            if (line.box.width <= m_widthLimit)
            {
                fits = count;
                measured = line;
            }
            else
                passes = count;
        };
        if (estimate > 1)
            probe(estimate);
        // Away from the estimate in growing steps, towards where the break lies...
        if (fits == estimate)
        {
            for (std::size_t step = 1; fits + step < passes; step *= 2)
            {
                probe(fits + step);
                if (passes != available + 1)
                    break;
            }
        }
        else
        {
            for (std::size_t step = 1; passes > fits + step && fits == 1; step *= 2)
                probe(passes - step);
        }
        // ... then halving what lies between.
        while (passes - fits > 1)
            probe(fits + (passes - fits) / 2);
        return fits;
    }

    const int m_widthLimit;
    const TextLineMeasurer& m_measure;
    std::vector<SLaidOutLine>& m_lines;
    int64_t m_extent = 0;
    int m_emptyHeight = -1;
    double m_spaceWidth = -1.0;
    bool m_unmeasurable = false;
    std::string_view m_paragraph;
    std::vector<std::size_t> m_wordStarts;
    std::unordered_map<std::string_view, double> m_wordWidths;
};
} // namespace

bool BreaksWords(const CTextFormat& format, int widthLimit)
{
    return (format.flags & CTextFormat::kWordBreak) != 0 && widthLimit > 0;
}

ETextLayout LayOutTextLines(const char* text, const CTextFormat& format, int widthLimit,
                            const TextLineMeasurer& measure, std::vector<SLaidOutLine>& lines)
{
    const bool wrap = BreaksWords(format, widthLimit);
    CLineBreaker breaker(widthLimit, measure, lines);
    const std::string_view whole(text);
    std::size_t start = 0;
    for (;;)
    {
        const std::size_t end = format.IsSingleLine() ? std::string_view::npos : whole.find('\n', start);
        std::string_view paragraph =
            whole.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
        if (!paragraph.empty() && paragraph.back() == '\r' && !format.IsSingleLine())
            paragraph.remove_suffix(1);
        if (!breaker.AddParagraph(paragraph, wrap))
            return breaker.IsUnmeasurable() ? ETextLayout::kUnmeasurable : ETextLayout::kLinesLeftOut;
        if (end == std::string_view::npos)
            return ETextLayout::kWhole;
        start = end + 1;
    }
}
} // namespace Orvak::Graphics
