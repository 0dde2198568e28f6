// The downloader benchmarks' resource server: a loopback server (keep-alive, a wide backlog)
// answering the bundle folder's files from memory, and the channel table of the resources folder
// under `root` pointing the build's channel at it.
#pragma once

#include "platform/engine/assets/Resources.h"
#include "tests/support/LoopbackServer.h"
#include "tests/support/TempFolder.h"

#include <map>
#include <mutex>
#include <nlohmann/json.hpp>
#include <string>

namespace assetsbench {

class BundleFolderServer {
public:
    explicit BundleFolderServer(const testsupport::TempFolder& root) {
        m_server.Http().Get(".*",
                            [this](const httplib::Request& request, httplib::Response& response) {
                                std::lock_guard lock(m_mutex);
                                const auto found = m_files.find(request.path);
                                if (found == m_files.end()) {
                                    response.status = 404;
                                    return;
                                }
                                response.set_content(found->second, "application/octet-stream");
                            });
        m_server.Start();
        engine::Resources::SetFolder(root / "resources");
        const nlohmann::json rows = nlohmann::json::array(
            {{{"package", 2}, {"ftpServer", m_server.Url("")}, {"txtFtpServer", ""}}});
        root.Write("resources/Config/PackageConfig.asset",
                   nlohmann::json{{"type", "PackageConfig"}, {"fields", {{"list", rows}}}}.dump());
    }

    // A file of the bundle folder ("main.dat", a bundle name), served from now on.
    void File(const std::string& name, const std::string& bytes) {
        std::lock_guard lock(m_mutex);
        m_files[kFolder + name] = bytes;
    }
    std::string BundleUrl(const std::string& name) const { return m_server.Url(kFolder + name); }

private:
    static inline const std::string kFolder = "/AssetBundle/Android/";
    std::mutex m_mutex;
    std::map<std::string, std::string> m_files;
    loopback::LoopbackServer m_server;
};

} // namespace assetsbench
