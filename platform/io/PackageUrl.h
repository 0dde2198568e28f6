// Names inside the application package: the in-package URL form
// "jar:file://<package>!/<entry>" and the safe normalisation of entry names, so that a name that
// comes from outside never reaches above the package root (or the folder standing in for it).
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace io {

struct JarUrl {
    std::string package; // path of the package file (or package folder)
    std::string entry;   // entry name inside it, as written in the URL
};

// Splits "jar:file://<package>!/<entry>" (scheme letters in any case); nullopt for any other
// text, or when the package path is empty.
std::optional<JarUrl> ParseJarUrl(std::string_view url);

// "jar:file://" + package + "!/" + entry, unchanged.
std::string MakeJarUrl(std::string_view package, std::string_view entry);
// The same, appended to `out` (for callers that keep one buffer for their results).
void AppendJarUrl(std::string& out, std::string_view package, std::string_view entry);

// A relative entry name with empty and "." segments dropped ("assets//a/./b" -> "assets/a/b");
// nullopt when a segment is "..", the name holds a backslash or NUL, or nothing is left.
std::optional<std::string> NormalizeEntryName(std::string_view name);

// Whether a name stored in an archive is usable as it stands: relative (no leading "/", no drive
// letter), no "..", "." or empty segment, no backslash or NUL. Entries failing this are never
// listed or read.
bool IsSafeStoredName(std::string_view name);

} // namespace io
