/*
 * Passes each typed dialog record to the current CommonDialogs object and returns its bool answer
 * unchanged.
 */
#include "platform/win32/CommonDialogs.h"
#include "src/components/OpenFileName.h"

bool OpenFileDialog::GetOpenFileName(OpenFileDlg& ofd) {
    return win32::CommonDialogs::Current().GetOpenFileName(ofd);
}

bool SaveFileDialog::GetSaveFileName(SaveFileDlg& ofd) {
    return win32::CommonDialogs::Current().GetSaveFileName(ofd);
}
