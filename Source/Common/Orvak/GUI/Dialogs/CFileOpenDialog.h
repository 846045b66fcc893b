#pragma once

#include "Orvak/GUI/Dialogs/CFileDialog.h"

namespace Orvak::GUI::Dialogs
{
// Chooses an existing file of one of the accepted types (any file when none was added).
class CFileOpenDialog : public CFileDialog
{
public:
    CFileOpenDialog();
    ~CFileOpenDialog() override;

protected:
    bool RunPanel() override;
};
} // namespace Orvak::GUI::Dialogs
