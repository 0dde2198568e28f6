/*
 * Shows an open dialog with texts chosen by the system language and passes one path to the
 * caller's function. OpenFile fills a dialog record from a PickerRecord, which owns the buffers,
 * and reads the result from it after the dialog closes. Multiple selection is allowed, so the
 * buffer may hold a folder and names that have to be joined first.
 */
#include "src/components/OpenFileManager.h"

#include "platform/engine/Application.h"
#include "platform/engine/Log.h"
#include "platform/engine/serial/TypeRegistry.h"
#include "src/components/OpenFileName.h"
#include "src/components/PickerRecord.h"

#include <exception>

using namespace std::string_view_literals;

FLOORGLOW_REGISTER_COMPONENT(OpenFileManager, "OpenFileManager");

namespace {

constexpr std::int32_t kOpenFileFlags = win32::OFN_EXPLORER | win32::OFN_FILEMUSTEXIST |
                                        win32::OFN_PATHMUSTEXIST | win32::OFN_ALLOWMULTISELECT |
                                        win32::OFN_NOCHANGEDIR;
static_assert(kOpenFileFlags == 0x81A08);

// Views of string literals, which live for the whole program, so returning them from TextsFor
// leaves nothing dangling.
struct PickerTexts {
    std::u16string_view filter;
    std::u16string_view title;
};

PickerTexts TextsFor(engine::SystemLanguage language) {
    switch (language) {
    case engine::SystemLanguage::ChineseTraditional:
        return {u"圖片文件(*.jpg*.png)\0*.jpg;*.png\0"sv, u"打開文件"sv};
    case engine::SystemLanguage::Chinese:
    case engine::SystemLanguage::ChineseSimplified:
        return {u"图片文件(*.jpg*.png)\0*.jpg;*.png\0"sv, u"打开文件"sv};
    // Languages other than the Chinese ones above get the English texts.
    default:
        return {u"Picture File(*.jpg*.png)\0*.jpg;*.png\0"sv, u"Open File"sv};
    }
}

} // namespace

void OpenFileManager::OpenFile(std::function<void(const std::string& path)> act) {
    try {
        const PickerTexts texts = TextsFor(engine::Application::GetSystemLanguage());
        // The dialog appends the default extension when the player types a name without one.
        components::detail::PickerRecord record(texts.filter, texts.title, kOpenFileFlags,
                                                u"JPG"sv);
        OpenFileDlg ofd;
        record.Fill(ofd, sizeof(OpenFileDlg));
        // The dialog comes first in the condition, so it is shown even when act is empty.
        if (OpenFileDialog::GetOpenFileName(ofd) && act)
            act(record.FirstOfSeveral());
    } catch (const std::exception& error) {
        engine::Log::Error(error.what());
    }
}
