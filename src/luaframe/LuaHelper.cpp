/*
 * Backs the script utilities with byte-wise text tests, shifts with defined results for any step,
 * a call into a Lua window table and AES on text. AesEncrypt and AesDecrypt share RunCipher, where
 * the key length picks the cipher, and carry the binary ciphertext as Base64. The copy-text hook
 * is the only state: SetCopyStringListen replaces it and CopyString calls it.
 */
#include "src/luaframe/LuaHelper.h"

#include "platform/base/Errors.h"
#include "platform/engine/Log.h"
#include "src/luaframe/Base64.h"
#include "src/luaframe/WireText.h"
#include "src/luaframe/XLuaManager.h"

#include <memory>
#include <openssl/evp.h>
#include <vector>

namespace {

// Two bytes in UTF-8, which is why TrimAll compares and removes whole units instead of single
// characters.
constexpr std::string_view kNoBreakSpace = "\xC2\xA0";

// Narrows the view without copying, so the result points into the caller's text. `unit` must not
// be empty: it would match forever and remove nothing. The size tests also keep the subtraction in
// the second loop from going below zero.
std::string_view TrimAll(std::string_view text, std::string_view unit) {
    while (text.size() >= unit.size() && text.substr(0, unit.size()) == unit) {
        text.remove_prefix(unit.size());
    }
    while (text.size() >= unit.size() && text.substr(text.size() - unit.size()) == unit) {
        text.remove_suffix(unit.size());
    }
    return text;
}

// The size counts bytes, not characters, so a key with non-ASCII letters reaches 16 with fewer
// than 16 characters. The returned cipher belongs to OpenSSL and is not freed.
const EVP_CIPHER* CipherFor(std::string_view key) {
    switch (key.size()) {
    case 16:
        return EVP_aes_128_ecb();
    case 24:
        return EVP_aes_192_ecb();
    case 32:
        return EVP_aes_256_ecb();
    default:
        throw engine::ArgumentException("Specified key is not a valid size for this algorithm.",
                                        "key");
    }
}

struct CipherContextDeleter {
    void operator()(EVP_CIPHER_CTX* ctx) const { EVP_CIPHER_CTX_free(ctx); }
};

// One whole AES-ECB pass with PKCS#7 padding (OpenSSL's default for ECB). False when the
// padding of a decrypted text does not check out.
bool RunCipher(std::string_view key, const std::uint8_t* in, std::size_t length, bool encrypt,
               std::vector<std::uint8_t>& out) {
    const EVP_CIPHER* cipher = CipherFor(key);
    std::unique_ptr<EVP_CIPHER_CTX, CipherContextDeleter> ctx(EVP_CIPHER_CTX_new());
    // ECB uses no initialization vector, hence the null argument. A missing context and a failed
    // set-up are reported the same way.
    if (!ctx || EVP_CipherInit_ex(ctx.get(), cipher, nullptr,
                                  reinterpret_cast<const unsigned char*>(key.data()), nullptr,
                                  encrypt ? 1 : 0) != 1) {
        throw std::bad_alloc();
    }
    // Padding adds 1 to 16 bytes, so one extra block is enough room. For 5 bytes of plain text the
    // buffer starts at 21, the update writes 0, the final step writes 16, and the buffer is cut to
    // 16.
    out.resize(length + 16);
    int written = 0;
    if (EVP_CipherUpdate(ctx.get(), out.data(), &written, in, static_cast<int>(length)) != 1) {
        return false;
    }
    int last = 0;
    // The final step writes behind what the update produced. When decrypting, it checks the
    // padding, and it also fails if the input was not a whole number of 16-byte blocks.
    if (EVP_CipherFinal_ex(ctx.get(), out.data() + written, &last) != 1) {
        return false;
    }
    out.resize(static_cast<std::size_t>(written + last));
    return true;
}

} // namespace

bool LuaHelper::StringStartWith(std::string_view source, std::string_view startString,
                                bool removeSpaces) {
    if (removeSpaces) {
        source = TrimAll(source, " ");
        startString = TrimAll(startString, kNoBreakSpace);
    }
    // Tested after trimming, so a source of spaces alone counts as empty. Without this test an
    // empty `startString` would match every source.
    if (source.empty() || startString.empty()) {
        return false;
    }
    return source.starts_with(startString);
}

std::int32_t LuaHelper::BitLeft(std::int32_t num, std::int32_t step) {
    // The shift is done unsigned so that bits may pass through the sign position. The mask keeps
    // the step in 0 to 31: a step of 33 shifts by 1, and -1 shifts by 31.
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(num) << (step & 31));
}

std::int32_t LuaHelper::BitRight(std::int32_t num, std::int32_t step) {
    // With the same mask, a step of 32 leaves `num` unchanged. BitRight(-8, 1) gives -4.
    return num >> (step & 31);
}

void LuaHelper::OpenActivity(std::int32_t id) {
    const lua::LuaTable table = XLuaManager::Singleton()->GetLuaTable("UI_ActivityWnd");
    // Declared outside the test so that a missing table and a missing function end in the same
    // error below.
    lua::LuaFunction<void(std::int32_t)> open;
    if (table) {
        open = table.GetFunction<void(std::int32_t)>("OpenActivityById");
    }
    if (!open) {
        engine::Log::Error("No func: UI_ActivityWnd.OpenActivityById()");
        return;
    }
    open(id);
}

void LuaHelper::SetCopyStringListen(std::function<void(const std::string&)> act) {
    copyStringAct = std::move(act);
}

void LuaHelper::CopyString(const std::string& text) {
    if (copyStringAct) {
        copyStringAct(text);
    }
}

std::optional<std::string> LuaHelper::AesEncrypt(std::optional<std::string_view> str,
                                                 std::string_view key) {
    // Returns before the key is looked at, so an empty text with a bad key gives nothing instead
    // of throwing.
    if (!str || str->empty()) {
        return std::nullopt;
    }
    std::vector<std::uint8_t> cipherText;
    RunCipher(key, reinterpret_cast<const std::uint8_t*>(str->data()), str->size(), true,
              cipherText);
    // Ciphertext is arbitrary bytes, so it is returned as plain ASCII: 5 bytes of text become 16
    // of ciphertext and 24 Base64 characters.
    return luaframe::Base64Encode(cipherText);
}

std::optional<std::string> LuaHelper::AesDecrypt(std::optional<std::string_view> str,
                                                 std::string_view key) {
    if (!str || str->empty()) {
        return std::nullopt;
    }
    CipherFor(key); // a bad key is reported before the text is looked at
    const std::vector<std::uint8_t> cipherText = luaframe::Base64Decode(*str);
    std::vector<std::uint8_t> plain;
    if (!RunCipher(key, cipherText.data(), cipherText.size(), false, plain)) {
        throw engine::FormatException("Padding is invalid and cannot be removed.");
    }
    // The text as UTF-8, ill-formed sequences replaced (a wrong key that happens to pad well).
    return luaframe::DecodeUtf8(plain.data(), plain.size());
}
