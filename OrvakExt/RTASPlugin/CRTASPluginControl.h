#pragma once

#include "PlugInLibrary/CPluginControl.h"

namespace Orvak::DataModel::Objects
{
class IConstParamInfo;
}

namespace OrvakExt::RTASPlugin
{
// The host's side of one plug-in parameter: its name ("OUT:" before an output's), its range as
// host control values, its steps and its value texts, all read from the parameter's description.
class CRTASPluginControl final : public CPluginControl
{
public:
    // The description is not owned and must outlive the control.
    CRTASPluginControl(const Orvak::DataModel::Objects::IConstParamInfo* info, int32_t control, bool output);
    ~CRTASPluginControl() override;

    // The control number.
    [[nodiscard]] uint32_t GetID() const override { return static_cast<uint32_t>(m_control); }
    [[nodiscard]] int32_t GetDefaultValue() const override;
    // The default is the description's.
    void SetDefaultValue(int32_t) override {}
    // Booleans and triggers 2, integers the width of the range plus one, anything else -1.
    [[nodiscard]] int32_t GetNumSteps() const override;
    // A decimal number; any other text gives the default.
    [[nodiscard]] int32_t GetValueFromString(const char* text) const override;
    [[nodiscard]] bool IsKeyValid(int32_t) const override { return true; }
    // Cut, never abbreviated, to fewer than maxLength characters.
    void GetName(char* out, int32_t maxLength, uint32_t displayCode) const override;
    [[nodiscard]] int32_t GetAttribute1() const override { return 0; }
    [[nodiscard]] int32_t GetAttribute2() const override { return 0; }
    [[nodiscard]] bool IsContinuous() const override;
    // The description's text of the value, cut to fewer than maxLength characters.
    void GetValueString(char* out, int32_t maxLength, int32_t value) const override;
    [[nodiscard]] uint8_t GetFlag() const override { return 1; }

    [[nodiscard]] bool IsOutput() const { return m_output; }

private:
    [[nodiscard]] int32_t ToControlValue(double value) const;

    const Orvak::DataModel::Objects::IConstParamInfo* m_info;
    int32_t m_control;
    bool m_output;
};
} // namespace OrvakExt::RTASPlugin
