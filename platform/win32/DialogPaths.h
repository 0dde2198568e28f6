// Paths as the common dialogs give them back. With several files chosen, the dialog gives their
// folder and each name apart; the folder ends in a separator only when it is a drive's root
// ("C:\"), so joining must add one only when it is missing.
#pragma once

#include <string>
#include <string_view>

namespace win32 {

// `folder` and `name` joined by exactly one backslash.
inline std::u16string JoinFolderAndName(std::u16string_view folder, std::u16string_view name) {
    std::u16string path(folder);
    if (!path.ends_with(u'\\') && !path.ends_with(u'/')) {
        path += u'\\';
    }
    path += name;
    return path;
}

} // namespace win32
