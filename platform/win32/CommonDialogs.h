// The Windows common dialogs of "Comdlg32.dll" (GetOpenFileName, GetSaveFileName) as the picture
// pickers call them. On Windows the system's dialogs answer; elsewhere the library is missing and
// every call throws DllNotFoundException, as a call into a missing DLL does. Tests install a
// scripted stand-in (ScriptedCommonDialogs.h). Main thread: the dialogs are modal.
#pragma once

#include "platform/base/Errors.h"
#include "platform/win32/OpenFileNameRecord.h"

namespace win32 {

// A dialog library that cannot be loaded.
class DllNotFoundException : public engine::Exception {
public:
    using engine::Exception::Exception;
};

class CommonDialogs {
public:
    virtual ~CommonDialogs() = default;

    // True when the player chose a file; the record's buffers then hold the answer. False when
    // the dialog was cancelled or failed (a buffer too small for the chosen path among them).
    virtual bool GetOpenFileName(OpenFileNameRecord& record) = 0;
    virtual bool GetSaveFileName(OpenFileNameRecord& record) = 0;

    // The installed dialogs, else the system's.
    static CommonDialogs& Current();
    // Installs dialogs for the calls that follow (not owned; nullptr restores the system's).
    static void Install(CommonDialogs* dialogs) noexcept;
};

} // namespace win32
