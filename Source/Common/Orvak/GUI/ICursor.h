#pragma once

namespace Platform::Runtime
{
struct Object;
}

namespace Orvak::GUI
{
// A mouse cursor kept by widgets and light widgets. Both forms of each operation do the same.
class ICursor
{
public:
    [[nodiscard]] virtual Platform::Runtime::Object* GetNativeCursor() const = 0;
    [[nodiscard]] virtual Platform::Runtime::Object* GetNativeCursor() = 0;
    // A new cursor on the same native cursor, owned by the caller.
    [[nodiscard]] virtual ICursor* Clone() const = 0;
    [[nodiscard]] virtual ICursor* Clone() = 0;

    virtual ~ICursor() = default;
};
} // namespace Orvak::GUI
