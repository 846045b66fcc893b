#pragma once

#include "Orvak/GUI/Mac/CMenuBase.h"

namespace Orvak::GUI
{
// A menu whose chosen items run their actions; what a host menu or a sub-menu is made of.
class CMenu : public CMenuBase
{
public:
    explicit CMenu(const char* title) : CMenuBase(title) {}

    void OnItemSelected(int index) override;
};
} // namespace Orvak::GUI
