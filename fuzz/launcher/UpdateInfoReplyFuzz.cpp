// The update-information reply and the stored accounts come from outside: the info server and
// the preference store. Raw inputs go to the readers as they are; structured ones are built from
// the input so that most of them reach the key handling. Whatever arrives, only
// engine::FormatException may leave the readers, version texts parse to the value they spell or
// 0, and no set of entries verifies without a real signature.
#include "platform/base/Errors.h"
#include "src/assets/BundleSignature.h"
#include "src/launcher/UpdateInfoReply.h"

#include <cstdint>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

namespace {

class Input {
public:
    Input(const std::uint8_t* data, std::size_t size) : m_data(data), m_size(size) {}
    std::uint8_t Byte() { return m_pos < m_size ? m_data[m_pos++] : 0; }
    std::string Text(std::size_t max) {
        const std::size_t n = std::min<std::size_t>(Byte() % (max + 1), m_size - m_pos);
        std::string text(reinterpret_cast<const char*>(m_data + m_pos), n);
        m_pos += n;
        return text;
    }

private:
    const std::uint8_t* m_data;
    std::size_t m_size;
    std::size_t m_pos = 0;
};

nlohmann::json Value(Input& in) {
    switch (in.Byte() % 7) {
    case 0:
        return in.Text(12);
    case 1:
        return static_cast<std::int64_t>(in.Byte()) - 3;
    case 2:
        return in.Byte() % 2 == 0;
    case 3:
        return nullptr;
    case 4:
        return 1.5 * in.Byte();
    case 5:
        return nlohmann::json::array({in.Text(6), in.Byte()});
    default:
        return std::string(1, '0' + in.Byte() % 10) + "," + in.Text(6);
    }
}

void Check(bool condition) {
    if (!condition) {
        std::abort();
    }
}

// Texts cut from the input need not be UTF-8; the server's JSON writer would have replaced them.
std::string Dump(const nlohmann::json& value) {
    return value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

template <class F> void OnlyFormatErrors(F&& read) {
    try {
        read();
    } catch (const engine::FormatException&) {
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string raw(reinterpret_cast<const char*>(data), size);
    OnlyFormatErrors([&] { launcher::IsMaintenance(raw); });
    OnlyFormatErrors([&] { launcher::ParseUpdateInfoReply(raw); });
    OnlyFormatErrors([&] { launcher::MatchesStoredAccount({"1,2"}, raw); });

    Input in(data, size);
    static const char* const keys[] = {"serverStatus",  "folder",      "bgVersion",
                                       "commonVersion", "resLoadType", "roleIds"};
    nlohmann::json reply = nlohmann::json::object();
    for (int i = in.Byte() % 8; i > 0; --i) {
        reply[keys[in.Byte() % 6]] = Value(in);
    }
    nlohmann::json accounts = nlohmann::json::array();
    for (int i = in.Byte() % 4; i > 0; --i) {
        accounts.push_back({{"serverId", Value(in)}, {"roleId", Value(in)}});
    }
    OnlyFormatErrors([&] { launcher::IsMaintenance(Dump(reply)); });
    OnlyFormatErrors([&] {
        const launcher::UpdateInfoReply parsed = launcher::ParseUpdateInfoReply(Dump(reply));
        std::array<std::uint32_t, 3> versions{7, 7, 7};
        launcher::ApplyBgVersions(parsed.bgVersion, versions);
        launcher::MatchesStoredAccount(parsed.roleIds, Dump(accounts));
    });

    const std::string version = in.Text(12);
    const std::uint32_t parsed = launcher::ParseVersion(version);
    Check(parsed == 0 || version.find(std::to_string(parsed)) != std::string::npos);

    std::vector<std::string> names;
    std::vector<std::vector<std::uint8_t>> contents;
    for (int i = in.Byte() % 5; i > 0; --i) {
        names.push_back(in.Byte() % 3 == 0 ? std::string("bundle.sig") : in.Text(8));
        const std::string bytes = in.Text(70);
        contents.emplace_back(bytes.begin(), bytes.end());
    }
    std::vector<Common::BundleEntryView> entries;
    for (std::size_t i = 0; i < names.size(); ++i) {
        entries.push_back({names[i], contents[i]});
    }
    Common::BuildManifest(entries);
    Check(!Common::Verify(entries, std::string(64, 'a')));
    return 0;
}
