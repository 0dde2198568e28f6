// A material: a shader and the values its properties are set to (textures with their offset and
// scale, colours, vectors, floats), all by property name. Headless, nothing reads them but the
// components and tests; renderers hand out per-renderer instances (Renderer::GetMaterial).
#pragma once

#include "platform/engine/Object.h"
#include "platform/engine/ObjectPtr.h"
#include "platform/engine/math/Color.h"
#include "platform/engine/math/Vector2.h"
#include "platform/engine/math/Vector4.h"
#include "platform/engine/render/Shader.h"

#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

class Material final : public Object {
public:
    // The main texture's property name.
    static constexpr std::string_view kMainTex = "_MainTex";

    explicit Material(std::shared_ptr<const Shader> shader, std::string name = {});
    // A copy of source's shader and values, named source's name + " (Instance)".
    static ObjectPtr<Material> Instantiate(const Material& source);

    const std::shared_ptr<const Shader>& GetShader() const noexcept { return m_shader; }
    void SetShader(std::shared_ptr<const Shader> shader) noexcept { m_shader = std::move(shader); }
    // Whether the shader declares the property (false without a shader).
    bool HasProperty(std::string_view name) const noexcept;

    // Values of properties never set read as: no texture, offset (0, 0), scale (1, 1), colour
    // white, vector zero, float 0. Setting a property the shader does not declare keeps the value
    // (as engines do), but HasProperty stays false.
    void SetTexture(std::string_view name, ObjectPtr<Object> texture);
    ObjectPtr<Object> GetTexture(std::string_view name) const;
    void SetTextureOffset(std::string_view name, Vector2 offset);
    Vector2 GetTextureOffset(std::string_view name) const;
    void SetTextureScale(std::string_view name, Vector2 scale);
    Vector2 GetTextureScale(std::string_view name) const;
    void SetColor(std::string_view name, Color color);
    Color GetColor(std::string_view name) const;
    void SetVector(std::string_view name, Vector4 value);
    Vector4 GetVector(std::string_view name) const;
    void SetFloat(std::string_view name, float value);
    float GetFloat(std::string_view name) const;

    // Every float set so far, in the order first set (for render records).
    std::span<const std::pair<std::string, float>> Floats() const noexcept { return m_floats; }

private:
    struct TextureSlot {
        std::string name;
        ObjectPtr<Object> texture;
        Vector2 offset{0.0f, 0.0f};
        Vector2 scale{1.0f, 1.0f};
    };
    TextureSlot& Slot(std::string_view name);
    const TextureSlot* FindSlot(std::string_view name) const noexcept;

    std::shared_ptr<const Shader> m_shader;
    std::vector<TextureSlot> m_textures;
    std::vector<std::pair<std::string, Color>> m_colors;
    std::vector<std::pair<std::string, Vector4>> m_vectors;
    std::vector<std::pair<std::string, float>> m_floats;
};

} // namespace engine
