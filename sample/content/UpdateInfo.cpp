#include "sample/content/UpdateInfo.h"

namespace sample {

nlohmann::json UpdateInfo::ToJson() const {
    nlohmann::json reply = nlohmann::json::object();
    if (serverStatus) {
        reply["serverStatus"] = *serverStatus;
    }
    reply["folder"] = folder;
    reply["bgVersion"] = bgVersion;
    reply["commonVersion"] = commonVersion;
    reply["resLoadType"] = static_cast<int>(resLoadType);
    if (roleIds) {
        reply["roleIds"] = *roleIds;
    }
    return reply;
}

} // namespace sample
