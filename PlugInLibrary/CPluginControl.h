#pragma once

#include <stdint.h>

#include <atomic>
#include <memory>
#include <vector>

// A value of a plug-in instance that the host can show, automate and set. The stored value is a host
// control value: -2147483648 the control's minimum, 2147483647 its maximum. Texts are NUL-terminated.
class CPluginControl
{
public:
    CPluginControl() = default;
    CPluginControl(const CPluginControl&) = delete;
    CPluginControl& operator=(const CPluginControl&) = delete;
    virtual ~CPluginControl();

    [[nodiscard]] virtual uint32_t GetID() const = 0;
    [[nodiscard]] virtual int32_t GetDefaultValue() const = 0;
    virtual void SetDefaultValue(int32_t value);
    [[nodiscard]] virtual int32_t GetNumSteps() const = 0;
    [[nodiscard]] virtual int32_t GetValueFromString(const char* text) const = 0;
    [[nodiscard]] virtual bool IsKeyValid(int32_t key) const = 0;
    // Writes at most maxLength characters and a NUL: out holds maxLength + 1 bytes.
    virtual void GetName(char* out, int32_t maxLength, uint32_t displayCode) const = 0;
    [[nodiscard]] virtual int32_t GetAttribute1() const = 0;
    [[nodiscard]] virtual int32_t GetAttribute2() const = 0;
    [[nodiscard]] virtual bool IsContinuous() const = 0;
    // Writes at most maxLength characters and a NUL: out holds maxLength + 1 bytes.
    virtual void GetValueString(char* out, int32_t maxLength, int32_t value) const = 0;
    [[nodiscard]] virtual uint8_t GetFlag() const = 0;

    // An output control's value is stored by the audio thread while the host reads it.
    void StoreValue(int32_t value) { m_value.store(value, std::memory_order_relaxed); }
    [[nodiscard]] int32_t GetValue() const { return m_value.load(std::memory_order_relaxed); }

private:
    std::atomic<int32_t> m_value{INT32_MIN};
};

// Integer steps between a minimum and a maximum. The name may hold several variants of decreasing
// length separated by line feeds ("Bypass\nByp").
class CPluginControl_Discrete : public CPluginControl
{
public:
    CPluginControl_Discrete(uint32_t id, const char* name, int32_t min, int32_t max, int32_t defaultValue,
                            uint8_t flag);
    ~CPluginControl_Discrete() override;

    [[nodiscard]] uint32_t GetID() const override { return m_id; }
    [[nodiscard]] int32_t GetDefaultValue() const override;
    void SetDefaultValue(int32_t value) override;
    [[nodiscard]] int32_t GetNumSteps() const override;
    // The decimal number at the start of the text, saturated, then clamped into the range.
    [[nodiscard]] int32_t GetValueFromString(const char* text) const override;
    [[nodiscard]] bool IsKeyValid(int32_t key) const override;
    void GetName(char* out, int32_t maxLength, uint32_t displayCode) const override;
    [[nodiscard]] int32_t GetAttribute1() const override { return 0; }
    [[nodiscard]] int32_t GetAttribute2() const override { return 0; }
    [[nodiscard]] bool IsContinuous() const override { return false; }
    // The integer in decimal, or "*" when it does not fit maxLength.
    void GetValueString(char* out, int32_t maxLength, int32_t value) const override;
    [[nodiscard]] uint8_t GetFlag() const override { return m_flag; }

    [[nodiscard]] int32_t ConvertToControlValue(int32_t integer) const;
    [[nodiscard]] int32_t GetDiscreteValue() const;
    [[nodiscard]] int32_t ValueToInteger(int32_t value) const;

private:
    uint32_t m_id;
    std::unique_ptr<char[]> m_name;
    int32_t m_min;
    int32_t m_max;
    int32_t m_default;
    uint8_t m_flag;
};

// A two-state switch (0 off, 1 on) with the texts it shows for each state.
class CPluginControl_OnOff : public CPluginControl_Discrete
{
public:
    // When either text is null the texts are "On" and "Off"; longer texts are cut to their fields.
    CPluginControl_OnOff(uint32_t id, const char* name, int32_t defaultValue, uint8_t flag, const char* onText,
                         const char* offText);

    // The on text in any letter case gives on; every other text gives off.
    [[nodiscard]] int32_t GetValueFromString(const char* text) const override;
    [[nodiscard]] bool IsKeyValid(int32_t key) const override;
    // "1" or "0" for maxLength 1 or less, the on or off text otherwise.
    void GetValueString(char* out, int32_t maxLength, int32_t value) const override;

private:
    char m_onText[255] = {};
    char m_offText[256] = {};
};

// The base of controls with a continuous range; no concrete one exists in this library.
class CPluginControl_Continuous : public CPluginControl
{
public:
    ~CPluginControl_Continuous() override;
    [[nodiscard]] double GetContinuousValue() const;
    // A value of the range as a control value (clamped into the range; an empty range gives the
    // lowest control value).
    [[nodiscard]] virtual int32_t ContinuousToControlValue(double value) const;

protected:
    explicit CPluginControl_Continuous(double min = 0.0, double max = 1.0);
    [[nodiscard]] virtual double ControlValueToContinuous(int32_t value) const;

private:
    double m_min;
    double m_max;
};

// The ordered controls of a process, numbered from 1; owns them.
class CPluginControlList
{
public:
    [[nodiscard]] int32_t GetCount() const { return static_cast<int32_t>(m_controls.size()); }
    [[nodiscard]] bool IsValidIndex(int32_t index) const { return index >= 1 && index <= GetCount(); }
    // -7300 for an index outside 1..count.
    [[nodiscard]] CPluginControl& Get(int32_t index) const;
    // Takes ownership; -7053 for a null control.
    void Append(std::unique_ptr<CPluginControl> control);

private:
    std::vector<std::unique_ptr<CPluginControl>> m_controls;
};
