// The field visitor over JSON: every field kind survives a trip through JSON text, reading keeps
// defaults for what the data lacks or gets wrong, the hooks run in nesting order, references are
// written and read by scope, and the type registry refuses clashes.
#include "platform/engine/Behaviour.h"
#include "platform/engine/Log.h"
#include "platform/engine/Player.h"
#include "platform/engine/serial/JsonArchive.h"
#include "platform/engine/serial/TypeRegistry.h"
#include "tests/engine/EngineTestSupport.h"

#include <cmath>
#include <cstdint>
#include <gtest/gtest.h>
#include <limits>
#include <string>
#include <vector>

using namespace engine;
using nlohmann::json;

namespace {

// Each record here has one Serialize method that names its fields to an Archive, and the same
// method serves writing and reading, so a field name is also its JSON key. The tests push records
// through JsonArchive as text or as a json value, then compare the result with the source and
// count captured log lines. A SerialContext supplies the reference scope, the local ids and the
// source name used in warnings. The hook tests share the g_hooks journal, and the type registry is
// shared by the whole process, so tests that use either must clear or unregister what they add.
enum class Channel : std::int32_t { Test = 0, QA = 1, Audit = 2 };

// The smallest nested record, used both as a plain field and as a list element. Its defaulted
// equality lets a test compare with Point{} to show that a refused value left the defaults in
// place.
struct Point {
    int x = 0;
    std::string label;
    void Serialize(Archive& ar) {
        ar.Field("x", x);
        ar.Field("label", label);
    }
    bool operator==(const Point&) const = default;
};

// The initial values matter as much as the types: a read leaves them standing for each field that
// the data lacks or gives in the wrong kind, and the read cases below check for exactly these
// values.
struct Everything {
    bool flag = false;
    std::int8_t i8 = 0;
    std::uint8_t u8 = 0;
    std::int32_t i32 = 0;
    std::uint32_t u32 = 0;
    std::int64_t i64 = 0;
    std::uint64_t u64 = 0;
    float f = 0.0f;
    float nan = 0.0f;
    float inf = 0.0f;
    double d = 0.0;
    std::string text;
    Channel channel = Channel::Test;
    Vector2 v2;
    Vector3 v3;
    Vector4 v4;
    Quaternion q;
    Color c;
    LayerMask mask;
    std::vector<int> ints;
    std::vector<bool> flags;
    std::vector<std::string> texts;
    std::vector<Point> points;
    std::vector<std::vector<int>> grid;
    std::optional<std::string> maybe;
    // Starts engaged, unlike the other optional, so that a read which skips the field ("set"
    // stays) can be told from one that meets null (the value is cleared).
    std::optional<std::string> none = "set";
    Point nested;

    // The keys in the hand-written JSON of kReadCases must match these names. A misspelt key there
    // would count as unknown and be ignored without a warning.
    void Serialize(Archive& ar) {
        ar.Field("flag", flag);
        ar.Field("i8", i8);
        ar.Field("u8", u8);
        ar.Field("i32", i32);
        ar.Field("u32", u32);
        ar.Field("i64", i64);
        ar.Field("u64", u64);
        ar.Field("f", f);
        ar.Field("nan", nan);
        ar.Field("inf", inf);
        ar.Field("d", d);
        ar.Field("text", text);
        ar.Field("channel", channel);
        ar.Field("v2", v2);
        ar.Field("v3", v3);
        ar.Field("v4", v4);
        ar.Field("q", q);
        ar.Field("c", c);
        ar.Field("mask", mask);
        ar.Field("ints", ints);
        ar.Field("flags", flags);
        ar.Field("texts", texts);
        ar.Field("points", points);
        ar.Field("grid", grid);
        ar.Field("maybe", maybe);
        ar.Field("none", none);
        ar.Field("nested", nested);
    }
};

using WarningCounter = enginetest::LogCapture;

// Integers sit at the limits of their types, where a wrong width or sign would show at once. The
// u64 maximum, 18446744073709551615, also needs more than the 53 bits a double holds exactly, so
// it survives only if integers never pass through floating point.
TEST(SerialArchive, EveryFieldKindSurvivesJsonText) {
    Everything in;
    in.flag = true;
    in.i8 = -128;
    in.u8 = 255;
    in.i32 = std::numeric_limits<std::int32_t>::min();
    in.u32 = std::numeric_limits<std::uint32_t>::max();
    in.i64 = std::numeric_limits<std::int64_t>::min();
    in.u64 = std::numeric_limits<std::uint64_t>::max();
    in.f = 0.1f;
    // JSON numbers cannot express NaN or infinity, so these values need a form of their own; the
    // end of the test shows NaN stored as the string "NaN".
    in.nan = std::nanf("");
    in.inf = -INFINITY;
    in.d = 1.0 / 3.0;
    in.text = "中文 \"quoted\"\n";
    in.channel = Channel::Audit;
    in.v2 = {1.5f, -2};
    in.v3 = {1, 2, 3};
    in.v4 = {4, 5, 6, 7};
    in.q = Quaternion::Euler(10, 20, 30);
    in.c = {0.25f, 0.5f, 0.75f, 1};
    in.mask = LayerMask((1u << 20) | (1u << 21));
    in.ints = {3, -1, 4};
    // std::vector<bool> hands out proxy objects instead of bool references, so its elements cannot
    // be bound to a bool& as those of other lists can. It therefore gets its own check.
    in.flags = {true, false, true};
    in.texts = {"", "a"};
    in.points = {{1, "one"}, {2, "two"}};
    in.grid = {{1}, {}, {2, 3}};
    // An optional holding an empty string must stay distinct from an optional holding nothing,
    // which the next line sets up. Mixing the two up would lose one of the states.
    in.maybe = "";
    in.none.reset();
    in.nested = {9, "nine"};

    const std::string text = JsonArchive::WriteText(in);
    Everything out;
    // Null is a value for an optional and not a missing field, so reading it has to clear text
    // that is already there.
    out.none = "overwritten by null";
    JsonArchive::ReadText(text, out);

    EXPECT_EQ(out.flag, true);
    EXPECT_EQ(out.i8, -128);
    EXPECT_EQ(out.u8, 255);
    EXPECT_EQ(out.i32, in.i32);
    EXPECT_EQ(out.u32, in.u32);
    EXPECT_EQ(out.i64, in.i64);
    EXPECT_EQ(out.u64, in.u64);
    EXPECT_EQ(out.f, 0.1f); // exact: a float goes through double and back unchanged
    // NaN is unequal even to itself, so an equality check would fail here on a correct read.
    EXPECT_TRUE(std::isnan(out.nan));
    EXPECT_EQ(out.inf, -INFINITY);
    EXPECT_EQ(out.d, in.d);
    EXPECT_EQ(out.text, in.text);
    EXPECT_EQ(out.channel, Channel::Audit);
    EXPECT_EQ(out.v2, in.v2);
    EXPECT_EQ(out.v3, in.v3);
    EXPECT_EQ(out.v4, in.v4);
    EXPECT_EQ(out.q.x, in.q.x);
    EXPECT_EQ(out.q.w, in.q.w);
    EXPECT_EQ(out.c, in.c);
    EXPECT_EQ(out.mask, in.mask);
    EXPECT_EQ(out.ints, in.ints);
    EXPECT_EQ(out.flags, in.flags);
    EXPECT_EQ(out.texts, in.texts);
    EXPECT_EQ(out.points, in.points);
    EXPECT_EQ(out.grid, in.grid);
    EXPECT_EQ(out.maybe, std::optional<std::string>(""));
    EXPECT_EQ(out.none, std::nullopt);
    EXPECT_EQ(out.nested, in.nested);

    // Enumerations are stored as their integer values, vectors as named components.
    const json data = json::parse(text);
    EXPECT_EQ(data["channel"], 2);
    EXPECT_EQ(data["v3"], (json{{"x", 1.0}, {"y", 2.0}, {"z", 3.0}}));
    EXPECT_EQ(data["nan"], "NaN");
}

// One row of the table. The warning count is checked along with the values because some refusals
// leave the same value that a wrong conversion would give.
struct ReadCase {
    const char* name;
    const char* data;     // the JSON read into a fresh Everything
    int expectedWarnings; // warnings the read logs
    std::function<void(const Everything&)> check;
};

const ReadCase kReadCases[] = {
    {"MissingFieldsKeepDefaultsAndUnknownOnesAreIgnored",
     R"({"i32": 7, "notAField": [1, 2], "nested": {"x": 3, "extra": true}})", 0,
     [](const Everything& e) {
         // The unknown names, one at the top level and one inside the nested record, must be
         // skipped without a warning, as the row expects none. An optional that the data lacks
         // keeps "set" and is not treated as null.
         EXPECT_EQ(e.i32, 7);
         EXPECT_EQ(e.text, "");
         EXPECT_EQ(e.nested.x, 3);
         EXPECT_EQ(e.none, std::optional<std::string>("set"));
     }},
    {"WrongKindKeepsTheDefault", R"({"i32": "seven", "text": 5, "flag": "yes", "ints": {"a": 1}})",
     4,
     [](const Everything& e) {
         // Four fields of the wrong kind give four warnings, so one refusal does not stop the
         // fields after it from being read.
         EXPECT_EQ(e.i32, 0);
         EXPECT_EQ(e.text, "");
         EXPECT_FALSE(e.flag);
         EXPECT_TRUE(e.ints.empty());
     }},
    {"OutOfRangeIntegersKeepTheDefault", R"({"u8": 256, "i8": -129, "u32": -1, "i64": 1.5})", 4,
     [](const Everything& e) {
         // 256 is one above the uint8 range, -129 one below the int8 range, -1 does not fit an
         // unsigned type and 1.5 has a fraction. Wrapping 256 to eight bits would also give 0, so
         // for that field only the count of four warnings shows the refusal; -129 would wrap to
         // 127 and 1.5 would be cut to 1.
         EXPECT_EQ(e.u8, 0);
         EXPECT_EQ(e.i8, 0);
         EXPECT_EQ(e.u32, 0u);
         EXPECT_EQ(e.i64, 0);
     }},
    {"HandWrittenFormsAreAccepted", R"({"flag": 1, "i32": 3.0, "v3": [1, 2, 3], "v2": {"y": 4}})",
     0,
     [](const Everything& e) {
         // A number is accepted for a bool, and 3.0 for an integer because it has no fraction,
         // while 1.5 in the row before is refused. A vector may be a plain array or an object that
         // names only some of its components.
         EXPECT_TRUE(e.flag);
         EXPECT_EQ(e.i32, 3);
         EXPECT_EQ(e.v3, Vector3(1, 2, 3));
         EXPECT_EQ(e.v2, Vector2(0, 4)); // x keeps its value
     }},
    {"ABadListElementKeepsItsDefaultAndTheOthersAreRead",
     R"({"points": [{"x": 1}, 7, {"x": 3, "label": "c"}]})", 1,
     [](const Everything& e) {
         // The bad element still takes its place, so the list has three entries and later indexes
         // do not shift. ASSERT_EQ returns from this lambda on a mismatch, which keeps the
         // indexing below from running past a shorter list.
         ASSERT_EQ(e.points.size(), 3u);
         EXPECT_EQ(e.points[0].x, 1);
         EXPECT_EQ(e.points[1], Point{});
         EXPECT_EQ(e.points[2], (Point{3, "c"}));
     }},
    {"ARecordThatIsNoObjectKeepsItsValues", R"({"nested": [1, 2]})", 1,
     [](const Everything& e) {
         EXPECT_EQ(e.nested, Point{});
     }},
};

class SerialArchiveRead : public testing::TestWithParam<ReadCase> {};

// The capture has to exist before the read, since it can only count lines logged during its
// lifetime.
TEST_P(SerialArchiveRead, Case) {
    const ReadCase& c = GetParam();
    WarningCounter warnings;
    Everything e;
    JsonArchive::ReadText(c.data, e);
    EXPECT_EQ(static_cast<int>(warnings.lines.size()), c.expectedWarnings);
    c.check(e);
}

// The row names become part of the test names, so they must be unique and use only letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Cases, SerialArchiveRead, testing::ValuesIn(kReadCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The empty first element is valid and silent, so the single warning comes from the second one,
// which the path counts as points[1] because indexes start at zero. Searching backwards from
// position 0 and getting 0 means that the line starts with the expected text.
TEST(SerialArchive, WarningsNameTheSourceAndTheFieldPath) {
    WarningCounter warnings;
    Everything e;
    SerialContext context(ReferenceScope::File, "level.scene.json");
    JsonArchive::Read(json::parse(R"({"points": [{}, {"x": "two"}]})"), e, context);
    ASSERT_EQ(warnings.lines.size(), 1u);
    EXPECT_EQ(warnings.lines[0].rfind("level.scene.json: points[1].x: expected an integer", 0), 0u)
        << warnings.lines[0];
}

TEST(SerialArchive, MalformedTextIsAFormatError) {
    Everything e;
    // Text that does not parse throws, in contrast to a well-formed value of the wrong kind, which
    // costs only a warning and keeps the default.
    EXPECT_THROW(JsonArchive::ReadText("{\"i32\": ", e), FormatException);
}

// ---- hooks ----

std::vector<std::string> g_hooks;

// The tag is left out of Serialize on purpose of the check: it labels journal entries but never
// travels. Elements that a read creates therefore have an empty tag and log as ".after(2)" instead
// of "rest0.after(2)".
struct Inner : ISerializationCallbackReceiver {
    // Must be declared because the constructor below would otherwise suppress it, and resizing a
    // vector of Inner needs it.
    Inner() = default;
    explicit Inner(std::string t) : tag(std::move(t)) {}
    std::string tag;
    int value = 0;
    void Serialize(Archive& ar) { ar.Field("value", value); }
    void OnBeforeSerialize() override { g_hooks.push_back(tag + ".before"); }
    void OnAfterDeserialize() override {
        g_hooks.push_back(tag + ".after(" + std::to_string(value) + ")");
    }
};

struct Outer : ISerializationCallbackReceiver {
    Inner first{"first"};
    std::vector<Inner> rest;
    int sum = 0; // not persisted: rebuilt by the hook from the nested records
    void Serialize(Archive& ar) {
        ar.Field("first", first);
        ar.Field("rest", rest);
    }
    // Labels the list elements just before they are written. The journal can show "rest0.before"
    // only if this hook finishes before the hooks of the elements start.
    void OnBeforeSerialize() override {
        g_hooks.push_back("outer.before");
        for (std::size_t i = 0; i < rest.size(); ++i) {
            rest[i].tag = "rest" + std::to_string(i);
        }
    }
    // Relies on the nested values having been read already. If it ran before them, the sum would
    // be 0 and not 1 + 2 + 3 = 6.
    void OnAfterDeserialize() override {
        sum = first.value;
        for (const Inner& i : rest) {
            sum += i.value;
        }
        g_hooks.push_back("outer.after(" + std::to_string(sum) + ")");
    }
};

TEST(SerialArchive, HooksRunOuterFirstWhenWritingAndInnerFirstWhenReading) {
    g_hooks.clear();
    Outer in;
    in.first.value = 1;
    in.rest.resize(2);
    in.rest[0].value = 2;
    in.rest[1].value = 3;
    const json data = JsonArchive::Write(in);
    EXPECT_EQ(g_hooks, (std::vector<std::string>{"outer.before", "first.before", "rest0.before",
                                                 "rest1.before"}));
    // Writing and reading share one journal, so it is emptied in between to check each direction
    // by itself.
    g_hooks.clear();
    Outer out;
    out.first.tag = "first";
    JsonArchive::Read(data, out);
    EXPECT_EQ(out.sum, 6);
    EXPECT_EQ(g_hooks, (std::vector<std::string>{"first.after(1)", ".after(2)", ".after(3)",
                                                 "outer.after(6)"}));
}

struct ThrowingHook : ISerializationCallbackReceiver {
    int a = 0;
    int b = 0;
    void Serialize(Archive& ar) {
        ar.Field("a", a);
        ar.Field("b", b);
    }
    void OnBeforeSerialize() override { throw InvalidOperationException("before failed"); }
    void OnAfterDeserialize() override { throw InvalidOperationException("after failed"); }
};

// Each direction must catch the exception from its hook and log one error. The write comes first,
// so its message is at index 0 and the read's at index 1.
TEST(SerialArchive, AThrowingHookIsLoggedAndTheFieldsStillTravel) {
    enginetest::LogCapture errors({LogType::Error, LogType::Exception});
    ThrowingHook in;
    in.a = 1;
    in.b = 2;
    const json data = JsonArchive::Write(in);
    ThrowingHook out;
    JsonArchive::Read(data, out);
    EXPECT_EQ(out.a, 1);
    EXPECT_EQ(out.b, 2);
    ASSERT_EQ(errors.lines.size(), 2u);
    EXPECT_NE(errors.lines[0].find("before failed"), std::string::npos);
    EXPECT_NE(errors.lines[1].find("after failed"), std::string::npos);
}

// ---- references ----

struct Holder {
    ObjectPtr<GameObject> object;
    ObjectPtr<Transform> transform;
    // Typed as the base Object, so it can hold any asset type; the tests put a Note in it.
    ObjectPtr<Object> asset;
    std::vector<ObjectPtr<GameObject>> many;
    void Serialize(Archive& ar) {
        ar.Field("object", object);
        ar.Field("transform", transform);
        ar.Field("asset", asset);
        ar.Field("many", many);
    }
};

class Note final : public Object {
public:
    explicit Note(std::string name) : Object(std::move(name)) {}
};

TEST(SerialArchive, ReferencesByScope) {
    Player player;
    WarningCounter warnings;
    auto a = GameObject::Create("A");
    auto b = GameObject::Create("B");
    auto note = Object::CreateAsset<Note>("note");

    Holder in;
    in.object = a;
    in.transform = ObjectPtr<Transform>(&b->GetTransform());
    in.asset = note;
    in.many = {a, nullptr, b};

    // To a file: tree members by local id, assets by the namer's path, anything else is empty.
    SerialContext file(ReferenceScope::File, "out");
    // A local id belongs to exactly one object. Registering the Transform of B does not register B
    // itself, which is why the same b is lost from the list below while its Transform is written
    // as id 2.
    file.AddLocal(*a, 1);
    file.AddLocal(b->GetTransform(), 2);
    file.SetAssetNamer([&](const Object& o) { return &o == note.Get() ? "Notes/note" : ""; });
    const json written = JsonArchive::Write(in, file);
    EXPECT_EQ(written["object"], (json{{"ref", 1}}));
    EXPECT_EQ(written["transform"], (json{{"ref", 2}}));
    EXPECT_EQ(written["asset"], (json{{"asset", "Notes/note"}}));
    EXPECT_EQ(written["many"], (json{{{"ref", 1}}, nullptr, nullptr})); // b itself is not in it
    // The list holds two nulls but gives one warning: the entry that was empty from the start is
    // written silently, and only the dropped b is reported. Both keep their places in the list.
    EXPECT_EQ(warnings.lines.size(), 1u);

    // From a file: local ids bind to new objects, paths go through the resolver.
    auto c = GameObject::Create("C");
    // A fresh context binds the same ids to other objects. Ids 1 and 2 came from two different
    // objects, A and B, and now both lead to C, so the data carries no identity beyond the
    // numbers.
    SerialContext read(ReferenceScope::File, "in");
    read.BindLocal(1, *c);
    read.BindLocal(2, c->GetTransform());
    read.SetAssetResolver([&](std::string_view path) -> Object* {
        return path == "Notes/note" ? note.Get() : nullptr;
    });
    Holder out;
    JsonArchive::Read(written, out, read);
    EXPECT_EQ(out.object, c);
    EXPECT_EQ(out.transform.Get(), &c->GetTransform());
    EXPECT_EQ(out.asset, note);
    ASSERT_EQ(out.many.size(), 3u);
    EXPECT_EQ(out.many[0], c);

    // In-process: everything outside the tree keeps its identity.
    SerialContext process(ReferenceScope::Process, "copy");
    // The list entry for b, empty in the file version, comes back as b here although no ids or
    // asset names were set up.
    const json copied = JsonArchive::Write(in, process);
    Holder same;
    JsonArchive::Read(copied, same, process);
    EXPECT_EQ(same.object, a);
    EXPECT_EQ(same.asset, note);
    EXPECT_EQ(same.many[2], b);
}

TEST(SerialArchive, BadReferencesLeaveTheFieldEmpty) {
    Player player;
    auto a = GameObject::Create("A");
    SerialContext process(ReferenceScope::Process);
    Holder source;
    source.object = a;
    // Written for use within the process, so it holds an engine id. The first case feeds it to a
    // File context, which must not accept it.
    const json byId = JsonArchive::Write(source, process);

    struct Case {
        json data;
        bool empty;
    };
    const Case cases[] = {
        {byId, true},                                     // engine ids are refused from files
        {json{{"object", {{"ref", 99}}}}, true},          // no such local id
        {json{{"object", {{"asset", "missing"}}}}, true}, // no such asset
        {json{{"transform", {{"ref", 1}}}}, true}, // local 1 is a GameObject, not a Transform
    };
    for (const Case& c : cases) {
        WarningCounter warnings;
        SerialContext file(ReferenceScope::File);
        file.BindLocal(1, *a);
        Holder out;
        // Filled beforehand so that an untouched field would be noticed: a refused reference has
        // to clear it, unlike a wrong number, which leaves the old value.
        out.object = a; // a bad reference never keeps pointing somewhere
        JsonArchive::Read(c.data, out, file);
        // The last case has no "object" key, so that field rightly keeps pointing at a and is not
        // checked.
        if (c.data.contains("object")) {
            EXPECT_EQ(out.object, nullptr) << c.data.dump();
        }
        EXPECT_EQ(out.transform, nullptr) << c.data.dump();
        EXPECT_EQ(warnings.lines.size(), 1u) << c.data.dump();
    }

    // Destroyed objects are written as empty references.
    Object::DestroyImmediate(a);
    // The field in source was never reset; it is the destruction of its target that makes it write
    // as null.
    EXPECT_TRUE(JsonArchive::Write(source, process)["object"].is_null());
}

// ---- registry ----

class Plain : public Behaviour {};
// A second type, so that a clash of names can be tested apart from a clash of types.
class Other : public Behaviour {};

TEST(SerialTypeRegistry, NamesAndTypesAreUniqueUntilUnregistered) {
    TypeRegistry::RegisterComponent<Plain>("Tests.Plain");
    // The first refusal is a new type under a taken name, the next a registered type under a new
    // name. Neither may leave an entry, which the lookup of "Tests.Plain2" confirms.
    EXPECT_THROW(TypeRegistry::RegisterComponent<Other>("Tests.Plain"), InvalidOperationException);
    EXPECT_THROW(TypeRegistry::RegisterComponent<Plain>("Tests.Plain2"), InvalidOperationException);
    const TypeRegistry::TypeInfo* info = TypeRegistry::Find("Tests.Plain");
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info, TypeRegistry::Find(typeid(Plain)));
    EXPECT_EQ(TypeRegistry::Find("Tests.Plain2"), nullptr);

    Player player;
    auto go = GameObject::Create("G");
    Component& added = info->addComponent(*go);
    // The component is known here only as a Component reference, so the lookup has to go by its
    // actual type.
    EXPECT_EQ(TypeRegistry::FindFor(added), info);
    EXPECT_EQ(go->GetComponent<Plain>().Get(), &added);

    EXPECT_TRUE(TypeRegistry::Unregister("Tests.Plain"));
    EXPECT_FALSE(TypeRegistry::Unregister("Tests.Plain"));
    EXPECT_EQ(TypeRegistry::Find(typeid(Plain)), nullptr);
    // The type and the name that were refused earlier are accepted once the old entry is gone. The
    // entry is removed again so that it does not clash with later registrations in the same
    // process.
    TypeRegistry::RegisterComponent<Plain>("Tests.Plain2");
    EXPECT_TRUE(TypeRegistry::Unregister("Tests.Plain2"));
}

} // namespace
