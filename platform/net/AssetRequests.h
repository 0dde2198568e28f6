// Requests whose answer becomes an engine asset: an asset bundle (plain, or through the
// versioned bundle cache) or a texture. They are ordinary HttpRequests (GET), for http(s),
// file:// and jar:file:// URLs alike: configure, Send, poll or co_await, then take the content.
//
//   auto request = net::GetAssetBundle(url, version);   // cached by url and version
//   request.SetTimeout(350);
//   request.Send();
//   ...
//   engine::ObjectPtr<engine::AssetBundle> bundle = net::BundleOf(request);
//
// An answer that is no bundle (or no image) ends the request with
// RequestResult::DataProcessingError and an error text saying why; an HTTP error status gives
// no content (ProtocolError). Only downloads that open as bundles enter the cache.
#pragma once

#include "platform/engine/AssetBundle.h"
#include "platform/engine/assets/Texture2D.h"
#include "platform/net/BundleCache.h"
#include "platform/net/HttpRequest.h"

#include <cstdint>
#include <string>

namespace net {

HttpRequest GetAssetBundle(std::string url);
HttpRequest GetAssetBundle(std::string url, std::uint32_t version,
                           BundleCache cache = BundleCache::Default());
HttpRequest GetTexture(std::string url);

// The content of a done, successful request made above; missing otherwise (also for requests
// with other handlers).
engine::ObjectPtr<engine::AssetBundle> BundleOf(const HttpRequest& request);
engine::ObjectPtr<engine::Texture2D> TextureOf(const HttpRequest& request);

} // namespace net
