/*
 * Lets the person pick a file for an edit control; a dialog that returns no path leaves the edit's
 * text unchanged.
 */
#include "ne/LocalFileBrowse.h"

#include "platform/Dialog.h"
#include "platform/FileDialog.h"

namespace ovram {

void BrowseForLocalFile(ui::Dialog& dialog, int editId)
{
    ui::FileDialogRequest request;
    request.filter = "(*.*)|*.*||";
    request.fileName = dialog.GetDlgItemText(editId);
    if (auto path = ui::RunFileDialog(request, &dialog))
        dialog.SetDlgItemText(editId, *path);
}

} // namespace ovram
