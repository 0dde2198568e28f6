/*
 * Answers both dialog calls through one routine, which notes what it was given, checks the record
 * and then writes the scripted answer into the caller's buffers. A script stays in force until
 * another Answer method replaces it, so one setting serves several calls; until the first is set,
 * the answer is cancel. Each call is counted and noted before its outcome is decided, so refused
 * and cancelled calls can be read back too.
 */
#include "platform/win32/ScriptedCommonDialogs.h"

#include "platform/win32/DialogPaths.h"

#include <algorithm>

namespace win32 {
namespace {

// The filter list up to (not including) its final double NUL, or nullopt when it has none within
// a sane length.
std::optional<std::u16string> FilterList(const char16_t* filter) {
    // Bounds the scan when the list has no end. For "A", NUL, "*.a", NUL, NUL the match is at i =
    // 5 and 6 characters are kept: the NUL closing the last text stays, the one closing the list
    // does not.
    constexpr std::size_t kMax = 4096;
    for (std::size_t i = 0; i + 1 < kMax; ++i)
        if (filter[i] == u'\0' && filter[i + 1] == u'\0')
            return std::u16string(filter, i + 1);
    return std::nullopt;
}

// Keeps a null text apart from an empty one, so a test can tell a title that was not set from a
// blank one.
std::optional<std::u16string> Text(const char16_t* text) {
    return text ? std::optional<std::u16string>(text) : std::nullopt;
}

} // namespace

ScriptedCommonDialogs::ScriptedCommonDialogs() {
    Install(this);
}

ScriptedCommonDialogs::~ScriptedCommonDialogs() {
    // Brings back the system's dialogs, not any installed earlier, so the lifetimes of two such
    // objects must not overlap.
    Install(nullptr);
}

void ScriptedCommonDialogs::AnswerPath(std::u16string path) {
    m_kind = Kind::Path;
    m_path = std::move(path);
}

void ScriptedCommonDialogs::AnswerFiles(std::u16string folder, std::vector<std::u16string> names) {
    m_kind = Kind::Files;
    m_path = std::move(folder);
    m_names = std::move(names);
}

void ScriptedCommonDialogs::AnswerCancel() {
    m_kind = Kind::Cancel;
}

void ScriptedCommonDialogs::AnswerFailure() {
    m_kind = Kind::Failure;
}

bool ScriptedCommonDialogs::GetOpenFileName(OpenFileNameRecord& record) {
    return Answer(record, false);
}

bool ScriptedCommonDialogs::GetSaveFileName(OpenFileNameRecord& record) {
    return Answer(record, true);
}

bool ScriptedCommonDialogs::Answer(OpenFileNameRecord& record, bool save) {
    ++m_calls;
    Call call;
    call.save = save;
    call.structSize = record.structSize;
    call.title = Text(record.title);
    call.defExt = Text(record.defExt);
    call.flags = record.flags;
    call.maxFile = record.maxFile;
    call.maxFileTitle = record.maxFileTitle;
    if (record.filter) {
        if (auto list = FilterList(record.filter))
            call.filter = *list;
        else
            call.rejected = "the filter list does not end in a double NUL";
    }
    // A reason found here replaces the filter's; within this chain the first failing test decides.
    if (record.structSize != static_cast<std::int32_t>(sizeof(OpenFileNameRecord)))
        call.rejected = "lStructSize is not the record's size";
    else if (record.file == nullptr || record.maxFile <= 0)
        call.rejected = "no file buffer";
    else if (record.fileTitle != nullptr && record.maxFileTitle <= 0)
        call.rejected = "a file title buffer without its length";
    const bool refused = !call.rejected.empty();
    m_last = std::move(call);
    if (refused || m_kind == Kind::Cancel || m_kind == Kind::Failure)
        return false;

    // The answer as the dialog writes it into lpstrFile: one path, or (explorer-style
    // multi-select) the folder and each name, NUL-separated, ending in a double NUL.
    std::u16string answer = m_path;
    // One file chosen comes back as a plain path, even in a multi-select dialog.
    const bool several =
        m_kind == Kind::Files && m_names.size() > 1 && (record.flags & OFN_ALLOWMULTISELECT) != 0;
    // For "C:\pics" with "a.png" and "b.png" the answer has 7 + 6 + 6 + 1 = 20 characters. The NUL
    // written after the copy makes the ending double, so maxFile must be at least 21.
    if (several) {
        for (const auto& name : m_names)
            answer += u'\0' + name;
        answer += u'\0';
    } else if (m_kind == Kind::Files && !m_names.empty()) {
        answer = JoinFolderAndName(answer, m_names.front());
    }
    if (answer.size() + 1 > static_cast<std::size_t>(record.maxFile))
        return false;
    std::copy(answer.begin(), answer.end(), record.file);
    record.file[answer.size()] = u'\0';

    // With several files the folder's NUL stands where the slash would. For "C:\pics\a.png" the
    // slash is at 7, the name at 8 and the extension at 10.
    const std::size_t slash = several ? m_path.size() : answer.find_last_of(u"\\/");
    const std::size_t nameStart = slash == std::u16string::npos ? 0 : slash + 1;
    record.fileOffset = static_cast<std::int16_t>(nameStart);
    const std::size_t dot = several ? std::u16string::npos : answer.rfind(u'.');
    // A dot before the name belongs to a folder, so it counts as no extension and gives 0.
    record.fileExtension =
        static_cast<std::int16_t>(dot == std::u16string::npos || dot < nameStart ? 0 : dot + 1);
    if (record.fileTitle && !several) {
        const std::u16string name = answer.substr(nameStart);
        // A name that does not fit leaves the title buffer as it was, and the call still succeeds.
        if (name.size() + 1 <= static_cast<std::size_t>(record.maxFileTitle)) {
            std::copy(name.begin(), name.end(), record.fileTitle);
            record.fileTitle[name.size()] = u'\0';
        }
    }
    return true;
}

} // namespace win32
