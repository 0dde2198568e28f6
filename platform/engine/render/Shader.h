// Shaders by name, as materials refer to them. Headless: a shader is its name, the properties it
// declares (which decide what Material::HasProperty answers) and whether the device supports it.
// Scenes, tests and the demo define the shaders their materials use; Find answers none for a
// name nobody defined.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Shader {
public:
    // Defines (or replaces) the shader of that name. Materials made earlier keep the old one.
    static std::shared_ptr<const Shader>
    Define(std::string name, std::vector<std::string> properties, bool supported = true);
    // The shader of that name; null when none is defined.
    static std::shared_ptr<const Shader> Find(std::string_view name);
    static void Undefine(std::string_view name);
    // Forgets every definition (tests).
    static void UndefineAll();

    Shader(std::string name, std::vector<std::string> properties, bool supported);

    const std::string& Name() const noexcept { return m_name; }
    bool IsSupported() const noexcept { return m_supported; }
    bool HasProperty(std::string_view property) const noexcept;

private:
    std::string m_name;
    std::vector<std::string> m_properties;
    bool m_supported;
};

} // namespace engine
