#include "platform/engine/serial/SerialContext.h"

#include "platform/engine/Log.h"
#include "platform/engine/Object.h"
#include "platform/engine/assets/Resources.h"

namespace engine {

SerialContext::SerialContext(ReferenceScope scope, std::string source)
    : m_scope(scope), m_source(std::move(source)),
      m_resolveAsset([](std::string_view path) { return Resources::Load(path).Get(); }),
      m_nameAsset([](const Object& asset) { return Resources::PathOf(asset); }) {}

void SerialContext::AddLocal(const Object& object, std::int64_t localId) {
    m_localIds[object.Id()] = localId;
}

std::int64_t SerialContext::LocalIdOf(const Object& object) const noexcept {
    auto it = m_localIds.find(object.Id());
    return it == m_localIds.end() ? -1 : it->second;
}

void SerialContext::BindLocal(std::int64_t localId, const Object& object) {
    m_localObjects[localId] = object.Id();
}

Object* SerialContext::ResolveLocal(std::int64_t localId) const noexcept {
    auto it = m_localObjects.find(localId);
    return it == m_localObjects.end() ? nullptr : ObjectRegistry::Resolve(it->second);
}

Object* SerialContext::ResolveAsset(std::string_view path) const {
    return m_resolveAsset ? m_resolveAsset(path) : nullptr;
}

std::string SerialContext::NameAsset(const Object& asset) const {
    return m_nameAsset ? m_nameAsset(asset) : std::string{};
}

void SerialContext::Warn(std::string_view path, std::string_view message) const {
    ++m_warnings;
    std::string line = m_source.empty() ? std::string("serialisation") : m_source;
    line += ": ";
    if (!path.empty()) {
        line += path;
        line += ": ";
    }
    line += message;
    Log::Warning(line);
}

} // namespace engine
