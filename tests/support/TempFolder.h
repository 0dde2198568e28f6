// A real temporary folder for tests that read and write files: made fresh under the system's
// temp folder, removed with everything in it at the end. Header-only, shared by the test folders.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <string_view>

namespace testsupport {

class TempFolder {
public:
    TempFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "fgtest-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) {
            throw std::runtime_error("cannot make a temporary folder");
        }
        m_path = pattern;
    }
    ~TempFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(m_path, ignored);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::string& Path() const { return m_path; }
    // The path of name below the folder; name is anything a std::string can be made from.
    template <class Name> std::string operator/(const Name& name) const {
        return m_path + "/" + std::string(name);
    }

    // Writes a file below the folder (creating its folders) and returns its path.
    std::string Write(const std::string& name, const std::string& content) const {
        const std::filesystem::path path = std::filesystem::path(m_path) / name;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << content;
        return path.string();
    }

private:
    std::string m_path;
};

} // namespace testsupport
