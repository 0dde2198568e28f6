// The type registry's names: a component registered under a new name still reads files written
// with its former one and writes the new one; what the editor shows of it lists in the
// add-component menu; and registering or unregistering keeps names and former names together.
#include "platform/engine/Behaviour.h"
#include "platform/engine/Editor.h"
#include "platform/engine/Player.h"
#include "platform/engine/serial/SceneFile.h"
#include "platform/engine/serial/TypeRegistry.h"
#include "tests/support/TempFolder.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <string>

using namespace engine;

namespace {

struct Renamed : Behaviour {
    int value = 0;
    void Serialize(Archive& ar) { ar.Field("value", value); }
};
struct Other : Behaviour {};

bool Listed(const Editor::MenuItem& item) {
    const auto menu = Editor::AddComponentMenu();
    return std::find(menu.begin(), menu.end(), item) != menu.end();
}

TEST(TypeRegistry, FormerNamesAreReadNamesAreWritten) {
    TypeRegistry::RegisterComponent<Renamed>("Renamed", {"Tests/Renamed Component"},
                                             {"Tests.Renamed"});
    EXPECT_EQ(TypeRegistry::Find("Tests.Renamed"), TypeRegistry::Find("Renamed"));
    const auto names = TypeRegistry::Names();
    EXPECT_EQ(std::count(names.begin(), names.end(), "Tests.Renamed"), 0);
    EXPECT_TRUE(Listed({"Tests/Renamed Component", "Renamed"}));
    // Neither a name nor a former name can be taken twice.
    EXPECT_THROW(TypeRegistry::RegisterComponent<Other>("Tests.Renamed"),
                 InvalidOperationException);
    EXPECT_THROW(TypeRegistry::RegisterComponent<Other>("Other", {}, {"Renamed"}),
                 InvalidOperationException);
    EXPECT_EQ(TypeRegistry::Find("Other"), nullptr);

    {
        Player player;
        testsupport::TempFolder folder;
        const std::string old = folder.Write("old.scene.json", R"({"objects": [{"name": "A",
            "components": [{"type": "Tests.Renamed", "fields": {"value": 3}}]}]})");
        const auto roots = SceneFile::LoadAdditive(old);
        ASSERT_EQ(roots.size(), 1u);
        ASSERT_TRUE(roots[0]->GetComponent<Renamed>());
        EXPECT_EQ(roots[0]->GetComponent<Renamed>()->value, 3);
        const std::string written = folder.Path() + "/written.prefab";
        SceneFile::SaveTemplate(*roots[0], written);
        EXPECT_EQ(SceneFile::Read(written)["objects"][0]["components"][0]["type"], "Renamed");
    }

    EXPECT_TRUE(TypeRegistry::Unregister("Renamed"));
    EXPECT_EQ(TypeRegistry::Find("Tests.Renamed"), nullptr);
    EXPECT_FALSE(Listed({"Tests/Renamed Component", "Renamed"}));
}

} // namespace
