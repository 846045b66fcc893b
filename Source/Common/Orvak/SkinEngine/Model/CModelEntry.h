#pragma once

#include "Orvak/Runtime/IDynamicObject.h"

#include <cstdint>

namespace Orvak::SkinEngine
{
// The dictionary entry of one model object: the few interfaces it offers, each under its member name.
// An entry only lends them (the model or the object's owner keeps the object alive), so it holds plain
// pointers; and it holds at most kMaxMembers, so they sit in the entry itself and a lookup compares a
// handful of names. A model keeps several entries for every object it registers, which is what makes
// this worth a class of its own.
//
// Member names are the interface GUID texts of Runtime::MemberNames; an entry keeps which of them
// each member has.
class CModelEntry final : public Runtime::IDynamicObject
{
public:
    static constexpr const char* kClassName = "CModelEntry";
    static constexpr const char* kTypeGUID = "{6B1E2C0A-4F3D-4E8B-9A57-2D61C8E0F4B3}";
    // A value object with its writable side and refresh time is the most an entry holds.
    static constexpr int kMaxMembers = 4;

    CModelEntry() = default;
    CModelEntry(const CModelEntry&) = delete;
    CModelEntry& operator=(const CModelEntry&) = delete;
    ~CModelEntry() override = default;

    // Files the interface under the name; false, changing nothing, when the name is not a member name,
    // is taken, the member is null or the entry is full.
    bool AddMember(const char* name, void* member);

    [[nodiscard]] const Runtime::IRTTypeInfo& GetTypeInfo() const override;
    [[nodiscard]] void* GetMember(const char* name) override;
    [[nodiscard]] const void* GetMember(const char* name) const override;

private:
    [[nodiscard]] int Find(const char* name) const;

    void* m_members[kMaxMembers] = {};
    // Which member name each member has: an index into the names.
    std::uint8_t m_names[kMaxMembers] = {};
    std::uint8_t m_count = 0;
};
} // namespace Orvak::SkinEngine
