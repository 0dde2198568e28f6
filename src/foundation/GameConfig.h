// The build configuration component of the start scene: build flags and channel, read anywhere
// through the static properties below, plus the platform SDK's Java names and the RTC vendor's
// account settings. Read by the launcher, the asset subsystem and the game logic.
#pragma once

#include "platform/engine/Behaviour.h"
#include "platform/engine/ObjectPtr.h"
#include "platform/engine/serial/Archive.h"
#include "src/foundation/PackageEnum.h"

#include <cstdint>
#include <string>

class GameConfig : public engine::Behaviour {
public:
    // Permission kinds of Fun_CheckPermission / Fun_GetPermission (no 0 value).
    enum class Permissions : std::int32_t {
        ACCESS_FINE_LOCATION = 1,
        WRITE_EXTERNAL_STORAGE = 2,
        CAMERA = 3,
        RECORD_AUDIO = 4,
        READ_PHONE_STATE = 5,
    };
    // Share kinds of Fun_Share (no 0 value).
    enum class ShareType : std::int32_t {
        SHARE_LINK = 1,
        SHARE_IMAGE = 2,
        SHARE_VIDEO = 3,
    };

    // The build channel; selects the current row of PackageConfig. Default Audit.
    ::PackageEnum m_packageEnum = ::PackageEnum::Audit;

    // The persisted settings, by their field names (scene files, editor).
    void Serialize(engine::Archive& ar);

    // ---- static properties over the scene's configuration component ----

    // m_hotPatching of the configuration component; true when the loaded scenes have none.
    static bool HotPatching();
    // The component's setting of that name. Throw engine::NullReferenceException when the
    // loaded scenes have no configuration component.
    static bool OpenNoviceGuide();
    static bool UseLocalAsset();
    static bool OpenBrevSDK();
    static bool OpenSkipNoviceGUI();
    static ::PackageEnum PackageEnum();
    // The current channel's resource URL: PackageConfig's GetFtpUrl with every backslash turned
    // into "/" and no trailing "/". Throws engine::NullReferenceException when the table has no
    // row for the channel (or as PackageConfig::Singleton does).
    static std::string FtpUrl();
    // The publisher's Ed25519 public key that downloaded code must be signed with (64 hex
    // digits); empty when the loaded scenes have no configuration component or it has none set,
    // in which case every downloaded code bundle fails verification.
    static std::string CodeSigningKey();

    // ---- RTC vendor account (deployment settings, no built-in value) ----
    // Read together on the first use of any of them from the environment variables
    // FLOORGLOW_ZEGO_APPID (decimal, 32-bit unsigned), FLOORGLOW_ZEGO_SIGN (64 lowercase
    // hexadecimal digits) and FLOORGLOW_ZEGO_SECRETKEY (32 lowercase hexadecimal digits); an unset
    // variable leaves 0 / empty. A malformed one throws engine::FormatException naming the
    // variable (never its value) and nothing is kept, so the next use reads again. Writable.
    // Nothing inside the system reads them, and they are never logged.
    static std::uint32_t& ZEGO_APPID();
    static std::string& ZEGO_SIGN();
    static std::string& ZEGO_SECRETKEY();

    // ---- platform SDK: Java classes ----
    static inline std::string AndroidJavaObjectName = "com.brevalta.bridge.SDKManager";
    static inline std::string AndroidJavaObjectName_Plugin = "com.brevalta.PluginSdkManager";

    // ---- platform SDK: method names (Fun_), answers (Res_), window (Show_), events (Event_) ----
    static inline std::string Fun_SDKInit = "init";
    static inline std::string Res_SDKInitFailed = "initFailed";
    static inline std::string Fun_SDKLogin = "login";
    static inline std::string Res_SDKLoginFailed = "loginFailed";
    static inline std::string Fun_SDKLogout = "logout";
    static inline std::string Res_SDKLogoutSucc = "logoutSucc";
    static inline std::string Res_SDKLogoutFailed = "logoutFailed";
    static inline std::string Fun_SDKReconnect = "reConnect";
    static inline std::string Res_SDKCancle = "false";
    static inline std::string Res_SDKSure = "true";
    static inline std::string Fun_SDKPay = "pay";
    static inline std::string Fun_SDKAddQQGrounp = "addQQun";
    static inline std::string Fun_SDKSendUserInfo = "setUserInfo";
    static inline std::int32_t Event_EnterGame = 0;
    static inline std::int32_t Event_CreateRole = 1;
    static inline std::int32_t Event_RoleUpgrade = 2;
    static inline std::int32_t Event_ExitGame = 3;
    static inline std::int32_t Event_PayStatis = 4;
    static inline std::string Fun_SDKGetLocationInfo = "getLocation";
    static inline std::string Fun_SDKGetDeviceId = "getDeviceId";
    static inline std::string Fun_CheckPermission = "checkPermission";
    static inline std::string Fun_GetPermission = "getPermission";
    static inline std::string Fun_CopyToClipBoard = "copyToClipboard";
    static inline std::string Fun_Share = "share";
    static inline std::string Show_PricyWnd = "ShowPricyWnd";
    static inline std::string Fun_FBEvent = "fbEvent";
    static inline std::string Fun_FBEventDouble = "fbEventDouble";
    static inline std::string Fun_GetBillServer = "GetBillServer";
    static inline std::string Fun_SetBillServer = "SetBillServer";
    static inline std::string Fun_ShowVideoAds = "ShowVideoAds";
    static inline std::string Fun_DeleteSDKAccount = "DeleteSDKAccount";
    static inline std::string Fun_SetFloatwindow = "SetFloatwindow";
    static inline std::string Fun_FireBaseEvent = "FireBaseEvent";
    static inline std::string Fun_FireBaseVirtual = "FireBaseVirtual";
    static inline std::string Fun_FireBaseServerEvent = "FireBaseServerEvent";
    static inline std::string Fun_SendMobEvent = "sendMobEvent";
    static inline std::string Fun_SetsDebugLog = "setsDebugLog";
    static inline std::string Fun_SettingAvaterFromPhotoLibrary = "SettingAvaterFromPhotoLibrary";
    static inline std::string Fun_SettingAvaterFromCamera = "SettingAvaterFromCamera";
    static inline std::string Fun_GetAutoPermission = "getAutoPermission";

protected:
    void OnDestroy() override;

private:
    // The cached component, else the first one on an active object of the loaded scenes (then
    // cached); missing when there is none. A destroyed cached component counts as missing.
    static engine::ObjectPtr<GameConfig> Instance();
    static GameConfig& RequireInstance();

    // Editor-set settings (persisted by these names).
    bool m_hotPatching = true;        // read the persistent bundle copy, fetch on demand, retry
    bool m_openNoviceGuide = false;   // the novice guide is on (game logic)
    bool m_useLocalAsset = false;     // loading backgrounds come from a local folder (launcher)
    bool m_openBrevSDK = false;       // the platform SDK is on (launcher asks it for the info path)
    bool m_OpenSkipNoviceGUI = false; // offer skipping the novice guide (game logic)
    // The publisher's 32-byte raw Ed25519 public key as 64 hex digits (default empty: nothing
    // downloaded verifies). Written into the start scene at build time; never a private key.
    std::string m_codeSigningKey;

    static inline engine::ObjectPtr<GameConfig> s_instance;
};
