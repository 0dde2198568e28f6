// An asset item for one picture: "Image/<subfolder>/<name>", or its localised copy
// "Localize/texture/<language>/<subfolder>/<name>" when asked for one and the UI language is not
// Chinese. Used by the bundle-loaded UI texture and the game logic.
#pragma once

#include "platform/engine/ObjectPtr.h"
#include "platform/engine/assets/Texture2D.h"
#include "src/assets/LoadingBundle.h"
#include "src/foundation/Language.h"

#include <string>
#include <string_view>

namespace Common {

class ImageAssetItem : public LoadingBundle {
public:
    // `ispng` is accepted for its callers and changes nothing.
    ImageAssetItem(std::string_view subFolder, std::string name, bool ispng, bool needLocalize);

    // The address for the current UI language (LanguageSetting).
    std::string FullPath() const override;
    // The address rule for a given language: SubFolder is subFolder without trailing "/".
    static std::string AddressFor(std::string_view subFolder, std::string_view name,
                                  bool needLocalize, Language language);

    // subFolder without its trailing "/" characters.
    std::string SubFolder;
    std::string Name;
    // The arrived asset when it is a texture; none before, otherwise and after Destroy.
    engine::ObjectPtr<engine::Texture2D> TexObject;

protected:
    void OnLoadedComplete(const package::AssetHandle& handle) override;
    void Dispose() override;
    PackageType packageType() const override { return PackageType::Main; }

private:
    bool m_needLocalize;
};

} // namespace Common
