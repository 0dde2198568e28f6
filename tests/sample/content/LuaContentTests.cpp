#include "platform/engine/AssetBundle.h"
#include "platform/engine/Player.h"
#include "sample/content/LuaContent.h"
#include "sample/content/SignedLuaBundle.h"
#include "src/luaframe/LuaBundleTexts.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>
#include <lua.hpp>

namespace {

using engine::ObjectPtr;
using engine::TextAsset;

std::vector<ObjectPtr<TextAsset>> TextsOf(const std::vector<sample::ZipEntry>& entries,
                                          const std::string& file) {
    sample::WriteZip(file, entries);
    auto bundle = engine::AssetBundle::LoadFromFile(file);
    return bundle->LoadAllAssets<TextAsset>();
}

TEST(LuaContentTests, TheSampleBundleIsSignedOverItsTextAssetsAndCompiles) {
    engine::Player player;
    testsupport::TempFolder folder;
    const auto key = sample::SigningKey::Generate();
    const auto texts = TextsOf(sample::LuaBundleEntries(key), folder.Path() + "/lua");
    const luaframe::LuaBundleTexts checked(texts, key.PublicKeyHex());
    EXPECT_TRUE(checked.IsTrusted()) << checked.Refusal();
    for (const char* module :
         {"main", "DemoSpinner", "GameHelper", "UI_ActivityWnd", "DemoChat", "XLuaMsgProgresser"}) {
        const auto text = checked.Find(std::string(module) + ".lua");
        ASSERT_TRUE(text) << module;
        lua_State* L = luaL_newstate();
        EXPECT_EQ(luaL_loadbufferx(L, text->GetText().data(), text->GetText().size(), module, "t"),
                  LUA_OK)
            << lua_tostring(L, -1);
        lua_close(L);
    }
    EXPECT_FALSE(
        luaframe::LuaBundleTexts(texts, sample::SigningKey::Generate().PublicKeyHex()).IsTrusted());
}

TEST(LuaContentTests, SigningCoversEveryTextAssetWhateverItsExtension) {
    engine::Player player;
    testsupport::TempFolder folder;
    const auto key = sample::SigningKey::Generate();
    // An entry of an unknown kind also loads as a text asset, so it is signed too.
    auto entries = sample::SignLuaBundle(
        {{"lua/a.lua.bytes", sample::ToBytes("A = {}")}, {"notes.weird", sample::ToBytes("x")}},
        key);
    EXPECT_TRUE(
        luaframe::LuaBundleTexts(TextsOf(entries, folder.Path() + "/one"), key.PublicKeyHex())
            .IsTrusted());
    entries[1].bytes = sample::ToBytes("y");
    EXPECT_FALSE(
        luaframe::LuaBundleTexts(TextsOf(entries, folder.Path() + "/two"), key.PublicKeyHex())
            .IsTrusted());
}

} // namespace
