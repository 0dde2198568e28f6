// Lets the game logic ask the player for a picture file on Windows, through the save dialog of
// "Comdlg32.dll", titled and filtered in the UI language; the chosen path goes to a callback when
// a file exists there. Elsewhere the dialog library is missing: the failure is logged.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

struct OpenFileName;

// A filter literal with its inner NULs (without the literal's own terminator).
template <std::size_t N> constexpr std::u16string_view FilterText(const char16_t (&text)[N]) {
    return {text, N - 1};
}

class FolderBrowserHelper {
public:
    using PathCallback = std::function<void(const std::string& path)>;

    // Filter lists in the dialog's form: display text, NUL, pattern, NUL.
    static constexpr std::u16string_view IMAGEFILTER =
        FilterText(u"图片文件(*.jpg;*.png)\0*.jpg;*.png\0");
    static constexpr std::u16string_view ALLFILTER = FilterText(u"所有文件(*.*)\0*.*\0");

    // The English texts when the UI language is English, else the Chinese ones; logs
    // "file not select" when nothing usable was chosen. callback may be empty.
    static void SelectPicture(PathCallback callback);

private:
    static void SelectFile(const PathCallback& callback, std::u16string_view filter,
                           std::u16string_view titleFile);
    static bool GetSaveFileName(OpenFileName& ofn);
};
