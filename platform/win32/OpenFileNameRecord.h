// The record of the Windows open and save dialogs (the Unicode OPENFILENAMEW), laid out field for
// field as Win32 lays it out, so that it can be handed to comdlg32 as it is: 152 bytes on 64-bit
// Windows. Texts are UTF-16 with a terminating NUL on every system. The dialog writes its answer
// into the buffers the record points at.
#pragma once

#include <cstddef>
#include <cstdint>

namespace win32 {

struct OpenFileNameRecord {
    std::int32_t structSize = 0;          // lStructSize: sizeof the record
    void* dlgOwner = nullptr;             // hwndOwner
    void* instance = nullptr;             // hInstance
    const char16_t* filter = nullptr;     // lpstrFilter: pairs of NUL-ended texts, a NUL ends them
    char16_t* customFilter = nullptr;     // lpstrCustomFilter
    std::int32_t maxCustFilter = 0;       // nMaxCustFilter
    std::int32_t filterIndex = 0;         // nFilterIndex
    char16_t* file = nullptr;             // lpstrFile: in the initial name, out the chosen path
    std::int32_t maxFile = 0;             // nMaxFile: characters of `file`, NUL included
    char16_t* fileTitle = nullptr;        // lpstrFileTitle: out the chosen name without folder
    std::int32_t maxFileTitle = 0;        // nMaxFileTitle
    const char16_t* initialDir = nullptr; // lpstrInitialDir
    const char16_t* title = nullptr;      // lpstrTitle
    std::int32_t flags = 0;               // Flags (OFN_*)
    std::int16_t fileOffset = 0;          // nFileOffset: where the name starts in `file`
    std::int16_t fileExtension = 0;       // nFileExtension: where the extension starts
    const char16_t* defExt = nullptr;     // lpstrDefExt
    std::intptr_t custData = 0;           // lCustData
    void* hook = nullptr;                 // lpfnHook
    const char16_t* templateName = nullptr; // lpTemplateName
    void* reservedPtr = nullptr;            // pvReserved
    std::int32_t reservedInt = 0;           // dwReserved
    std::int32_t flagsEx = 0;               // FlagsEx
};

static_assert(sizeof(void*) != 8 || sizeof(OpenFileNameRecord) == 152,
              "the record must keep the 64-bit Win32 layout");

// The Win32 flag values the pickers use.
inline constexpr std::int32_t OFN_NOCHANGEDIR = 0x8;
inline constexpr std::int32_t OFN_ALLOWMULTISELECT = 0x200;
inline constexpr std::int32_t OFN_PATHMUSTEXIST = 0x800;
inline constexpr std::int32_t OFN_FILEMUSTEXIST = 0x1000;
inline constexpr std::int32_t OFN_EXPLORER = 0x80000;

} // namespace win32
