/*
 * Splits and builds in-package URLs and checks entry names, working on text alone. Parsing leaves
 * the entry exactly as written, so a caller that needs a confined name must pass it through
 * NormalizeEntryName, which rewrites the name or refuses it. IsSafeStoredName accepts a name only
 * when that rewriting would change nothing.
 */
#include "platform/io/PackageUrl.h"

#include "platform/base/StringTools.h"

namespace io {
namespace {

constexpr std::string_view kJarPrefix = "jar:file://";

} // namespace

std::optional<JarUrl> ParseJarUrl(std::string_view url) {
    if (!base::StartsWithIgnoreCase(url, kJarPrefix))
        return std::nullopt;
    std::string_view rest = url.substr(kJarPrefix.size());
    auto bang = rest.find("!/");
    if (bang == std::string_view::npos || bang == 0)
        return std::nullopt;
    return JarUrl{std::string(rest.substr(0, bang)), std::string(rest.substr(bang + 2))};
}

std::string MakeJarUrl(std::string_view package, std::string_view entry) {
    std::string url;
    AppendJarUrl(url, package, entry);
    return url;
}

void AppendJarUrl(std::string& out, std::string_view package, std::string_view entry) {
    out.reserve(out.size() + kJarPrefix.size() + package.size() + 2 + entry.size());
    out.append(kJarPrefix).append(package).append("!/").append(entry);
}

std::optional<std::string> NormalizeEntryName(std::string_view name) {
    std::string out;
    out.reserve(name.size());
    std::size_t pos = 0;
    // The last segment takes slash = name.size(), which moves pos one past the end and stops the
    // loop. For "a/b" pos goes 0, 2, 4; an empty name makes one pass and leaves `out` empty.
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
    // "a//b" normalises to "a/b", which differs, so it is refused. Only one trailing "/" was
    // removed, so "a//" fails here too.
    return normal && *normal == name;
}

} // namespace io
