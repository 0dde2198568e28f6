/*
 * Keeps a process-wide table from name to immutable shader. Define fills it, Find reads it, and
 * the shared pointers let a shader outlive its replacement or removal for whoever still holds it.
 */
#include "platform/engine/render/Shader.h"

#include <algorithm>
#include <map>

namespace engine {
namespace {

// The transparent std::less<> lets find take a string_view without building a std::string.
std::map<std::string, std::shared_ptr<const Shader>, std::less<>>& Registry() {
    static std::map<std::string, std::shared_ptr<const Shader>, std::less<>> shaders;
    return shaders;
}

} // namespace

Shader::Shader(std::string name, std::vector<std::string> properties, bool supported)
    : m_name(std::move(name)), m_properties(std::move(properties)), m_supported(supported) {}

std::shared_ptr<const Shader> Shader::Define(std::string name, std::vector<std::string> properties,
                                             bool supported) {
    // The name is copied here and moved only in the next statement, as both the shader and the
    // table key need it.
    auto shader = std::make_shared<const Shader>(name, std::move(properties), supported);
    Registry()[std::move(name)] = shader;
    return shader;
}

std::shared_ptr<const Shader> Shader::Find(std::string_view name) {
    const auto& shaders = Registry();
    const auto found = shaders.find(name);
    return found == shaders.end() ? nullptr : found->second;
}

void Shader::Undefine(std::string_view name) {
    auto& shaders = Registry();
    if (const auto found = shaders.find(name); found != shaders.end())
        shaders.erase(found);
}

void Shader::UndefineAll() {
    Registry().clear();
}

// Linear search for an exact, case-sensitive match.
bool Shader::HasProperty(std::string_view property) const noexcept {
    return std::find(m_properties.begin(), m_properties.end(), property) != m_properties.end();
}

} // namespace engine
