// One row of the per-channel server table (PackageConfig), one per build channel. The launcher
// reads its servers and writes the run-time fields; the game logic reads the rest.
#pragma once

#include "src/foundation/PackageEnum.h"

#include <string>

class PackageInfo {
public:
    // Stored in the asset unless marked otherwise.
    ::PackageEnum package = ::PackageEnum::Test; // the channel of this row
    std::string pakageName;                      // package name (game logic)
    std::string versionDay;         // not stored: server folder, set from the update information
    std::string assetPath;          // update-information path (may be replaced by the SDK's)
    std::string txtFtpServer;       // info server; empty means ftpServer
    std::string ftpServer;          // resource server
    std::string photoServer;        // photo server (game logic)
    std::string statServer;         // statistics server (game logic)
    std::string facebookPage;       // social page (game logic)
    std::string facebookShareUrl;   // address shared on the social network (game logic)
    std::string facebookShareImage; // image shared on the social network (game logic)
    std::string analyticsKey;       // analytics key (game logic)
    std::string ftpPackageInfo;     // not stored: the raw update-information reply

    // The info server: txtFtpServer, or ftpServer when txtFtpServer is empty.
    const std::string& TxtFtpServer() const noexcept {
        return txtFtpServer.empty() ? ftpServer : txtFtpServer;
    }
};
