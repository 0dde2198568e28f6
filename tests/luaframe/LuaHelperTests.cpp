/*
 * Checks the static helpers that game scripts use for text, bit operations, AES and callbacks,
 * first straight from C++ and then from Lua through a running manager. Most cases are fixed inputs
 * with known results, so they pin exact behaviour at the edges. The copy hook is state shared by
 * the whole process: a test that sets it must clear it before whatever the hook refers to goes
 * away.
 */
#include "src/luaframe/LuaHelper.h"
#include "tests/luaframe/LuaWorld.h"
#include "tests/support/LogCapture.h"

#include <climits>
#include <gtest/gtest.h>

namespace {

TEST(LuaHelperTests, StringStartWith) {
    struct Case {
        const char* source;
        const char* prefix;
        bool removeSpaces;
        bool expected;
    };
    // With removeSpaces set, "  hello" is compared as "hello". The prefix loses no-break spaces
    // but keeps plain ones, so " he" does not match. An empty prefix gives false, unlike the usual
    // rule that every text starts with the empty one.
    const Case cases[] = {
        {"  hello", "he", true, true},
        {"  hello", "he", false, false},
        {"hello", "\xC2\xA0he\xC2\xA0", true, true}, // no-break spaces trimmed from the prefix
        {"hello", " he", true, false},               // but not plain spaces
        {"hello", "", false, false},
        {"", "a", false, false},
        {"   ", "a", true, false},
        {"Hello", "he", false, false}, // case counts
        {"舞步 dance", "舞步", false, true},
    };
    for (const Case& c : cases) {
        // The texts are streamed into the message because the loop would otherwise not tell which
        // row failed.
        EXPECT_EQ(LuaHelper::StringStartWith(c.source, c.prefix, c.removeSpaces), c.expected)
            << "'" << c.source << "' / '" << c.prefix << "'";
    }
}

TEST(LuaHelperTests, BitOperationsOn32BitIntegers) {
    struct Case {
        std::int32_t got;
        std::int32_t expected;
    };
    // Shift counts are taken modulo 32: 33 acts as 1, so 1 becomes 2, and 36 acts as 4, so 256
    // becomes 16. C++ leaves a shift by 32 or more undefined, so the count has to be reduced
    // first. Right shifts keep the sign, which turns -8 into -4 and INT_MIN shifted by 31 into -1.
    const Case cases[] = {
        {LuaHelper::BitLeft(1, 33), 2},
        {LuaHelper::BitLeft(1, 31), INT_MIN},
        {LuaHelper::BitLeft(1, 32), 1},
        {LuaHelper::BitLeft(3, -1), INT_MIN}, // -1 is 31 modulo 32
        {LuaHelper::BitLeft(-1, 4), -16},
        {LuaHelper::BitRight(-8, 1), -4},
        {LuaHelper::BitRight(INT_MIN, 31), -1},
        {LuaHelper::BitRight(256, 36), 16},
        {LuaHelper::BitOr(0x0F, 0x30), 0x3F},
        {LuaHelper::BitAnd(-1, 0x7F), 0x7F},
        {LuaHelper::ExclusiveOr(0x55, -1), ~0x55},
    };
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_EQ(cases[i].got, cases[i].expected) << "case " << i;
    }
}

TEST(LuaHelperTests, AesKnownVectorsAndRoundTrips) {
    // Reference values from the openssl command line (aes-*-ecb, PKCS#7, base64).
    EXPECT_EQ(LuaHelper::AesEncrypt("hello", "0123456789abcdef"), "Z0x+8454yr2c7JwSWCOmOQ==");
    // The key's length picks the variant: 16 bytes for AES-128, 24 here for AES-192 and 32 below
    // for AES-256.
    EXPECT_EQ(LuaHelper::AesEncrypt("舞步", "0123456789abcdef01234567"),
              "ZKmque6ckSzW7rJpIWoClg==");
    // The text fills one block of 16 bytes, so PKCS#7 adds another 16. The 32 bytes of output make
    // 44 base64 characters instead of 24.
    EXPECT_EQ(LuaHelper::AesEncrypt("exactly16bytes!!", "0123456789abcdef0123456789abcdef"),
              "BtFIsS4iqzMZ2TVt1fgY64qjYkH96N8FTcMlxsaVuJ4="); // a full block of padding
    EXPECT_EQ(LuaHelper::AesDecrypt("Z0x+8454yr2c7JwSWCOmOQ==", "0123456789abcdef"), "hello");

    // Shows that the key is measured in bytes: counted in letters, 8 would be refused.
    const std::string key = "éééééééé"; // 8 letters, 16 bytes in UTF-8
    for (const char* text : {"a", "a longer text that spans several blocks", "舞步"}) {
        EXPECT_EQ(LuaHelper::AesDecrypt(*LuaHelper::AesEncrypt(text, key), key), text);
    }
    // Empty and absent text both give no result instead of an encrypted empty block. Decrypting an
    // empty text does the same and does not count as a format error.
    EXPECT_EQ(LuaHelper::AesEncrypt("", key), std::nullopt);
    EXPECT_EQ(LuaHelper::AesEncrypt(std::nullopt, key), std::nullopt);
    EXPECT_EQ(LuaHelper::AesDecrypt("", key), std::nullopt);
}

TEST(LuaHelperTests, AesRefusesBadKeysAndBadCipherText) {
    // These keys are 0, 10, 17 and 2 bytes long, while 16, 24 and 32 are accepted. The cipher text
    // below is valid, so the key alone can cause the exception.
    for (const char* key : {"", "0123456789", "0123456789abcdefX", "é"}) {
        EXPECT_THROW(LuaHelper::AesEncrypt("x", key), engine::ArgumentException) << key;
        EXPECT_THROW(LuaHelper::AesDecrypt("Z0x+8454yr2c7JwSWCOmOQ==", key),
                     engine::ArgumentException)
            << key;
    }
    const char* key = "0123456789abcdef";
    // The texts hold a character outside the alphabet, lack one '=' of the padding, or have a
    // space in place of a character.
    for (const char* text :
         {"not base64!", "Z0x+8454yr2c7JwSWCOmOQ=", "Z0x+ 454yr2c7JwSWCOmOQ=="}) {
        EXPECT_THROW(LuaHelper::AesDecrypt(text, key), engine::FormatException) << text;
    }
    // The right form under another key: the padding does not check out.
    EXPECT_THROW(LuaHelper::AesDecrypt("Z0x+8454yr2c7JwSWCOmOQ==", "fedcba9876543210"),
                 engine::FormatException);
    // Not a whole number of blocks.
    EXPECT_THROW(LuaHelper::AesDecrypt("AAAA", key), engine::FormatException);
}

TEST(LuaHelperTests, CopyStringCallsTheHookOnlyOnceSet) {
    // Clears whatever hook was set before, so the next call meets the state without one and must
    // simply do nothing.
    LuaHelper::SetCopyStringListen(nullptr);
    LuaHelper::CopyString("ignored");
    std::vector<std::string> copied;
    LuaHelper::SetCopyStringListen([&](const std::string& text) { copied.push_back(text); });
    LuaHelper::CopyString("one");
    // The hook refers to the local vector, so it has to be removed before this test returns.
    LuaHelper::SetCopyStringListen(nullptr);
    EXPECT_EQ(copied, std::vector<std::string>{"one"});
}

TEST(LuaHelperTests, LuaScriptsReachTheHelpers) {
    luaframe::test::LuaWorld world;
    auto manager = world.Manager(
        world.Bundle({{"UI_ActivityWnd.lua",
                       "UI_ActivityWnd = { OpenActivityById = function(id) Opened = id end }"}}));
    lua::LuaEnv& env = *manager->LuaEnv();
    // The script does not require UI_ActivityWnd itself, so OpenActivity has to reach that module
    // through the manager. A missing result, as from encrypting an empty text, comes to Lua as
    // nil, and a refused key as an error for pcall.
    env.DoString(R"(
        assert(LuaHelper.BitLeft(1, 33) == 2 and LuaHelper.BitRight(-8, 1) == -4)
        assert(LuaHelper.StringStartWith('  abc', 'ab', true))
        -- An absent text answers false, as an empty one does.
        assert(LuaHelper.StringStartWith(nil, 'ab', false) == false)
        assert(LuaHelper.StringStartWith('abc', nil, true) == false)
        assert(LuaHelper.StringStartWith(nil, nil, false) == false)
        local secret = LuaHelper.AesEncrypt('hello', '0123456789abcdef')
        assert(secret == 'Z0x+8454yr2c7JwSWCOmOQ==')
        assert(LuaHelper.AesDecrypt(secret, '0123456789abcdef') == 'hello')
        assert(LuaHelper.AesEncrypt('', '0123456789abcdef') == nil)
        local ok, err = pcall(LuaHelper.AesEncrypt, 'x', 'short')
        assert(not ok and err:find('not a valid size'), err)
        LuaHelper.SetCopyStringListen(function(text) Copied = text end)
        LuaHelper.CopyString('to the clipboard')
        LuaHelper.OpenActivity(7)
    )");
    EXPECT_EQ(env.Globals().Get<std::string>("Copied"), "to the clipboard");
    EXPECT_EQ(env.Globals().Get<int>("Opened"), 7);
    // The hook now holds a Lua function. It is cleared while the state is still open, because the
    // world disposes the manager on leaving the test and the hook would outlast it.
    LuaHelper::SetCopyStringListen(nullptr);
}

TEST(LuaHelperTests, OpenActivityWithoutTheLuaFunctionLogs) {
    luaframe::test::LuaWorld world;
    // The module loads and its table exists, but it lacks the function, so this covers the missing
    // field and not a missing module.
    auto manager =
        world.Manager(luaframe::test::Modules{{"UI_ActivityWnd.lua", "UI_ActivityWnd = { }"}});
    testsupport::LogCapture log;
    // The call must return normally and leave a single error in the log, since a throw would fail
    // the test.
    LuaHelper::OpenActivity(3);
    EXPECT_EQ(log.Texts(engine::LogType::Error),
              std::vector<std::string>{"No func: UI_ActivityWnd.OpenActivityById()"});
}

} // namespace
