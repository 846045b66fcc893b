#pragma once

// A small clonable object that counts its live instances, standing in for the function objects
// that values and holders clone and delete.

namespace OrvakTest
{
class CTestClonable
{
public:
    explicit CTestClonable(int id) : m_id(id) { ++s_live; }
    CTestClonable(const CTestClonable& source) : m_id(source.m_id) { ++s_live; }
    CTestClonable& operator=(const CTestClonable&) = delete;
    virtual ~CTestClonable() { --s_live; }

    [[nodiscard]] virtual CTestClonable* Clone() const { return new CTestClonable(*this); }
    [[nodiscard]] int GetId() const { return m_id; }

    static int LiveCount() { return s_live; }

private:
    int m_id;
    static inline int s_live = 0;
};
} // namespace OrvakTest
