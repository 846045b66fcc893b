#include "Platform/Runtime/Selector.h"

#include <mutex>
#include <string>
#include <unordered_set>

namespace Platform::Runtime
{
namespace
{
struct SSelectorTable
{
    std::mutex lock;
    // Node-based, so the interned texts never move.
    std::unordered_set<std::string> names;
};

SSelectorTable& Table()
{
    // Never destroyed: selectors kept in globals of other modules stay valid during their own
    // static destruction, whatever the order.
    static SSelectorTable* const table = new SSelectorTable;
    return *table;
}
} // namespace

Selector Selector::Register(const char* name)
{
    if (name == nullptr)
        return Selector();
    SSelectorTable& table = Table();
    const std::lock_guard<std::mutex> guard(table.lock);
    return Selector(table.names.emplace(name).first->c_str());
}
} // namespace Platform::Runtime
