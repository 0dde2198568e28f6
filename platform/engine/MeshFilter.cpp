/*
 * Registers MeshFilter with the type registry under the name "MeshFilter".
 */
#include "platform/engine/MeshFilter.h"

#include "platform/engine/serial/TypeRegistry.h"

FLOORGLOW_REGISTER_COMPONENT(engine::MeshFilter, "MeshFilter")
