// The movement sample's component types by their class names; its scene, written earlier, names
// them "Sample.<class>".
#include "platform/engine/serial/TypeRegistry.h"
#include "sample/movement/CourseReport.h"
#include "sample/movement/ScriptedInput.h"

FLOORGLOW_REGISTER_COMPONENT(sample::ScriptedInput, "ScriptedInput", {}, {"Sample.ScriptedInput"})
FLOORGLOW_REGISTER_COMPONENT(sample::CourseReport, "CourseReport", {}, {"Sample.CourseReport"})
FLOORGLOW_REGISTER_COMPONENT(sample::CourseLayers, "CourseLayers", {}, {"Sample.CourseLayers"})
FLOORGLOW_REGISTER_COMPONENT(sample::PlatformToggler, "PlatformToggler", {},
                             {"Sample.PlatformToggler"})
