/*
 * Keeps the Lua binding tables as constant data and works out which game-logic types are open to
 * hot-fixing. HotfixList finds the game-logic image among the loaded ones and hands its registered
 * type names to SelectHotfixTypes, which tests each against one of the two allow lists. The
 * callback table goes with the explicit instantiations above it: the table records a type's
 * identity, while an instantiation makes the compiler build that type's members. The tables are
 * filled during static initialisation, so a static initialiser in another source file must not
 * rely on them being ready.
 */
#include "src/luaframe/XLuaGenConfig.h"

#include "platform/base/Errors.h"
#include "platform/engine/GameObject.h"
#include "platform/lua/LuaFunction.h"
#include "platform/runtime/CodeImage.h"
#include "src/luaframe/XLuaGameMsg.h"

#include <algorithm>

namespace {

using engine::GameObject;
using engine::ObjectPtr;
// Only an alias: Fn<double()> and lua::LuaFunction<double()> are the same type and give the same
// typeid. The instantiations below still need the full name, because C++ does not accept an alias
// there, and they must stand outside this unnamed namespace, which does not enclose the template.
template <class Sig> using Fn = lua::LuaFunction<Sig>;

// The loaded game-logic image carries this name, followed by its digest.
constexpr std::string_view kGameLogicImage = "HotFix.dll";

} // namespace

// Prepared conversions: every shape of HostCallLua, instantiated whole here.
template class lua::LuaFunction<double()>;
// An explicit instantiation compiles all members of the class, even those with no caller here. The
// typeid in HostCallLua would only need the class definition and would leave the member bodies
// unbuilt, so a new row there does not replace a line here.
template class lua::LuaFunction<std::string()>;
template class lua::LuaFunction<bool()>;
template class lua::LuaFunction<std::int32_t()>;
template class lua::LuaFunction<std::uint32_t()>;
template class lua::LuaFunction<std::string(std::uint32_t)>;
template class lua::LuaFunction<double(double)>;
template class lua::LuaFunction<double(double, double)>;
template class lua::LuaFunction<std::vector<std::uint8_t>(std::int32_t, std::string)>;
// Serves two rows of HostCallLua, "() -> nothing" and "engine event callback". It stands here once
// because a program may hold only one explicit instantiation definition of a given specialisation.
template class lua::LuaFunction<void()>;
// The const reference is part of the signature: LuaFunction<void(lua::LuaRef)> would be a
// different type with a different type_index, so this line and its table row must be spelled
// alike.
template class lua::LuaFunction<void(const lua::LuaRef&)>;
template class lua::LuaFunction<void(double)>;
template class lua::LuaFunction<void(std::string)>;
template class lua::LuaFunction<void(std::int32_t)>;
template class lua::LuaFunction<void(std::int32_t, std::int32_t)>;
// Signed and unsigned shapes are separate types and cannot stand in for each other. An id of
// 3000000000 fits std::uint32_t but exceeds the std::int32_t maximum of 2147483647.
template class lua::LuaFunction<void(std::uint32_t)>;
template class lua::LuaFunction<void(std::uint32_t, std::uint32_t)>;
template class lua::LuaFunction<void(double, double)>;
template class lua::LuaFunction<void(double, double, double)>;
template class lua::LuaFunction<void(std::int32_t, std::string)>;
template class lua::LuaFunction<void(float)>;
template class lua::LuaFunction<void(ObjectPtr<GameObject>, std::int32_t, std::int32_t)>;
template class lua::LuaFunction<void(ObjectPtr<GameObject>, std::int32_t, std::int32_t,
                                     std::int32_t)>;
template class lua::LuaFunction<void(ObjectPtr<GameObject>)>;
template class lua::LuaFunction<void(ObjectPtr<GameObject>, bool)>;
template class lua::LuaFunction<void(ObjectPtr<GameObject>, float)>;
// A 2-vector travels as two separate floats, so the callback takes three arguments (object, x, y)
// rather than an object and a vector.
template class lua::LuaFunction<void(ObjectPtr<GameObject>, float, float)>;
template class lua::LuaFunction<void(ObjectPtr<GameObject>, ObjectPtr<GameObject>)>;
// XLuaMsgProgresser binds "ContainsMsgProcesser" with this signature, so message ids passed
// through it range from 0 to 65535.
template class lua::LuaFunction<bool(std::uint16_t)>;
// The table rows for the two buffer shapes take their types from XLuaGameMsg::Encoder and
// XLuaGameMsg::Decoder, while these lines spell the signatures out. A change to either of those
// names does not carry over here by itself.
template class lua::LuaFunction<bool(UnityGMClient::Network::NetWriteBuffer&)>;
template class lua::LuaFunction<bool(UnityGMClient::Network::NetReadBuffer&)>;

// Both columns are plain text, so the compiler checks neither against the real bindings. An empty
// boundName means the type is not bound. Bound names are not unique: "Behaviour" stands in two
// rows and "function" in five, so a row cannot be identified by boundName alone.
const std::vector<XLuaGenConfig::HostType> XLuaGenConfig::LuaCallHost = {
    {"root object", ""},
    {"engine object base", "Object"},
    {"2-component vector", ""},
    {"3-component vector", ""},
    {"4-component vector", ""},
    {"quaternion", ""},
    {"colour", ""},
    {"ray", ""},
    {"bounding box", ""},
    {"2D ray", ""},
    {"frame time", "Time"},
    {"scene object", "GameObject"},
    {"component", "Component"},
    {"enable-able component", "Behaviour"},
    {"transform", "Transform"},
    {"resource loader", ""},
    {"text asset", "TextAsset"},
    {"curve keyframe", ""},
    {"animation curve", ""},
    {"animation clip", ""},
    {"script component base", "Behaviour"},
    {"particle system", ""},
    {"skinned mesh renderer", ""},
    {"renderer", ""},
    {"legacy web request", ""},
    {"list of 32-bit integers", ""},
    {"parameterless callback", "function"},
    {"callback taking a double", "function"},
    {"callback taking a text", "function"},
    {"function returning a double", "function"},
    {"function returning a text", "function"},
    {"debug log", "Debug"},
    {"timed wait", "WaitForSeconds"},
    {"UI event listener", ""},
};

// The text is not derived from the type beside it, so both halves of a row must be changed
// together. Conversions repeat: Fn<void()> appears in two rows, so a search by type_index can meet
// more than one shape. The "routine" row holds a plain lua::LuaRef instead of a LuaFunction.
const std::vector<XLuaGenConfig::CallbackShape> XLuaGenConfig::HostCallLua = {
    {"() -> double", typeid(Fn<double()>)},
    {"() -> text", typeid(Fn<std::string()>)},
    {"() -> boolean", typeid(Fn<bool()>)},
    {"() -> int32", typeid(Fn<std::int32_t()>)},
    {"() -> uint32", typeid(Fn<std::uint32_t()>)},
    {"(uint32) -> text", typeid(Fn<std::string(std::uint32_t)>)},
    {"(double) -> double", typeid(Fn<double(double)>)},
    {"(double, double) -> double", typeid(Fn<double(double, double)>)},
    {"(int32, text) -> bytes", typeid(Fn<std::vector<std::uint8_t>(std::int32_t, std::string)>)},
    {"() -> nothing", typeid(Fn<void()>)},
    {"(object) -> nothing", typeid(Fn<void(const lua::LuaRef&)>)},
    {"(double) -> nothing", typeid(Fn<void(double)>)},
    {"(text) -> nothing", typeid(Fn<void(std::string)>)},
    {"(int32) -> nothing", typeid(Fn<void(std::int32_t)>)},
    {"(int32, int32) -> nothing", typeid(Fn<void(std::int32_t, std::int32_t)>)},
    {"(uint32) -> nothing", typeid(Fn<void(std::uint32_t)>)},
    {"(uint32, uint32) -> nothing", typeid(Fn<void(std::uint32_t, std::uint32_t)>)},
    {"(double, double) -> nothing", typeid(Fn<void(double, double)>)},
    {"(double, double, double) -> nothing", typeid(Fn<void(double, double, double)>)},
    {"(int32, text) -> nothing", typeid(Fn<void(std::int32_t, std::string)>)},
    {"(float) -> nothing", typeid(Fn<void(float)>)},
    {"engine event callback", typeid(Fn<void()>)},
    {"routine", typeid(lua::LuaRef)},
    {"(GameObject, int32, int32) -> nothing",
     typeid(Fn<void(ObjectPtr<GameObject>, std::int32_t, std::int32_t)>)},
    {"(GameObject, int32, int32, int32) -> nothing",
     typeid(Fn<void(ObjectPtr<GameObject>, std::int32_t, std::int32_t, std::int32_t)>)},
    {"UI listener (GameObject) -> nothing", typeid(Fn<void(ObjectPtr<GameObject>)>)},
    {"UI listener (GameObject, boolean) -> nothing", typeid(Fn<void(ObjectPtr<GameObject>, bool)>)},
    {"UI listener (GameObject, float) -> nothing", typeid(Fn<void(ObjectPtr<GameObject>, float)>)},
    {"UI listener (GameObject, 2-vector as x, y) -> nothing",
     typeid(Fn<void(ObjectPtr<GameObject>, float, float)>)},
    {"UI listener (GameObject, GameObject) -> nothing",
     typeid(Fn<void(ObjectPtr<GameObject>, ObjectPtr<GameObject>)>)},
    {"UI listener (GameObject, key code as int32) -> nothing",
     typeid(Fn<void(ObjectPtr<GameObject>, std::int32_t)>)},
    {"(uint16) -> boolean", typeid(Fn<bool(std::uint16_t)>)},
    {"(NetWriteBuffer) -> boolean", typeid(UnityGMClient::XLuaGameMsg::Encoder)},
    {"(NetReadBuffer) -> boolean", typeid(UnityGMClient::XLuaGameMsg::Decoder)},
};

// Our platform has none of these members, so no binding can reach them.
const std::vector<XLuaGenConfig::SkippedMember> XLuaGenConfig::BlackList = {
    {{"WWW", "movie"}, false},
    {{"engine::Texture2D", "alphaIsTransparency"}, false},
    {{"Security", "GetChainOfTrustValue"}, false},
    {{"CanvasRenderer", "onRequestRebuild"}, false},
    {{"Light", "areaSize"}, false},
    {{"AnimatorOverrideController", "PerformOverrideClipListCleanup"}, false},
    {{"engine::Application", "ExternalEval"}, false},
    {{"engine::GameObject", "networkView"}, false},
    {{"engine::Component", "networkView"}, false},
    {{"FileInfo", "GetAccessControl", "AccessControlSections"}, false},
    {{"FileInfo", "SetAccessControl", "FileSecurity"}, false},
    {{"DirectoryInfo", "GetAccessControl", "AccessControlSections"}, false},
    {{"DirectoryInfo", "SetAccessControl", "DirectorySecurity"}, false},
    {{"DirectoryInfo", "CreateSubdirectory", "string", "DirectorySecurity"}, false},
    {{"DirectoryInfo", "Create", "DirectorySecurity"}, false},
    {{"engine::Behaviour", "runInEditMode"}, false},
    {{"WWW", "GetMovieTexture"}, false},
};

// Matched as whole names, not as prefixes. "Dance" does not open "Dance.Behavior", which therefore
// has its own entry, and "Modules.UI" opens neither "Modules" nor "Modules.UI.Sub". An entry opens
// all types directly in its namespace, together with the types nested in them.
const std::vector<std::string> XLuaGenConfig::allowNamespaces = {
    "Baby",
    "Baby.Behavior",
    "Room",
    "BGM",
    "Dance",
    "Dance.Behavior",
    "NewPlayer",
    "ClientData",
    "Dance.MusicTool",
    "Dance.DanceAnim",
    "Modules.UI",
    "Node",
    "Modules.Network",
    "UnityGMClient",
    "UnityGMClient.Network",
    "UnityGMClient.Network.Utility",
    "SelectRole",
    "WeddingSite",
    "Analysis",
    "Device",
    "SpriteBattle",
};

// Consulted only for types whose outermost type has no namespace. The comparison is letter for
// letter, so a spelling changed here but not in the registered type drops that type from
// hot-fixing without an error. An entry that matches no registered type has no effect, and the
// order of entries does not influence the result.
const std::vector<std::string> XLuaGenConfig::allowClassNoNamespace = {
    "AnalyticsManager",
    "AnalyticsString",
    "ARManager",
    "DanceMusic",
    "CharacterTopName",
    "IKActionPatch",
    "IKActionPatchConfig",
    "IKActionPatchList",
    "IKCoupleAnimPatch",
    "IKCoupleAnimPatchConfig",
    "IKCoupleBone",
    "IKKissPatch",
    "IKKissPatchConfig",
    "IKPositionOffsetBone",
    "IKPositionOffsetPatch",
    "IKPositionOffsetPatchConfig",
    "AOTType",
    "AutoScaleSize",
    "AutoType",
    "CameraOperationController",
    "AndroidAssetLoadSDK",
    "SuperScrollListWrapper",
    "CommonFunJump",
    "GameConfig",
    "LanguageSetting",
    "PackageConfig",
    "FilterSensitiveWords",
    "FollowPosition",
    "FuncIdCtrl",
    "FuncOpenManager",
    "GameDefine",
    "LabelTimer",
    "ShowFpsOnGUI",
    "CheckIsDragOverUI",
    "GameHelper",
    "LittleTipsComponet",
    "NativeCommon",
    "NativeHandle",
    "TransformExtend",
    "UsingHelper",
    "UIFollow3DPosition",
    "BrevGameLink",
    "BrevYunVa",
    "UVAnimation",
    "ConfigManager",
    "Main",
    "MonoHandle",
    "Mirror",
    "Delay",
    "DelayDisabled",
    "DelayEnable",
    "FxUVdh",
    "RapidBlurEffect",
    "ParticleScaler",
    "Repeat",
    "UV_mesh",
    "UVAnimCtrl",
    "UVChainLightning",
    "YunVaManager",
    "BrevSDK",
    "BrevSDKManager",
    "CommonAtlasLoader",
    "CommonFontLoader",
    "LocalizedTextureLoader",
    "LocalizedAtlasLoader",
    "ParticleAtlases",
    "ParticleLoader",
    "ILittleRedPointable",
    "LittleRedPoint",
    "LittleRedPointHelper",
    "LittleRedPointManager",
    "LittleRedPointWidget",
    "UILabelFontSizeSetter",
    "CUIPanelResetHelper",
    "GUIPanelHelper",
    "SceneAdjustCamera",
    "TweenAudioVolume",
    "TweenCircleMove",
    "TweenDuration",
    "TweenPositionCurve",
    "UI_LabelCountDown",
    "UI_ProgressBar",
    "UI_Sound",
    "UI_Tag_Cell",
    "UI_TagManager",
    "UIAdjustCamera",
    "UICenterGrid",
    "UICheckBox",
    "UIContinuousClick",
    "UIParticleCtrl",
    "UIParticlesEffectAutoSort",
    "UIRootAutoScale",
    "UISelfParticalEffectAutoSort",
    "UITextureFullScreenCtrl",
    "UIWrapContentEx",
    "UIWrapContentHelper",
    "UV_Animation_UITexture",
    "KVLookAt",
    "UI_BabyChangeSexItem",
    "UI_BabyFeedItem",
    "UI_BabyItemCtrl",
    "UI_SevenPieceGame",
    "UI_SevenPieceItem",
    "BagFittingClothesLogic",
    "UI_ChangeLineWidget",
    "ChurchMapData",
    "GoodsItemCtrl",
    "UI_ConstellationClothButton",
    "UI_ConstellationClothCard",
    "UI_ConstellationClothUpgrade",
    "UI_ConstellationLightStarWidget",
    "UI_ConstellationStarPlateWidget",
    "UI_ConstellationStarSignWidget",
    "UI_ConstellationUnlockStarPlateWnd",
    "AnimationCouple",
    "UI_CoupleInfoWidget",
    "UI_LoveLetterListener",
    "UI_LoverPostureWidget",
    "UI_OtherPlayer_CoupleInfo",
    "UI_SearchCoupleWidget",
    "UI_SearchLoverTargetWidget",
    "UIWeekLeftTimer",
    "DanceTaikoController",
    "UI_Cell_SoulReward",
    "UI_TaikoNote_Long",
    "UI_TaikoNote_Single",
    "UI_TaikoNote_Slider",
    "UI_TaikoNoteBase",
    "TrackUIPools",
    "GuideGrowthTagItem",
    "HttpRequest",
    "LBSGaoDeMap",
    "LBSGoogleMap",
    "LBSMap",
    "LBSMapHelper",
    "LBSMapInput",
    "LBSMapMarker",
    "LBSWebService",
    "UI_LBSDistrictItem",
    "UI_LBSDistrictWidget",
    "UI_Cell_Server",
    "UI_LoginCtrl",
    "UI_NoticeCtrl",
    "MallFittingClothesLogic",
    "UI_SystemMessageBoxWnd",
    "BackAndForthWindow",
    "GuideDoubleNote",
    "GuideLongNote",
    "GuideNote",
    "GuideSingleNote",
    "GuideSlideNote",
    "TweenUISpriteFillAmount",
    "DanceTeachWidget",
    "GuidTrackDanceNoteCtrl",
    "UI_TrackDanceGuideWnd",
    "UI_DanceGuideWidget",
    "NoviceGuide",
    "NoviceGuideConfig",
    "UI_OtherPlayerPhotoCtrl",
    "UI_PlayerHeadWidget",
    "UIRenderQueueSorter",
    "LanguageItemWidget",
    "LanguageSettingCtrl",
    "UIBaseCtrl_Edit",
    "UIBaseCtrl_Gift",
    "UIBaseCtrl_Info",
    "UIBaseCtrl_Photo",
    "UI_BaseWidget",
    "UI_GiftWidget",
    "UI_PresentTargetWidget",
    "UI_SevenDaysBattleWidget",
    "UI_SevenDaysTaskCell",
    "SportsAnimationEvent",
    "UI_StarLightTaskCtrl",
    "UI_StarLightVipWnd",
    "UI_StarLightWnd",
    "UI_ScrollLabelControl",
    "UI_StarlightTheatreAlbumWidget",
    "UI_StarlightTheatreAssistPlayerInfo",
    "UI_StarlightTheatreFriendWidget",
    "UI_StarlightTheatreReqButton",
    "UI_StarlightTheatreRewardWidget",
    "UI_StarlightTheatreSongWidget",
    "UI_StarlightTheatreThemesWidget",
    "UI_StarlightTheatreThemeWidget",
    "UI_RechargeItemWidget",
    "UI_RechargeWidget",
    "UI_VipCardWidget",
    "UI_VIPMonthCardWnd",
    "UI_VipPrivilegeWidget",
    "UI_VipSettingWidget",
    "WorldMapInput",
    "UIMessageMgr",
    "GameLogic",
    "UICharacterTextureCtrl",
    "UISacrificeBossTextureCtrl",
    "UISpirit",
    "UISpiritTextureCtrl",
    "BabyHouseCat",
    "Cat",
    "CatFSMState",
    "CatFSMStateMachine",
    "CatDouXiaoMaoState",
    "CatEatState",
    "CatIdleState",
    "CatRollState",
    "CatSitDownState",
    "CatSleepState",
    "CatWalkState",
    "Guider",
    "GuiderData",
    "GuiderManager",
    "ReStartGame",
    "SelectRoleRay",
    "DanceTimelineLoader",
    "VirtualCameraData",
    "IKCharacterLookAt",
    "MarryAnimEvent",
    "LuaComponentLoader",
    "LuaHelper",
    "XLuaCoroutineRunner",
    "XLuaGenConfig",
    "XLuaManager",
    "Callback",
    "VideManager",
    "Antiaddiction",
};

// Works on the given names alone and needs no loaded image. The result keeps the input's order and
// its duplicates, and an empty input gives an empty result.
std::vector<std::string>
XLuaGenConfig::SelectHotfixTypes(const std::vector<std::string>& typeNames) {
    std::vector<std::string> selected;
    for (const std::string& name : typeNames) {
        // A nested type is reached through its outer type: its namespace is the outer type's.
        const std::string_view outer = std::string_view(name).substr(0, name.find('/'));
        // Searching outer instead of name keeps dots after a slash out of the decision. In
        // "Dance.Behavior.Step/Part", outer is "Dance.Behavior.Step", the last dot is at index 14,
        // and the first 14 characters give the namespace "Dance.Behavior". Without a slash, find
        // returns npos and outer is the whole name.
        const std::size_t dot = outer.rfind('.');
        // The part after the last slash or dot: "Part" for "Room.Door/Part", and the whole name
        // when neither occurs. If the name ends in a separator, the start equals the length, and
        // substr returns an empty view instead of throwing.
        const std::string_view simple = std::string_view(name).substr(
            name.find_last_of("/.") == std::string::npos ? 0 : name.find_last_of("/.") + 1);
        // Compares strings with the view directly, so no temporary string is built for a lookup.
        // The match is exact and case-sensitive.
        const auto contains = [](const std::vector<std::string>& list, std::string_view value) {
            return std::find(list.begin(), list.end(), value) != list.end();
        };
        // The two lists never back each other up. "Cat" has no dot and passes by its own name, but
        // "Other.Cat" is judged by "Other" and is rejected. For a nested type without a namespace
        // the inner name decides: "Other/Cat" passes through "Cat", while "Cat/Other" fails
        // because "Other" is not listed.
        const bool chosen = dot == std::string_view::npos
                                ? contains(allowClassNoNamespace, simple)
                                : contains(allowNamespaces, outer.substr(0, dot));
        if (chosen) {
            // Stores the full registered name, not the shortened part used for the test, so the
            // caller can still tell nested and namespaced types apart. It is a copy and does not
            // depend on typeNames staying alive.
            selected.push_back(name);
        }
    }
    return selected;
}

// Scans the loaded images again at each call, so the result follows whatever is loaded at that
// moment.
std::vector<std::string> XLuaGenConfig::HotfixList() {
    for (const runtime::CodeImage* image : runtime::CodeImage::Loaded()) {
        // A prefix test, because the digest after the name makes the full name vary; an equality
        // test would miss the image. If several loaded images start with this prefix, the first in
        // Loaded() order is used and the rest are not looked at.
        if (image->Name().starts_with(kGameLogicImage)) {
            return SelectHotfixTypes(image->RegisteredTypes());
        }
    }
    // Reached when no image matches, including when none is loaded at all. An empty list therefore
    // has a different meaning: the image was found, but none of its types is on the allow lists.
    throw engine::InvalidOperationException("The game-logic code image is not loaded.");
}
