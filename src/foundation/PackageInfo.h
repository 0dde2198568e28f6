// One row of the per-channel server table (PackageConfig), one per build channel. The launcher
// reads its servers and writes the run-time fields; the game logic reads the rest.
#pragma once

#include "platform/engine/serial/Archive.h"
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

    // The stored fields, by name, in declaration order (versionDay and ftpPackageInfo are not).
    void Serialize(engine::Archive& ar) {
        ar.Field("package", package);
        ar.Field("pakageName", pakageName);
        ar.Field("assetPath", assetPath);
        ar.Field("txtFtpServer", txtFtpServer);
        ar.Field("ftpServer", ftpServer);
        ar.Field("photoServer", photoServer);
        ar.Field("statServer", statServer);
        ar.Field("facebookPage", facebookPage);
        ar.Field("facebookShareUrl", facebookShareUrl);
        ar.Field("facebookShareImage", facebookShareImage);
        ar.Field("analyticsKey", analyticsKey);
    }

    // The info server: txtFtpServer, or ftpServer when txtFtpServer is empty.
    const std::string& TxtFtpServer() const noexcept {
        return txtFtpServer.empty() ? ftpServer : txtFtpServer;
    }
};
