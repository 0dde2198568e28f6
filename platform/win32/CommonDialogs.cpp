/*
 * Sends open and save dialog requests to the Windows common dialogs, or to a replacement set with
 * Install. On Windows the caller's record is passed in place, without conversion, so its layout
 * must match OPENFILENAMEW; the assertions check that at compile time. On other platforms the
 * default implementation throws DllNotFoundException.
 */
#include "platform/win32/CommonDialogs.h"

#ifdef _WIN32
// windows.h must come before commdlg.h.
// clang-format off
#include <windows.h>
#include <commdlg.h>
// clang-format on
#include <cstddef>
// commdlg.h maps these names onto the ANSI or wide functions; ours are methods.
#undef GetOpenFileName
#undef GetSaveFileName
#endif

namespace win32 {
namespace {

#ifdef _WIN32

// Compares the offset and size of one field with its Windows counterpart. Types are not compared,
// so a field may be declared differently as long as it fills the same bytes.
#define FLOORGLOW_SAME_FIELD(ours, theirs)                                                         \
    static_assert(offsetof(OpenFileNameRecord, ours) == offsetof(OPENFILENAMEW, theirs) &&         \
                  sizeof(OpenFileNameRecord::ours) == sizeof(OPENFILENAMEW::theirs))
// The total size catches an extra field or padding at the end, which the checks by field would
// miss.
static_assert(sizeof(OpenFileNameRecord) == sizeof(OPENFILENAMEW));
FLOORGLOW_SAME_FIELD(structSize, lStructSize);
FLOORGLOW_SAME_FIELD(dlgOwner, hwndOwner);
FLOORGLOW_SAME_FIELD(instance, hInstance);
FLOORGLOW_SAME_FIELD(filter, lpstrFilter);
FLOORGLOW_SAME_FIELD(customFilter, lpstrCustomFilter);
FLOORGLOW_SAME_FIELD(maxCustFilter, nMaxCustFilter);
FLOORGLOW_SAME_FIELD(filterIndex, nFilterIndex);
FLOORGLOW_SAME_FIELD(file, lpstrFile);
FLOORGLOW_SAME_FIELD(maxFile, nMaxFile);
FLOORGLOW_SAME_FIELD(fileTitle, lpstrFileTitle);
FLOORGLOW_SAME_FIELD(maxFileTitle, nMaxFileTitle);
FLOORGLOW_SAME_FIELD(initialDir, lpstrInitialDir);
FLOORGLOW_SAME_FIELD(title, lpstrTitle);
FLOORGLOW_SAME_FIELD(flags, Flags);
FLOORGLOW_SAME_FIELD(fileOffset, nFileOffset);
FLOORGLOW_SAME_FIELD(fileExtension, nFileExtension);
FLOORGLOW_SAME_FIELD(defExt, lpstrDefExt);
FLOORGLOW_SAME_FIELD(custData, lCustData);
FLOORGLOW_SAME_FIELD(hook, lpfnHook);
FLOORGLOW_SAME_FIELD(templateName, lpTemplateName);
FLOORGLOW_SAME_FIELD(reservedPtr, pvReserved);
FLOORGLOW_SAME_FIELD(reservedInt, dwReserved);
FLOORGLOW_SAME_FIELD(flagsEx, FlagsEx);
#undef FLOORGLOW_SAME_FIELD

class SystemDialogs final : public CommonDialogs {
public:
    // Windows works directly on the caller's memory, so the chosen path and changed flags are in
    // the record on return. False covers a cancelled dialog as well as an error.
    bool GetOpenFileName(OpenFileNameRecord& record) override {
        return ::GetOpenFileNameW(reinterpret_cast<OPENFILENAMEW*>(&record)) != FALSE;
    }
    bool GetSaveFileName(OpenFileNameRecord& record) override {
        return ::GetSaveFileNameW(reinterpret_cast<OPENFILENAMEW*>(&record)) != FALSE;
    }
};

#else

class SystemDialogs final : public CommonDialogs {
public:
    bool GetOpenFileName(OpenFileNameRecord&) override { Missing(); }
    bool GetSaveFileName(OpenFileNameRecord&) override { Missing(); }

private:
    // Being noreturn lets the bool methods above end without a return statement.
    [[noreturn]] static void Missing() {
        throw DllNotFoundException(
            "Unable to load DLL 'Comdlg32.dll': The specified module could not be found.");
    }
};

#endif

// Null selects the system dialogs. The pointer is never deleted here, so whoever installs an
// object must keep it alive until it is replaced or cleared.
CommonDialogs* g_installed = nullptr;

} // namespace

// The choice is made on each call; a reference kept from an earlier call does not follow a later
// Install.
CommonDialogs& CommonDialogs::Current() {
    static SystemDialogs system;
    return g_installed ? *g_installed : system;
}

void CommonDialogs::Install(CommonDialogs* dialogs) noexcept {
    g_installed = dialogs;
}

} // namespace win32
