#include "platform/engine/render/Material.h"

namespace engine {
namespace {

// A handful of properties per material: a linear search by name beats any map and, once a
// property exists, setting it again allocates nothing.
template <class Value>
Value* Find(std::vector<std::pair<std::string, Value>>& values, std::string_view name) {
    for (auto& [key, value] : values)
        if (key == name)
            return &value;
    return nullptr;
}

template <class Value>
const Value* Find(const std::vector<std::pair<std::string, Value>>& values, std::string_view name) {
    for (const auto& [key, value] : values)
        if (key == name)
            return &value;
    return nullptr;
}

template <class Value>
void Set(std::vector<std::pair<std::string, Value>>& values, std::string_view name, Value value) {
    if (Value* existing = Find(values, name))
        *existing = value;
    else
        values.emplace_back(std::string(name), value);
}

} // namespace

Material::Material(std::shared_ptr<const Shader> shader, std::string name)
    : Object(std::move(name)), m_shader(std::move(shader)) {}

ObjectPtr<Material> Material::Instantiate(const Material& source) {
    auto copy = Object::CreateAsset<Material>(source.m_shader, source.GetName() + " (Instance)");
    copy->m_textures = source.m_textures;
    copy->m_colors = source.m_colors;
    copy->m_vectors = source.m_vectors;
    copy->m_floats = source.m_floats;
    return copy;
}

bool Material::HasProperty(std::string_view name) const noexcept {
    return m_shader && m_shader->HasProperty(name);
}

Material::TextureSlot& Material::Slot(std::string_view name) {
    for (auto& slot : m_textures)
        if (slot.name == name)
            return slot;
    m_textures.push_back({std::string(name), {}, {0.0f, 0.0f}, {1.0f, 1.0f}});
    return m_textures.back();
}

const Material::TextureSlot* Material::FindSlot(std::string_view name) const noexcept {
    for (const auto& slot : m_textures)
        if (slot.name == name)
            return &slot;
    return nullptr;
}

void Material::SetTexture(std::string_view name, ObjectPtr<Object> texture) {
    Slot(name).texture = texture;
}

ObjectPtr<Object> Material::GetTexture(std::string_view name) const {
    const TextureSlot* slot = FindSlot(name);
    return slot ? slot->texture : ObjectPtr<Object>();
}

void Material::SetTextureOffset(std::string_view name, Vector2 offset) {
    Slot(name).offset = offset;
}

Vector2 Material::GetTextureOffset(std::string_view name) const {
    const TextureSlot* slot = FindSlot(name);
    return slot ? slot->offset : Vector2(0.0f, 0.0f);
}

void Material::SetTextureScale(std::string_view name, Vector2 scale) {
    Slot(name).scale = scale;
}

Vector2 Material::GetTextureScale(std::string_view name) const {
    const TextureSlot* slot = FindSlot(name);
    return slot ? slot->scale : Vector2(1.0f, 1.0f);
}

void Material::SetColor(std::string_view name, Color color) {
    Set(m_colors, name, color);
}

Color Material::GetColor(std::string_view name) const {
    const Color* color = Find(m_colors, name);
    return color ? *color : Color(1.0f, 1.0f, 1.0f, 1.0f);
}

void Material::SetVector(std::string_view name, Vector4 value) {
    Set(m_vectors, name, value);
}

Vector4 Material::GetVector(std::string_view name) const {
    const Vector4* value = Find(m_vectors, name);
    return value ? *value : Vector4();
}

void Material::SetFloat(std::string_view name, float value) {
    Set(m_floats, name, value);
}

float Material::GetFloat(std::string_view name) const {
    const float* value = Find(m_floats, name);
    return value ? *value : 0.0f;
}

} // namespace engine
