// Declares the components a component type needs on its object: a type that names
//   using RequiredComponents = engine::RequireComponent<Animation>;
// gets each missing one added first whenever it is added (AddComponent, the scene and template
// readers), so that its creation hook already finds them.
#pragma once

namespace engine {

template <class... Components> struct RequireComponent {};

} // namespace engine
