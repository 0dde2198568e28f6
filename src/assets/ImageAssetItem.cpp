/*
 * Builds the address of a picture from folder, name and language, and keeps the loaded asset as a
 * texture. The constructor and AddressFor trim the folder the same way, so both accept it with or
 * without a final slash.
 */
#include "src/assets/ImageAssetItem.h"

#include "src/assets/ImageAssetHelp.h"
#include "src/foundation/LanguageSetting.h"

namespace Common {
namespace {

std::string_view WithoutTrailingSlashes(std::string_view folder) {
    while (!folder.empty() && folder.back() == '/') {
        folder.remove_suffix(1);
    }
    return folder;
}

} // namespace

ImageAssetItem::ImageAssetItem(std::string_view subFolder, std::string name, bool /*ispng*/,
                               bool needLocalize)
    : SubFolder(WithoutTrailingSlashes(subFolder)), Name(std::move(name)),
      m_needLocalize(needLocalize) {}

// For example, "Socks/" and "red" give "Image/Socks/red". Slashes inside the folder stay, as in
// "courtyard/furniture".
std::string ImageAssetItem::AddressFor(std::string_view subFolder, std::string_view name,
                                       bool needLocalize, Language language) {
    const std::string_view folder = WithoutTrailingSlashes(subFolder);
    std::string address;
    if (needLocalize && language != Language::Chinese) {
        address.append("Localize/texture/").append(ToString(language)).append("/");
    } else {
        address.append(ImageAssetHelp::AssetAbsPath);
    }
    address.append(folder).append("/").append(name);
    return address;
}

std::string ImageAssetItem::FullPath() const {
    // The language is read at each call, so the result can change after a language switch while
    // the item stays the same.
    return AddressFor(SubFolder, Name, m_needLocalize, LanguageSetting::CurrentLanguage());
}

void ImageAssetItem::OnLoadedComplete(const package::AssetHandle& handle) {
    TexObject = handle.AssetObject().As<engine::Texture2D>();
}

void ImageAssetItem::Dispose() {
    TexObject = nullptr;
}

} // namespace Common
