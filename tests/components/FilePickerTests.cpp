/*
 * Runs the two file pickers against scripted Windows dialogs and checks what the dialog was asked
 * for and what reaches the callback. A test queues an answer on ScriptedCommonDialogs, calls a
 * picker through Pick, then reads the recorded call, the chosen path or the captured log. The UI
 * and system languages are static state, so the fixture sets them again after each test. The last
 * test installs no scripted dialogs and relies on the real library being absent.
 */
#include "platform/base/Utf16.h"
#include "platform/engine/Application.h"
#include "platform/win32/ScriptedCommonDialogs.h"
#include "src/components/FolderBrowserHelper.h"
#include "src/components/OpenFileManager.h"
#include "src/foundation/LanguageSetting.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>
#include <optional>

using namespace std::string_view_literals;

// Writes the current language directly. It stands outside the unnamed namespace, because a type in
// there is local to this source file and no header could name it.
struct LanguageSettingTestAccess {
    static void Set(Language language) { LanguageSetting::s_currentLanguage = language; }
};

namespace {

using win32::ScriptedCommonDialogs;

// Restores the UI and system languages after each test.
class FilePickerTests : public ::testing::Test {
protected:
    void TearDown() override {
        LanguageSettingTestAccess::Set(Language::Chinese);
        engine::Application::SetSystemLanguage(m_system);
    }
    engine::SystemLanguage m_system = engine::Application::GetSystemLanguage();
    testsupport::LogCapture m_log;
};

// Turns the callback into a return value: nullopt means it was not called, which differs from
// being called with an empty path. The lambda refers to the local chosen, so this works because
// the picker calls back before it returns.
std::optional<std::string> Pick(void (*picker)(std::function<void(const std::string&)>)) {
    std::optional<std::string> chosen;
    picker([&](const std::string& path) { chosen = path; });
    return chosen;
}

void SelectPicture(std::function<void(const std::string&)> callback) {
    FolderBrowserHelper::SelectPicture(std::move(callback));
}
void OpenFile(std::function<void(const std::string&)> callback) {
    OpenFileManager::OpenFile(std::move(callback));
}

// The picture picker takes its texts from the UI language, the open picker from the system
// language. Each row sets the other language to one that would give different texts, so reading
// the wrong setting fails. Thai gets the Simplified Chinese texts in the first picker, Korean the
// English ones in the second.
TEST_F(FilePickerTests, TextsAndFlagsFollowTheLanguages) {
    struct Case {
        bool selectPicture;
        Language ui;
        engine::SystemLanguage system;
        // Filters carry null characters after the label and after the patterns; the sv suffix
        // keeps them, while a view built from a plain pointer would stop at the first.
        std::u16string_view filter;
        std::u16string_view title;
    };
    using engine::SystemLanguage;
    const Case cases[] = {
        {true, Language::English, SystemLanguage::Chinese,
         u"Picture File(*.jpg;*.png)\0*.jpg;*.png\0"sv, u"Select File"},
        {true, Language::Chinese, SystemLanguage::English,
         u"图片文件(*.jpg;*.png)\0*.jpg;*.png\0"sv, u"选择文件"},
        {true, Language::Thai, SystemLanguage::English, u"图片文件(*.jpg;*.png)\0*.jpg;*.png\0"sv,
         u"选择文件"},
        {false, Language::English, SystemLanguage::ChineseTraditional,
         u"圖片文件(*.jpg*.png)\0*.jpg;*.png\0"sv, u"打開文件"},
        {false, Language::English, SystemLanguage::Chinese,
         u"图片文件(*.jpg*.png)\0*.jpg;*.png\0"sv, u"打开文件"},
        {false, Language::English, SystemLanguage::ChineseSimplified,
         u"图片文件(*.jpg*.png)\0*.jpg;*.png\0"sv, u"打开文件"},
        {false, Language::Chinese, SystemLanguage::Korean,
         u"Picture File(*.jpg*.png)\0*.jpg;*.png\0"sv, u"Open File"},
    };
    ScriptedCommonDialogs dialogs;
    for (const Case& c : cases) {
        LanguageSettingTestAccess::Set(c.ui);
        engine::Application::SetSystemLanguage(c.system);
        dialogs.AnswerCancel();
        Pick(c.selectPicture ? &SelectPicture : &OpenFile);
        const auto& call = dialogs.LastCall();
        ASSERT_TRUE(call);
        EXPECT_TRUE(call->rejected.empty()) << call->rejected;
        EXPECT_EQ(call->filter, c.filter);
        EXPECT_EQ(call->title, c.title);
        // The picture picker opens the save dialog although it selects a file, which is why a name
        // of no existing file can come back from it.
        EXPECT_EQ(call->save, c.selectPicture);
        // The two flag sets differ in one bit, 0x200.
        EXPECT_EQ(call->flags, c.selectPicture ? 0x81808 : 0x81A08);
        EXPECT_EQ(call->defExt,
                  c.selectPicture ? std::nullopt : std::optional<std::u16string>(u"JPG"));
        EXPECT_EQ(call->structSize, 152);
        EXPECT_EQ(call->maxFile, 256);
        EXPECT_EQ(call->maxFileTitle, 64);
    }
    EXPECT_EQ(FolderBrowserHelper::IMAGEFILTER, u"图片文件(*.jpg;*.png)\0*.jpg;*.png\0"sv);
    EXPECT_EQ(FolderBrowserHelper::ALLFILTER, u"所有文件(*.*)\0*.*\0"sv);
}

TEST_F(FilePickerTests, SelectPictureHandsOnOnlyAnExistingFile) {
    testsupport::TempFolder dir;
    // The non-ASCII name shows that the path survives the way from UTF-8 to UTF-16 and back.
    const std::string picture = dir.Write("照片.png", "png");
    ScriptedCommonDialogs dialogs;

    dialogs.AnswerPath(base::ToUtf16(picture));
    EXPECT_EQ(Pick(&SelectPicture), picture);
    EXPECT_TRUE(m_log.StartingWith("file not select").empty());

    // A saved name of no file, a cancel, a failure: no callback, "file not select" each time.
    dialogs.AnswerPath(base::ToUtf16(dir / "missing.png"));
    EXPECT_EQ(Pick(&SelectPicture), std::nullopt);
    dialogs.AnswerCancel();
    EXPECT_EQ(Pick(&SelectPicture), std::nullopt);
    dialogs.AnswerFailure();
    EXPECT_EQ(Pick(&SelectPicture), std::nullopt);
    EXPECT_EQ(m_log.StartingWith("file not select").size(), 3u);

    // An empty callback: the dialog still shows, nothing is called.
    dialogs.AnswerPath(base::ToUtf16(picture));
    FolderBrowserHelper::SelectPicture({});
    EXPECT_EQ(dialogs.Calls(), 5);
}

TEST_F(FilePickerTests, OpenFileHandsOnThePathWithoutAnExistenceTest) {
    ScriptedCommonDialogs dialogs;
    dialogs.AnswerPath(u"C:\\Pictures\\a.jpg");
    EXPECT_EQ(Pick(&OpenFile), "C:\\Pictures\\a.jpg");
    // Several files: the folder and the first name, not the bare folder.
    dialogs.AnswerFiles(u"C:\\Pictures", {u"b.png", u"c.jpg"});
    EXPECT_EQ(Pick(&OpenFile), "C:\\Pictures\\b.png");
    // A drive's root comes with its separator: joined with one, not two.
    dialogs.AnswerFiles(u"C:\\", {u"b.png", u"c.jpg"});
    EXPECT_EQ(Pick(&OpenFile), "C:\\b.png");
    // Cancel, failure and a path too long for the buffer: nothing at all.
    dialogs.AnswerCancel();
    EXPECT_EQ(Pick(&OpenFile), std::nullopt);
    dialogs.AnswerFailure();
    EXPECT_EQ(Pick(&OpenFile), std::nullopt);
    // 3 + 300 + 4 = 307 characters, more than the 256 of maxFile.
    dialogs.AnswerPath(u"C:\\" + std::u16string(300, u'x') + u".jpg");
    EXPECT_EQ(Pick(&OpenFile), std::nullopt);
    OpenFileManager::OpenFile({});
    EXPECT_EQ(dialogs.Calls(), 7);
    // Unlike the picture picker, this one logs nothing on a cancel or a failure.
    EXPECT_TRUE(m_log.Lines().empty());
}

// The picture picker logs the load error with its exception name and then ends as it does after a
// cancel; the open picker logs the bare message and nothing more.
TEST_F(FilePickerTests, MissingDialogLibraryIsLoggedAndNoCallbackRuns) {
    // No stand-in installed: off Windows the dialog library is missing.
    EXPECT_EQ(Pick(&SelectPicture), std::nullopt);
    ASSERT_EQ(m_log.Lines().size(), 2u);
    EXPECT_EQ(m_log.Lines()[0].type, engine::LogType::Error);
    EXPECT_NE(m_log.Lines()[0].text.find("DllNotFoundException: Unable to load DLL 'Comdlg32.dll'"),
              std::string::npos)
        << m_log.Lines()[0].text;
    EXPECT_EQ(m_log.Lines()[1].text, "file not select");

    EXPECT_EQ(Pick(&OpenFile), std::nullopt);
    ASSERT_EQ(m_log.Lines().size(), 3u);
    EXPECT_EQ(m_log.Lines()[2].type, engine::LogType::Error);
    EXPECT_EQ(m_log.Lines()[2].text,
              "Unable to load DLL 'Comdlg32.dll': The specified module could not be found.");
}

} // namespace
