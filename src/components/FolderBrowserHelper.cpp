/*
 * Picks the texts by language, shows a modal file dialog and reports the chosen path through a
 * callback. SelectPicture chooses filter and title, SelectFile lends the buffers of a PickerRecord
 * to the dialog record, and the path is read back from those buffers after the call. Cancelling, a
 * path with no file and a caught exception all end at the same info line.
 */
#include "src/components/FolderBrowserHelper.h"

#include "platform/engine/Log.h"
#include "platform/engine/TypeName.h"
#include "platform/io/File.h"
#include "platform/win32/CommonDialogs.h"
#include "src/components/OpenFileName.h"
#include "src/components/PickerRecord.h"
#include "src/foundation/LanguageSetting.h"

#include <exception>

using namespace std::string_view_literals;

namespace {

constexpr std::int32_t kSelectPictureFlags = win32::OFN_EXPLORER | win32::OFN_FILEMUSTEXIST |
                                             win32::OFN_PATHMUSTEXIST | win32::OFN_NOCHANGEDIR;
static_assert(kSelectPictureFlags == 0x81808);

} // namespace

void FolderBrowserHelper::SelectPicture(PathCallback callback) {
    // The sv suffix keeps the NULs inside the literal; a view built from a bare pointer would stop
    // at the first one and lose the pattern.
    if (LanguageSetting::CurrentLanguage() == Language::English)
        SelectFile(callback, u"Picture File(*.jpg;*.png)\0*.jpg;*.png\0"sv, u"Select File"sv);
    else
        SelectFile(callback, IMAGEFILTER, u"选择文件"sv);
}

void FolderBrowserHelper::SelectFile(const PathCallback& callback, std::u16string_view filter,
                                     std::u16string_view titleFile) {
    try {
        // Must outlive the dialog call and the read of the path, since ofn holds bare pointers
        // into it.
        components::detail::PickerRecord texts(filter, titleFile, kSelectPictureFlags);
        OpenFileName ofn;
        texts.Fill(ofn, sizeof(OpenFileName));
        if (GetSaveFileName(ofn)) {
            const std::string path = texts.Path();
            // A save dialog also accepts a typed name, so the file's existence is checked here.
            if (io::File::Exists(path)) {
                if (callback)
                    callback(path);
                return;
            }
        }
    } catch (const std::exception& error) {
        engine::Log::Error(engine::TypeName(typeid(error)) + ": " + error.what());
    }
    engine::Log::Info("file not select");
}

bool FolderBrowserHelper::GetSaveFileName(OpenFileName& ofn) {
    return win32::CommonDialogs::Current().GetSaveFileName(ofn);
}
