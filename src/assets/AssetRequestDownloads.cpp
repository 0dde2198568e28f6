// The bundle requests' side of the on-demand download.
#include "src/assets/AssetRequest.h"

namespace Common {

// Until the on-demand downloader is in, no bundle counts as still to be fetched and a retry
// fails at once.
bool AssetRequest::NeedsDownload(const std::string&) {
    return false;
}

void AssetRequest::StartDownload(const std::string&,
                                 std::function<void(bool succeed, const std::string& error)> done) {
    done(false, "no on-demand downloader");
}

} // namespace Common
