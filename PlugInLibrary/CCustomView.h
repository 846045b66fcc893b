#pragma once

#include "PlugInLibrary/CPlugInView.h"

struct SViewDescription;

// The base of every described view: it reads its id (and, for a plate, its look) from the first
// attribute list of its description, and can draw itself as a bevelled plate in one of seven colour
// schemes. Plates share two background patterns ('ppat' 1001 and 1002 of the plug-in's resources),
// loaded by the first view that holds them and disposed of with the last.
class CCustomView : public CPlugInView
{
public:
    CCustomView();
    ~CCustomView() override;

    // Takes the next attribute list: a four-character id, then "plate", "inversePlate" or a colour
    // scheme number. Throws CDAEError -7053 without a list, -7400 for any other token.
    virtual void Configure(SViewDescription& description);
    // Stores the look (not the inverse flag) and redraws the view when it has a port.
    virtual void SetPlate(bool plate, int16_t colourScheme, int16_t grips);
    // 1 when hilited; a highlight colour's scheme when highlighted; else the view's own scheme.
    [[nodiscard]] virtual int16_t GetPlateScheme();
    virtual void DrawPlate(const Rect* area);

    void GetBackColor(RGBColor* colour) override;
    [[nodiscard]] PixPatHandle GetBackPattern() override;
    void DrawBackground(const Rect* area) override;

    [[nodiscard]] bool IsPlate() const { return m_plate; }
    [[nodiscard]] bool IsInversePlate() const { return m_inversePlate; }
    [[nodiscard]] int16_t GetColourScheme() const { return m_colourScheme; }

    enum : int16_t
    {
        kHorizontalGrips = 1,
        kVerticalGrips = 2,
    };
    static constexpr int kSchemeCount = 7;
    static constexpr int kSchemeColours = 6;
    // The colours of a scheme, lightest first; index 2 is the face. A scheme outside the table reads
    // as scheme 0.
    [[nodiscard]] static const RGBColor* GetSchemeColours(int16_t scheme);
    // The scheme a highlight colour shows (0 red, 1 blue, 2 green, 3 yellow); `otherwise` for others.
    [[nodiscard]] static int16_t GetHighlightColourScheme(int16_t colour, int16_t otherwise);
    // The text and needle colour of schemes 1 and 4; false for the others.
    [[nodiscard]] static bool GetSchemeForeColor(int16_t scheme, RGBColor* colour);
    // The shared plate patterns, for tests: index 0 is 'ppat' 1001, 1 is 1002.
    [[nodiscard]] static PixPatHandle GetSharedPlatePattern(int index);

protected:
    // The ridges of the grips in the current colour; the first and second strokes are drawn with the
    // plate's light and dark lines.
    void DrawGrips(bool secondStroke);

    int16_t m_colourScheme = 0;
    bool m_plate = false;
    bool m_inversePlate = false;
    int16_t m_grips = 0;

private:
    void HoldSharedPatterns();

    bool m_holdsPatterns = false;
};
