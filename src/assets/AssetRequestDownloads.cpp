// The bundle requests' side of the on-demand download: the downloader singleton.
#include "src/assets/AssetRequest.h"
#include "src/assets/BundleDownloader.h"

namespace Common {

bool AssetRequest::NeedsDownload(const std::string& keyPath) {
    return BundleDownloader::Singleton().SingleABNeedDownload(keyPath);
}

void AssetRequest::StartDownload(const std::string& keyPath,
                                 std::function<void(bool succeed, const std::string& error)> done) {
    BundleDownloader::Singleton().DownloadSingleAB(keyPath, std::move(done));
}

} // namespace Common
