#include "platform/base/Errors.h"
#include "platform/base/StringTools.h"
#include "platform/lua/HostObject.h"
#include "platform/lua/LuaEnv.h"
#include "src/luaframe/LuaBindings.h"
#include "src/luaframe/XLuaGenConfig.h"

#include <gtest/gtest.h>

namespace {

// The lists as the configuration gives them.
const char* const kNamespaces =
    "Baby, Baby.Behavior, Room, BGM, Dance, Dance.Behavior, NewPlayer, ClientData, "
    "Dance.MusicTool, Dance.DanceAnim, Modules.UI, Node, Modules.Network, UnityGMClient, "
    "UnityGMClient.Network, UnityGMClient.Network.Utility, SelectRole, WeddingSite, Analysis, "
    "Device, SpriteBattle";
const char* const kClassNames =
    "AnalyticsManager, AnalyticsString, ARManager, DanceMusic, CharacterTopName, "
    "IKActionPatch, IKActionPatchConfig, IKActionPatchList, IKCoupleAnimPatch, "
    "IKCoupleAnimPatchConfig, IKCoupleBone, IKKissPatch, IKKissPatchConfig, "
    "IKPositionOffsetBone, IKPositionOffsetPatch, IKPositionOffsetPatchConfig, AOTType, "
    "AutoScaleSize, AutoType, CameraOperationController, AndroidAssetLoadSDK, "
    "SuperScrollListWrapper, CommonFunJump, GameConfig, LanguageSetting, PackageConfig, "
    "FilterSensitiveWords, FollowPosition, FuncIdCtrl, FuncOpenManager, GameDefine, "
    "LabelTimer, ShowFpsOnGUI, CheckIsDragOverUI, GameHelper, LittleTipsComponet, "
    "NativeCommon, NativeHandle, TransformExtend, UsingHelper, UIFollow3DPosition, "
    "BrevGameLink, BrevYunVa, UVAnimation, ConfigManager, Main, MonoHandle, Mirror, Delay, "
    "DelayDisabled, DelayEnable, FxUVdh, RapidBlurEffect, ParticleScaler, Repeat, UV_mesh, "
    "UVAnimCtrl, UVChainLightning, YunVaManager, BrevSDK, BrevSDKManager, CommonAtlasLoader, "
    "CommonFontLoader, LocalizedTextureLoader, LocalizedAtlasLoader, ParticleAtlases, "
    "ParticleLoader, ILittleRedPointable, LittleRedPoint, LittleRedPointHelper, "
    "LittleRedPointManager, LittleRedPointWidget, UILabelFontSizeSetter, "
    "CUIPanelResetHelper, GUIPanelHelper, SceneAdjustCamera, TweenAudioVolume, "
    "TweenCircleMove, TweenDuration, TweenPositionCurve, UI_LabelCountDown, UI_ProgressBar, "
    "UI_Sound, UI_Tag_Cell, UI_TagManager, UIAdjustCamera, UICenterGrid, UICheckBox, "
    "UIContinuousClick, UIParticleCtrl, UIParticlesEffectAutoSort, UIRootAutoScale, "
    "UISelfParticalEffectAutoSort, UITextureFullScreenCtrl, UIWrapContentEx, "
    "UIWrapContentHelper, UV_Animation_UITexture, KVLookAt, UI_BabyChangeSexItem, "
    "UI_BabyFeedItem, UI_BabyItemCtrl, UI_SevenPieceGame, UI_SevenPieceItem, "
    "BagFittingClothesLogic, UI_ChangeLineWidget, ChurchMapData, GoodsItemCtrl, "
    "UI_ConstellationClothButton, UI_ConstellationClothCard, UI_ConstellationClothUpgrade, "
    "UI_ConstellationLightStarWidget, UI_ConstellationStarPlateWidget, "
    "UI_ConstellationStarSignWidget, UI_ConstellationUnlockStarPlateWnd, AnimationCouple, "
    "UI_CoupleInfoWidget, UI_LoveLetterListener, UI_LoverPostureWidget, "
    "UI_OtherPlayer_CoupleInfo, UI_SearchCoupleWidget, UI_SearchLoverTargetWidget, "
    "UIWeekLeftTimer, DanceTaikoController, UI_Cell_SoulReward, UI_TaikoNote_Long, "
    "UI_TaikoNote_Single, UI_TaikoNote_Slider, UI_TaikoNoteBase, TrackUIPools, "
    "GuideGrowthTagItem, HttpRequest, LBSGaoDeMap, LBSGoogleMap, LBSMap, LBSMapHelper, "
    "LBSMapInput, LBSMapMarker, LBSWebService, UI_LBSDistrictItem, UI_LBSDistrictWidget, "
    "UI_Cell_Server, UI_LoginCtrl, UI_NoticeCtrl, MallFittingClothesLogic, "
    "UI_SystemMessageBoxWnd, BackAndForthWindow, GuideDoubleNote, GuideLongNote, GuideNote, "
    "GuideSingleNote, GuideSlideNote, TweenUISpriteFillAmount, DanceTeachWidget, "
    "GuidTrackDanceNoteCtrl, UI_TrackDanceGuideWnd, UI_DanceGuideWidget, NoviceGuide, "
    "NoviceGuideConfig, UI_OtherPlayerPhotoCtrl, UI_PlayerHeadWidget, UIRenderQueueSorter, "
    "LanguageItemWidget, LanguageSettingCtrl, UIBaseCtrl_Edit, UIBaseCtrl_Gift, "
    "UIBaseCtrl_Info, UIBaseCtrl_Photo, UI_BaseWidget, UI_GiftWidget, "
    "UI_PresentTargetWidget, UI_SevenDaysBattleWidget, UI_SevenDaysTaskCell, "
    "SportsAnimationEvent, UI_StarLightTaskCtrl, UI_StarLightVipWnd, UI_StarLightWnd, "
    "UI_ScrollLabelControl, UI_StarlightTheatreAlbumWidget, "
    "UI_StarlightTheatreAssistPlayerInfo, UI_StarlightTheatreFriendWidget, "
    "UI_StarlightTheatreReqButton, UI_StarlightTheatreRewardWidget, "
    "UI_StarlightTheatreSongWidget, UI_StarlightTheatreThemesWidget, "
    "UI_StarlightTheatreThemeWidget, UI_RechargeItemWidget, UI_RechargeWidget, "
    "UI_VipCardWidget, UI_VIPMonthCardWnd, UI_VipPrivilegeWidget, UI_VipSettingWidget, "
    "WorldMapInput, UIMessageMgr, GameLogic, UICharacterTextureCtrl, "
    "UISacrificeBossTextureCtrl, UISpirit, UISpiritTextureCtrl, BabyHouseCat, Cat, "
    "CatFSMState, CatFSMStateMachine, CatDouXiaoMaoState, CatEatState, CatIdleState, "
    "CatRollState, CatSitDownState, CatSleepState, CatWalkState, Guider, GuiderData, "
    "GuiderManager, ReStartGame, SelectRoleRay, DanceTimelineLoader, VirtualCameraData, "
    "IKCharacterLookAt, MarryAnimEvent, LuaComponentLoader, LuaHelper, XLuaCoroutineRunner, "
    "XLuaGenConfig, XLuaManager, Callback, VideManager, Antiaddiction";

std::vector<std::string> Items(const char* text) {
    std::vector<std::string> items;
    for (const std::string_view item : base::Split(text, ',')) {
        const auto first = item.find_first_not_of(' ');
        items.emplace_back(first == std::string_view::npos ? "" : item.substr(first));
    }
    return items;
}

TEST(XLuaGenConfigTests, HotfixNamesAsConfigured) {
    EXPECT_EQ(XLuaGenConfig::allowNamespaces, Items(kNamespaces));
    EXPECT_EQ(XLuaGenConfig::allowNamespaces.size(), 21u);
    EXPECT_EQ(XLuaGenConfig::allowClassNoNamespace, Items(kClassNames));
    EXPECT_EQ(XLuaGenConfig::allowClassNoNamespace.size(), 226u);
}

TEST(XLuaGenConfigTests, HostTypesShapesAndSkippedMembersInOrder) {
    const std::vector<std::string> kinds = {"root object",
                                            "engine object base",
                                            "2-component vector",
                                            "3-component vector",
                                            "4-component vector",
                                            "quaternion",
                                            "colour",
                                            "ray",
                                            "bounding box",
                                            "2D ray",
                                            "frame time",
                                            "scene object",
                                            "component",
                                            "enable-able component",
                                            "transform",
                                            "resource loader",
                                            "text asset",
                                            "curve keyframe",
                                            "animation curve",
                                            "animation clip",
                                            "script component base",
                                            "particle system",
                                            "skinned mesh renderer",
                                            "renderer",
                                            "legacy web request",
                                            "list of 32-bit integers",
                                            "parameterless callback",
                                            "callback taking a double",
                                            "callback taking a text",
                                            "function returning a double",
                                            "function returning a text",
                                            "debug log",
                                            "timed wait",
                                            "UI event listener"};
    ASSERT_EQ(XLuaGenConfig::LuaCallHost.size(), kinds.size());
    for (std::size_t i = 0; i < kinds.size(); ++i) {
        EXPECT_EQ(XLuaGenConfig::LuaCallHost[i].kind, kinds[i]) << i;
    }
    const std::vector<std::string> shapes = {
        "() -> double",
        "() -> text",
        "() -> boolean",
        "() -> int32",
        "() -> uint32",
        "(uint32) -> text",
        "(double) -> double",
        "(double, double) -> double",
        "(int32, text) -> bytes",
        "() -> nothing",
        "(object) -> nothing",
        "(double) -> nothing",
        "(text) -> nothing",
        "(int32) -> nothing",
        "(int32, int32) -> nothing",
        "(uint32) -> nothing",
        "(uint32, uint32) -> nothing",
        "(double, double) -> nothing",
        "(double, double, double) -> nothing",
        "(int32, text) -> nothing",
        "(float) -> nothing",
        "engine event callback",
        "routine",
        "(GameObject, int32, int32) -> nothing",
        "(GameObject, int32, int32, int32) -> nothing",
        "UI listener (GameObject) -> nothing",
        "UI listener (GameObject, boolean) -> nothing",
        "UI listener (GameObject, float) -> nothing",
        "UI listener (GameObject, 2-vector as x, y) -> nothing",
        "UI listener (GameObject, GameObject) -> nothing",
        "UI listener (GameObject, key code as int32) -> nothing",
        "(uint16) -> boolean",
        "(NetWriteBuffer) -> boolean",
        "(NetReadBuffer) -> boolean"};
    ASSERT_EQ(XLuaGenConfig::HostCallLua.size(), shapes.size());
    for (std::size_t i = 0; i < shapes.size(); ++i) {
        EXPECT_EQ(XLuaGenConfig::HostCallLua[i].shape, shapes[i]) << i;
    }
    const std::vector<std::vector<std::string>> skipped = {
        {"WWW", "movie"},
        {"engine::Texture2D", "alphaIsTransparency"},
        {"Security", "GetChainOfTrustValue"},
        {"CanvasRenderer", "onRequestRebuild"},
        {"Light", "areaSize"},
        {"AnimatorOverrideController", "PerformOverrideClipListCleanup"},
        {"engine::Application", "ExternalEval"},
        {"engine::GameObject", "networkView"},
        {"engine::Component", "networkView"},
        {"FileInfo", "GetAccessControl", "AccessControlSections"},
        {"FileInfo", "SetAccessControl", "FileSecurity"},
        {"DirectoryInfo", "GetAccessControl", "AccessControlSections"},
        {"DirectoryInfo", "SetAccessControl", "DirectorySecurity"},
        {"DirectoryInfo", "CreateSubdirectory", "string", "DirectorySecurity"},
        {"DirectoryInfo", "Create", "DirectorySecurity"},
        {"engine::Behaviour", "runInEditMode"},
        {"WWW", "GetMovieTexture"}};
    ASSERT_EQ(XLuaGenConfig::BlackList.size(), skipped.size());
    for (std::size_t i = 0; i < skipped.size(); ++i) {
        EXPECT_EQ(XLuaGenConfig::BlackList[i].path, skipped[i]) << i;
    }
}

TEST(XLuaGenConfigTests, EveryHostTypeNamedIsWhatTheBridgeOffers) {
    lua::LuaEnv env;
    luaframe::RegisterLuaBindings(env);
    for (const auto& entry : XLuaGenConfig::LuaCallHost) {
        if (entry.boundName.empty() || entry.boundName == "function") {
            continue; // not bound / host callables become Lua functions
        }
        const bool global = env.Globals().TypeOf(entry.boundName) != LUA_TNIL;
        EXPECT_TRUE(lua::detail::IsBoundName(entry.boundName) || global) << entry.boundName;
    }
}

TEST(XLuaGenConfigTests, HotfixSelectionByWholeNamespaceOrPlainName) {
    const std::vector<std::string> registered = {
        "Dance.Behavior.Step",   // listed namespace
        "Dance.Behaviors.Step",  // "Dance" and a dot, but not a listed namespace
        "GameHelper",            // listed plain name
        "Other.GameHelper",      // same simple name in an unlisted namespace
        "UnknownThing",          // plain name not listed
        "Modules.UI.Window/Tab", // nested: its outer type's namespace
        "GameCore/Inner",        // nested in a plain type: its own simple name counts
        "LuaHelper/Inner",
    };
    const std::vector<std::string> expected = {"Dance.Behavior.Step", "GameHelper",
                                               "Modules.UI.Window/Tab"};
    EXPECT_EQ(XLuaGenConfig::SelectHotfixTypes(registered), expected);
    // Each read is a list of its own.
    auto first = XLuaGenConfig::SelectHotfixTypes(registered);
    first.clear();
    EXPECT_EQ(XLuaGenConfig::SelectHotfixTypes(registered), expected);
    // Without a loaded game-logic image there is nothing to select from.
    EXPECT_THROW(XLuaGenConfig::HotfixList(), engine::InvalidOperationException);
}

} // namespace
