// The Windows dialog records of the picture pickers: `OpenFileName` (FolderBrowserHelper's) and
// `FileDlog` with `OpenFileDlg` and `SaveFileDlg` (OpenFileManager's), each the Win32 OPENFILENAME
// layout of platform/win32 with no fields of its own, so that it goes to the dialog as it is.
// `OpenFileDialog` and `SaveFileDialog` show the dialogs of "Comdlg32.dll".
#pragma once

#include "platform/win32/OpenFileNameRecord.h"

struct OpenFileName : win32::OpenFileNameRecord {};

struct FileDlog : win32::OpenFileNameRecord {};
struct OpenFileDlg : FileDlog {};
struct SaveFileDlg : FileDlog {};

class OpenFileDialog {
public:
    // GetOpenFileName of "Comdlg32.dll"; throws win32::DllNotFoundException where it is missing.
    static bool GetOpenFileName(OpenFileDlg& ofd);
};

class SaveFileDialog {
public:
    // GetSaveFileName of "Comdlg32.dll"; throws win32::DllNotFoundException where it is missing.
    static bool GetSaveFileName(SaveFileDlg& ofd);
};
