// The update information that the sample info server answers for a channel: the JSON reply the
// launcher reads at start (maintenance flag, server folder, background and code versions, how
// the code bundle is obtained, role ids that switch the log console on).
#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

namespace sample {

// How the launcher obtains the code bundle ("resLoadType").
enum class LoadType : int { Debug = 0, Local = 1, Web = 2 };

struct UpdateInfo {
    std::optional<int> serverStatus;      // "serverStatus": 1 is maintenance; absent by default
    std::string folder = "v1";            // "folder": the resource server's folder
    std::string bgVersion = "1,1,1";      // "bgVersion": backgrounds 1, 2, 3
    std::string commonVersion = "1";      // "commonVersion": the code bundle's cache version
    LoadType resLoadType = LoadType::Web; // "resLoadType"
    std::optional<std::vector<std::string>> roleIds; // "roleIds": "serverId,roleId" texts

    nlohmann::json ToJson() const;
};

} // namespace sample
