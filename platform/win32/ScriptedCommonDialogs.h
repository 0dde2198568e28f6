// A stand-in for the Windows common dialogs, for tests: it checks each record as Windows does
// (record size, buffers and their lengths, a filter list ending in a double NUL) and answers as
// scripted: one chosen path, several files (the multi-select form), cancel or failure. A path
// longer than the record's buffer fails, as Windows does (FNERR_BUFFERTOOSMALL). What each call
// saw is kept for the test to read.
#pragma once

#include "platform/win32/CommonDialogs.h"

#include <optional>
#include <string>
#include <vector>

namespace win32 {

class ScriptedCommonDialogs final : public CommonDialogs {
public:
    // Installs itself for its lifetime.
    ScriptedCommonDialogs();
    ~ScriptedCommonDialogs() override;
    ScriptedCommonDialogs(const ScriptedCommonDialogs&) = delete;
    ScriptedCommonDialogs& operator=(const ScriptedCommonDialogs&) = delete;

    // The answer of the calls that follow.
    void AnswerPath(std::u16string path);
    void AnswerFiles(std::u16string folder, std::vector<std::u16string> names);
    void AnswerCancel();
    void AnswerFailure();

    // What the last call saw; empty before the first.
    struct Call {
        bool save = false;
        std::int32_t structSize = 0;
        std::u16string filter; // the whole list, inner NULs included, up to the final double NUL
        std::optional<std::u16string> title;
        std::optional<std::u16string> defExt;
        std::int32_t flags = 0;
        std::int32_t maxFile = 0;
        std::int32_t maxFileTitle = 0;
        std::string rejected; // why the record was refused as Windows would refuse it; empty if not
    };
    const std::optional<Call>& LastCall() const noexcept { return m_last; }
    int Calls() const noexcept { return m_calls; }

    bool GetOpenFileName(OpenFileNameRecord& record) override;
    bool GetSaveFileName(OpenFileNameRecord& record) override;

private:
    enum class Kind { Path, Files, Cancel, Failure };
    bool Answer(OpenFileNameRecord& record, bool save);

    Kind m_kind = Kind::Cancel;
    std::u16string m_path;
    std::vector<std::u16string> m_names;
    std::optional<Call> m_last;
    int m_calls = 0;
};

} // namespace win32
