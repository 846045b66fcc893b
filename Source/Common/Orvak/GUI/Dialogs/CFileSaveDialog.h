#pragma once

#include "Orvak/GUI/Dialogs/CFileDialog.h"

namespace Orvak::GUI::Dialogs
{
// Chooses the path to save a file to, offering only names with one of the accepted extensions.
class CFileSaveDialog : public CFileDialog
{
public:
    CFileSaveDialog();
    ~CFileSaveDialog() override;

protected:
    bool RunPanel() override;
};
} // namespace Orvak::GUI::Dialogs
