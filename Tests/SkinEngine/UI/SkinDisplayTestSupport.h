#pragma once

#include "SkinEngine/UI/SkinControlsTestSupport.h"

#include "Graphics/SurfaceTestSupport.h"

namespace OrvakTest
{
// The controls' window with the texts and the curve graphs noted by "name" too, texts measured by
// CCharacterMeasurer.
class SkinDisplayTest : public SkinControlsTest
{
protected:
    void SetUp() override;
    // Lays the window out again and draws it.
    void Relayout();

    CCharacterMeasurer m_measurer;
};
} // namespace OrvakTest
