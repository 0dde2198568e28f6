// The texts and buffers behind one picker dialog record, filled as both pickers fill it: no owner,
// the filter list, a 256-character file buffer, a 64-character title buffer, the title, the flags
// and the default extension. Internal to the pickers (FolderBrowserHelper, OpenFileManager).
#pragma once

#include "platform/win32/OpenFileNameRecord.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace components::detail {

class PickerRecord {
public:
    static constexpr std::int32_t kMaxFile = 256;
    static constexpr std::int32_t kMaxFileTitle = 64;

    // filter: the display text, a NUL, the pattern and a NUL; the list's final NUL comes from the
    // text's terminator, so the dialog sees a double NUL.
    PickerRecord(std::u16string_view filter, std::u16string_view title, std::int32_t flags,
                 std::optional<std::u16string_view> defExt = std::nullopt);
    PickerRecord(const PickerRecord&) = delete;
    PickerRecord& operator=(const PickerRecord&) = delete;

    // Points the record at this object's texts and buffers; they must outlive the dialog call.
    void Fill(win32::OpenFileNameRecord& record, std::int32_t structSize);

    // The returned path: the file buffer up to its first NUL, as UTF-8.
    std::string Path() const;
    // The multi-select form ("folder", NUL, "name", NUL, ...) as folder + "\" + the first name;
    // a plain path as it is.
    std::string FirstOfSeveral() const;

private:
    std::u16string m_filter;
    std::u16string m_title;
    std::optional<std::u16string> m_defExt;
    std::int32_t m_flags;
    std::u16string m_file = std::u16string(kMaxFile, u'\0');
    std::u16string m_fileTitle = std::u16string(kMaxFileTitle, u'\0');
};

} // namespace components::detail
