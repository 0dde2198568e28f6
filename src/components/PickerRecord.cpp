/*
 * Owns the strings and buffers that a dialog record points to, and turns what the dialog wrote
 * into UTF-8 paths. Fill comes before the dialog call, Path or FirstOfSeveral after it.
 */
#include "src/components/PickerRecord.h"

#include "platform/base/Utf16.h"
#include "platform/win32/DialogPaths.h"

namespace components::detail {

PickerRecord::PickerRecord(std::u16string_view filter, std::u16string_view title,
                           std::int32_t flags, std::optional<std::u16string_view> defExt)
    : m_filter(filter), m_title(title), m_flags(flags) {
    if (defExt)
        m_defExt.emplace(*defExt);
}

void PickerRecord::Fill(win32::OpenFileNameRecord& record, std::int32_t structSize) {
    // Clears whatever is not set below, the owner included.
    record = {};
    record.structSize = structSize;
    record.filter = m_filter.c_str();
    record.file = m_file.data();
    record.maxFile = kMaxFile;
    record.fileTitle = m_fileTitle.data();
    record.maxFileTitle = kMaxFileTitle;
    record.title = m_title.c_str();
    record.flags = m_flags;
    record.defExt = m_defExt ? m_defExt->c_str() : nullptr;
}

std::string PickerRecord::Path() const {
    // The string's size stays 256, so going through c_str() cuts it at the first NUL.
    return base::ToUtf8(std::u16string_view(m_file.c_str()));
}

std::string PickerRecord::FirstOfSeveral() const {
    const std::u16string_view first(m_file.c_str());
    // For "C:\Pics", NUL, "a.png" the next index is 8, where a name starts, giving
    // "C:\Pics\a.png". A single path has a NUL there instead, and one of 255 characters fails the
    // bounds test first.
    const std::size_t next = first.size() + 1;
    if (next >= m_file.size() || m_file[next] == u'\0')
        return base::ToUtf8(first);
    const std::u16string_view name(m_file.c_str() + next);
    return base::ToUtf8(win32::JoinFolderAndName(first, name));
}

} // namespace components::detail
