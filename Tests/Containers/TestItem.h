#pragma once

// A small interface and its copyable implementation that counts its live instances, standing in for
// the descriptions and settings that collections hold.

namespace OrvakTest
{
class IConstTestItem
{
public:
    [[nodiscard]] virtual int GetId() const = 0;
    virtual ~IConstTestItem() = default;
};

class ITestItem : public virtual IConstTestItem
{
public:
    ~ITestItem() override = default;
    virtual void SetId(int id) = 0;
};

class CTestItem : public virtual ITestItem
{
public:
    explicit CTestItem(int id = 0) : m_id(id) { ++s_live; }
    CTestItem(const CTestItem& source) : IConstTestItem(), ITestItem(), m_id(source.m_id) { ++s_live; }
    CTestItem& operator=(const CTestItem& source) = default;
    // Collections built from an interface vector assign their elements from the interface.
    CTestItem& operator=(const IConstTestItem& source)
    {
        m_id = source.GetId();
        return *this;
    }
    ~CTestItem() override { --s_live; }

    [[nodiscard]] int GetId() const override { return m_id; }
    void SetId(int id) override { m_id = id; }

    static int LiveCount() { return s_live; }

private:
    int m_id;
    static inline int s_live = 0;
};
} // namespace OrvakTest
