#include "platform/io/PackageUrl.h"

#include <cctype>

namespace io {
namespace {

constexpr std::string_view kJarPrefix = "jar:file://";

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size())
        return false;
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i])
            return false;
    }
    return true;
}

} // namespace

std::optional<JarUrl> ParseJarUrl(std::string_view url) {
    if (!StartsWithNoCase(url, kJarPrefix))
        return std::nullopt;
    std::string_view rest = url.substr(kJarPrefix.size());
    auto bang = rest.find("!/");
    if (bang == std::string_view::npos || bang == 0)
        return std::nullopt;
    return JarUrl{std::string(rest.substr(0, bang)), std::string(rest.substr(bang + 2))};
}

std::string MakeJarUrl(std::string_view package, std::string_view entry) {
    std::string url;
    url.reserve(kJarPrefix.size() + package.size() + 2 + entry.size());
    url.append(kJarPrefix).append(package).append("!/").append(entry);
    return url;
}

std::optional<std::string> NormalizeEntryName(std::string_view name) {
    std::string out;
    out.reserve(name.size());
    std::size_t pos = 0;
    while (pos <= name.size()) {
        auto slash = name.find('/', pos);
        if (slash == std::string_view::npos)
            slash = name.size();
        std::string_view segment = name.substr(pos, slash - pos);
        pos = slash + 1;
        if (segment.empty() || segment == ".")
            continue;
        if (segment == ".." || segment.find('\\') != std::string_view::npos ||
            segment.find('\0') != std::string_view::npos)
            return std::nullopt;
        if (!out.empty())
            out.push_back('/');
        out.append(segment);
    }
    if (out.empty())
        return std::nullopt;
    return out;
}

bool IsSafeStoredName(std::string_view name) {
    if (name.empty() || name.front() == '/')
        return false;
    if (name.size() >= 2 && name[1] == ':')
        return false;
    // A trailing "/" marks a folder entry; folders are not files, but the name is harmless.
    if (name.back() == '/')
        name.remove_suffix(1);
    auto normal = NormalizeEntryName(name);
    return normal && *normal == name;
}

} // namespace io
