// Utilities for Lua scripts (a static class, reached from Lua as the global table "LuaHelper"):
// a prefix test, 32-bit bit operations, opening an activity window through Lua, a replaceable
// copy-text hook and AES text encryption. Nothing in the system calls them.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

class LuaHelper {
public:
    // The copy-text hook: called by CopyString; set by its owner (the game logic); none at start.
    static inline std::function<void(const std::string&)> copyStringAct;

    // Whether `source` begins with `startString` (ordinal, byte for byte). With `removeSpaces`,
    // U+0020 spaces are trimmed from both ends of `source` and U+00A0 no-break spaces from both
    // ends of `startString` first. An empty text on either side gives false.
    static bool StringStartWith(std::string_view source, std::string_view startString,
                                bool removeSpaces);

    // `num` shifted left / right (arithmetic: the sign copied in) by `step` modulo 32.
    static std::int32_t BitLeft(std::int32_t num, std::int32_t step);
    static std::int32_t BitRight(std::int32_t num, std::int32_t step);
    static std::int32_t BitOr(std::int32_t a, std::int32_t b) { return a | b; }
    static std::int32_t BitAnd(std::int32_t a, std::int32_t b) { return a & b; }
    static std::int32_t ExclusiveOr(std::int32_t a, std::int32_t b) { return a ^ b; }

    // Calls the Lua function UI_ActivityWnd.OpenActivityById(id), logging "No func:
    // UI_ActivityWnd.OpenActivityById()" when the table or the function is missing.
    static void OpenActivity(std::int32_t id);

    static void SetCopyStringListen(std::function<void(const std::string&)> act);
    // Calls copyStringAct with `text` when it is set.
    static void CopyString(const std::string& text);

    // AES in ECB mode with PKCS#7 padding; the key is the UTF-8 bytes of `key`, 16, 24 or 32 of
    // them (AES-128/192/256), any other length throws engine::ArgumentException. Encrypt gives
    // standard Base64 with padding; Decrypt takes it and gives the text back (as UTF-8, ill-formed
    // sequences replaced by U+FFFD). An empty or absent
    // `str` gives nothing. Decrypt throws engine::FormatException for text that is not Base64
    // and for a ciphertext whose padding does not check out (a wrong key, damaged data).
    static std::optional<std::string> AesEncrypt(std::optional<std::string_view> str,
                                                 std::string_view key);
    static std::optional<std::string> AesDecrypt(std::optional<std::string_view> str,
                                                 std::string_view key);
};
