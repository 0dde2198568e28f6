// The movement sample's component types by the names its scene uses.
#include "platform/engine/serial/TypeRegistry.h"
#include "sample/movement/CourseReport.h"
#include "sample/movement/ScriptedInput.h"

FLOORGLOW_REGISTER_COMPONENT(sample::ScriptedInput, "Sample.ScriptedInput")
FLOORGLOW_REGISTER_COMPONENT(sample::CourseReport, "Sample.CourseReport")
FLOORGLOW_REGISTER_COMPONENT(sample::CourseLayers, "Sample.CourseLayers")
FLOORGLOW_REGISTER_COMPONENT(sample::PlatformToggler, "Sample.PlatformToggler")
