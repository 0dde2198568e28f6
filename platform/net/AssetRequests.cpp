#include "platform/net/AssetRequests.h"

#include "platform/net/AssetDownloadHandlers.h"

#include <memory>

namespace net {

HttpRequest GetAssetBundle(std::string url) {
    HttpRequest request = HttpRequest::Get(url);
    request.SetDownloadHandler(std::make_unique<BundleDownloadHandler>(std::move(url)));
    return request;
}

HttpRequest GetAssetBundle(std::string url, std::uint32_t version, BundleCache cache) {
    HttpRequest request = HttpRequest::Get(url);
    request.SetDownloadHandler(
        std::make_unique<BundleDownloadHandler>(std::move(url), version, std::move(cache)));
    return request;
}

HttpRequest GetTexture(std::string url) {
    HttpRequest request = HttpRequest::Get(std::move(url));
    request.SetDownloadHandler(std::make_unique<TextureDownloadHandler>());
    return request;
}

engine::ObjectPtr<engine::AssetBundle> BundleOf(const HttpRequest& request) {
    if (request.Result() != RequestResult::Success)
        return {};
    auto* handler = dynamic_cast<const BundleDownloadHandler*>(&request.GetDownloadHandler());
    return handler ? handler->Bundle() : engine::ObjectPtr<engine::AssetBundle>();
}

engine::ObjectPtr<engine::Texture2D> TextureOf(const HttpRequest& request) {
    if (request.Result() != RequestResult::Success)
        return {};
    auto* handler = dynamic_cast<const TextureDownloadHandler*>(&request.GetDownloadHandler());
    return handler ? handler->Texture() : engine::ObjectPtr<engine::Texture2D>();
}

} // namespace net
