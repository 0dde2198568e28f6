// What a code image includes: the context its entry point receives, and the entry point itself.
// An image is a shared object built against the engine's headers and linked against nothing;
// its engine symbols resolve from the program that loads it. Its entry point registers the
// component and data types the image defines, so that object templates can name them:
//
//   FLOORGLOW_IMAGE_MAIN(context) {
//       context.RegisterComponent<GameCore>("GameCore");
//   }
//
// Register in the entry point, not with the registration macros of TypeRegistry.h: a clash is
// then an error the loader sees, and it unloads the image again.
#pragma once

#include "platform/engine/serial/TypeRegistry.h"

#include <string>
#include <string_view>

namespace runtime {

// Bumped whenever ImageContext changes; an image built for another value is refused.
inline constexpr int kImageAbiVersion = 1;

class ImageContext {
public:
    ImageContext(std::string imageName) : m_imageName(std::move(imageName)) {}

    int AbiVersion() const noexcept { return m_abiVersion; }
    const std::string& ImageName() const noexcept { return m_imageName; }

    // Throw engine::InvalidOperationException when the name or the type is registered already,
    // which fails the load.
    template <class T> void RegisterComponent(std::string name) {
        engine::TypeRegistry::RegisterComponent<T>(std::move(name));
    }
    template <class T> void RegisterData(std::string name) {
        engine::TypeRegistry::RegisterData<T>(std::move(name));
    }

private:
    int m_abiVersion = kImageAbiVersion;
    std::string m_imageName;
};

} // namespace runtime

// The symbols the loader looks up: the context version the image was built for, and its entry
// point.
#define FLOORGLOW_IMAGE_ABI_SYMBOL "floorglow_image_abi"
#define FLOORGLOW_IMAGE_ENTRY_SYMBOL "floorglow_image_main"

// Defines the entry point (and the version mark beside it); what it throws fails the load.
#define FLOORGLOW_IMAGE_MAIN(context)                                                              \
    extern "C" {                                                                                   \
    __attribute__((visibility("default"))) extern const int floorglow_image_abi;                   \
    const int floorglow_image_abi = ::runtime::kImageAbiVersion;                                   \
    }                                                                                              \
    extern "C" __attribute__((visibility("default"))) void floorglow_image_main(                   \
        ::runtime::ImageContext& context)
