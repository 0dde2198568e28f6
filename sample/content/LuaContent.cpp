/*
 * Holds the sample's Lua modules as source text and packs them into one signed bundle. Each module
 * publishes a global table under the name that its callers use, so the name in the script and the
 * one given to Module belong together. The scripts rely on objects from the host, such as Debug
 * and UnityGMClient.
 */
#include "sample/content/LuaContent.h"

#include "sample/content/SignedLuaBundle.h"

namespace sample {
namespace {

constexpr const char* kMain = R"(
main = { greeting = 'hello from Lua' }
Debug.Log('Lua: main module loaded (' .. _VERSION .. ')')
)";

// The script never sets gameObject or transform, so the host must put both into the table before
// Awake runs. Update moves the object by 1 in x each time but logs only the first three frames,
// which keeps the log short.
constexpr const char* kSpinner = R"(
DemoSpinner = { frames = 0 }
local function say(what)
    Debug.Log('Lua: DemoSpinner.' .. what .. ' on ' .. DemoSpinner.gameObject:GetName())
end
function DemoSpinner.Awake() say('Awake') end
function DemoSpinner.OnEnable() say('OnEnable') end
function DemoSpinner.Start() say('Start') end
function DemoSpinner.Update()
    DemoSpinner.frames = DemoSpinner.frames + 1
    local t = DemoSpinner.transform
    local x, y, z = t:GetPosition()
    t:SetPosition(x + 1, y, z)
    if DemoSpinner.frames <= 3 then
        Debug.Log('Lua: DemoSpinner.Update frame ' .. DemoSpinner.frames .. ', x = ' .. (x + 1))
    end
end
function DemoSpinner.LateUpdate() end
function DemoSpinner.OnDisable() say('OnDisable') end
function DemoSpinner.OnDestroy() say('OnDestroy after ' .. DemoSpinner.frames .. ' frames') end
)";

constexpr const char* kGameHelper = R"(
GameHelper = {}
function GameHelper.ShowHotfixError()
    Debug.Log('Lua: GameHelper.ShowHotfixError asked to show the hot-fix failure')
end
)";

constexpr const char* kActivity = R"(
UI_ActivityWnd = {}
function UI_ActivityWnd.OpenActivityById(id)
    Debug.Log('Lua: UI_ActivityWnd.OpenActivityById(' .. id .. ')')
end
)";

// The codec writes a counter, a text and a float with no field names, so decode must read them in
// the same order as encode. Both closures hold the same table, so decoding fills the fields that
// SelfTable users read.
constexpr const char* kChat = R"(
DemoChat = { Id = 1001 }
local function encode(self, w)
    w:PutInt(self.seq) w:PutString(self.text) w:PutFloat(self.mood)
    return true
end
local function decode(self, r)
    self.seq = r:GetInt() self.text = r:GetPerfixString() self.mood = r:GetFloat()
    return true
end
-- A message object: its fields live in its Lua table, its codec is the two functions above.
function DemoChat.New(seq, text, mood)
    local self = { seq = seq, text = text, mood = mood }
    return UnityGMClient.XLuaGameMsg(self, DemoChat.Id,
        function(w) return encode(self, w) end, function(r) return decode(self, r) end)
end
)";

// DemoChat is required first because the functions use its Id and New. The constructor table is
// empty until RegMsgConstruct runs: before that ContainsMsgProcesser(1001) is false and
// Create(1001) would call nil.
constexpr const char* kProcessor = R"(
require 'DemoChat'
XLuaMsgProgresser = { constructors = {} }
function XLuaMsgProgresser.RegMsgConstruct()
    XLuaMsgProgresser.constructors[DemoChat.Id] = function() return DemoChat.New(0, '', 0) end
end
function XLuaMsgProgresser.ContainsMsgProcesser(id)
    return XLuaMsgProgresser.constructors[id] ~= nil
end
function XLuaMsgProgresser.Create(id)
    return XLuaMsgProgresser.constructors[id]()
end
function XLuaMsgProgresser.DispatchMsg(msg)
    local m = msg:SelfTable()
    Debug.Log(string.format('Lua: DispatchMsg id %d: seq %d, text "%s", mood %.2f',
        msg:MsgId(), m.seq, m.text, m.mood))
end
)";

// Module("main", ...) becomes the entry "lua/main.lua.bytes".
ZipEntry Module(const char* name, const char* text) {
    return {std::string("lua/") + name + ".lua.bytes", ToBytes(text)};
}

} // namespace

std::vector<ZipEntry> LuaBundleEntries(const SigningKey& key) {
    return SignLuaBundle({Module("main", kMain), Module("DemoSpinner", kSpinner),
                          Module("GameHelper", kGameHelper), Module("UI_ActivityWnd", kActivity),
                          Module("DemoChat", kChat), Module("XLuaMsgProgresser", kProcessor)},
                         key);
}

} // namespace sample
