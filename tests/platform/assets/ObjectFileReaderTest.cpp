/*
 * Checks how strictly object files are read: enum values, number ranges, layer, nesting depth, the
 * path named in an error, the moment a reference reaches its setter, and rules across the fields
 * of a data asset. The tests write small JSON files, load them, and compare either the resulting
 * values or a fragment of the logged error. Several of them load more than once, and then the log
 * and the scene have to be emptied in between, because error counts and lookups by name would
 * otherwise mix the results of different loads.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/assets/Resources.h"
#include "platform/assets/TypeRegistry.h"
#include "platform/core/Component.h"
#include "platform/core/Scene.h"
#include "platform/physics/PhysicMaterial.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/MeshFilter.h"
#include "tests/platform/assets/StoreFixture.h"

using namespace platform;

namespace {

// Whole-number fields of several widths.
class Counter : public Component {
public:
    // The permitted range follows from the C++ type of each member: 256 is an ordinary value for
    // count but is refused for small.
    static void RegisterFields(TypeBuilder<Counter>& t) {
        t.Field("count", &Counter::count).Field("small", &Counter::small).Field("ratio", &Counter::ratio);
    }
    int count = 0;
    std::uint8_t small = 0;
    float ratio = 0;
};

// A property whose value is a reference into the same file: the setter may only run once the
// reference is resolved, and with the resolved object.
class Aim : public Component {
public:
    // Registers the getter and setter overloads instead of the member, so a load has to go through
    // the setter.
    static void RegisterFields(TypeBuilder<Aim>& t) { t.Property("target", &Aim::target, &Aim::target); }
    Ref<SceneObject> target() const { return _target; }
    void target(Ref<SceneObject> t) {
        _target = t;
        // An empty reference is recorded as "(none)", so a call made before the reference was
        // resolved would stay visible in the list.
        setterSaw.push_back(t ? t->name() : std::string("(none)"));
    }
    std::vector<std::string> setterSaw;

private:
    Ref<SceneObject> _target;
};

// A data asset with a rule across fields (spent within limit), counting how often it is checked.
class Budget : public Object {
public:
    // Check is registered beside the fields and sees the object as a whole, so it can compare
    // limit with spent whatever their order in the file.
    static void RegisterFields(TypeBuilder<Budget>& t) {
        t.Field("limit", &Budget::limit).Field("spent", &Budget::spent).Field("note", &Budget::note);
        t.Validate(&Budget::Check);
    }
    // On failure it returns false and puts the name of the field to blame in `field` and the
    // reason in `why`; both end up in the logged error. The limit is tested before spent, so a bad
    // limit is the one reported when both are wrong.
    bool Check(std::string& field, std::string& why) {
        // Counted before any return, so refused checks are included.
        ++checks;
        // A value picked for the tests: `why` stays untouched, and the loader has to supply its
        // own wording, "the Budget breaks its rules".
        if (limit == 13) {
            field = "limit";
            return false;  // no reason given
        }
        // A file that sets no fields leaves limit at 0 and fails here.
        if (limit <= 0) {
            field = "limit";
            why = "a budget needs a limit above 0";
            return false;
        }
        // Spending exactly the limit is accepted: 10 of 10 passes, 11 of 10 does not.
        if (spent > limit) {
            field = "spent";
            why = "spent " + std::to_string(spent) + " is over the limit of " + std::to_string(limit);
            return false;
        }
        return true;
    }
    // The default breaks the rule on purpose of no file having set it, so a valid budget has to
    // give a limit.
    int limit = 0;
    int spent = 0;
    std::string note;
    int checks = 0;
};

class ReaderTest : public sgtest::StoreTest {
protected:
    // Files refer to these types by name, so they are registered before any test body loads one.
    ReaderTest() {
        TypeRegistry::RegisterComponent<Counter>("Counter");
        TypeRegistry::RegisterComponent<Aim>("Aim");
        TypeRegistry::RegisterAsset<Budget>("Budget");
    }

    // Loads a scene of one object "A" that holds `component` (a JSON component entry).
    bool LoadComponent(const std::string& component) {
        // The entry is pasted in as raw JSON, and each call overwrites the same file. Call Reset
        // before a second load in one test.
        Write("Scenes/One.json",
              R"({ "objects": [ { "name": "A", "components": [ )" + component + " ] } ] }");
        return LoadScene("Scenes/One", scene());
    }
    template <class T>
    Ref<T> Loaded() {
        // Gives an empty reference when there is no "A", so a caller can assert on the result
        // instead of following a null pointer.
        SceneObject* a = scene().Find("A");
        return a ? a->GetComponent<T>() : Ref<T>();
    }
    // Both parts matter: old errors would spoil CountErrors, and an "A" left in the scene could be
    // found by Loaded in place of the new one.
    void Reset() {
        log.Clear();
        scene().Clear();
    }

    struct Refusal {
        const char* name;
        std::string component;
        std::string expectedFragment;
    };
    // Requires the expected message, exactly one error and an empty scene. A second error would
    // mean that the failure was reported twice or that reading went on after it.
    void ExpectRefused(const Refusal& row) {
        Reset();
        EXPECT_FALSE(LoadComponent(row.component)) << row.name;
        EXPECT_TRUE(log.HasError(row.expectedFragment)) << row.name << "\n" << log.Dump();
        EXPECT_EQ(log.CountErrors(), 1) << row.name << "\n" << log.Dump();
        EXPECT_TRUE(scene().roots().empty()) << row.name;
    }
};

}  // namespace

// A value outside the enum's list used to be stored as it was: a primitive of 6 indexed past
// the six built-in meshes, a light type of 7 drew nothing.
TEST_F(ReaderTest, EnumFieldsTakeOnlyRegisteredValues) {
    // 6 is the first number past the last primitive. The rows for 1e20 and 2.5 pin only the field
    // name, not the wording. For the flags, 1 and 128 are single bits outside the registered set,
    // and -1 has every bit set, so it includes those two.
    const std::vector<Refusal> rows = {
        {"primitive 6", R"({ "type": "MeshFilter", "fields": { "primitive": 6 } })", "6 is not a value"},
        {"primitive 7", R"({ "type": "MeshFilter", "fields": { "primitive": 7 } })", "7 is not a value"},
        {"primitive 64", R"({ "type": "MeshFilter", "fields": { "primitive": 64 } })", "64 is not a value"},
        {"primitive -1", R"({ "type": "MeshFilter", "fields": { "primitive": -1 } })", "-1 is not a value"},
        {"primitive 100000", R"({ "type": "MeshFilter", "fields": { "primitive": 100000 } })",
         "100000 is not a value"},
        {"primitive 1e20", R"({ "type": "MeshFilter", "fields": { "primitive": 1e20 } })",
         "field 'primitive'"},
        {"primitive 2.5", R"({ "type": "MeshFilter", "fields": { "primitive": 2.5 } })", "field 'primitive'"},
        {"light type 7", R"({ "type": "Light", "fields": { "_type": 7 } })", "7 is not a value"},
        {"light type -1", R"({ "type": "Light", "fields": { "_type": -1 } })", "-1 is not a value"},
        {"clear flags 9", R"({ "type": "Camera", "fields": { "_clearFlags": 9 } })", "9 is not a value"},
        {"clear flags -1", R"({ "type": "Camera", "fields": { "_clearFlags": -1 } })", "-1 is not a value"},
        // Constraints are bit flags: any combination of registered bits, nothing else.
        {"constraints bit 0", R"({ "type": "Rigidbody", "fields": { "_constraints": 1 } })",
         "1 is not a combination"},
        {"constraints bit 7", R"({ "type": "Rigidbody", "fields": { "_constraints": 128 } })",
         "128 is not a combination"},
        {"constraints -1", R"({ "type": "Rigidbody", "fields": { "_constraints": -1 } })",
         "-1 is not a combination"},
    };
    for (const Refusal& row : rows)
        ExpectRefused(row);
}

TEST_F(ReaderTest, EnumFieldsAcceptRegisteredNumbersNamesAndFlagCombinations) {
    ASSERT_TRUE(LoadComponent(R"({ "type": "MeshFilter", "fields": { "primitive": 5 } })")) << log.Dump();
    // 5 is the last valid primitive, next to the refused 6. The comparison is by address, so the
    // filter must hold the shared built-in mesh.
    EXPECT_EQ(Loaded<MeshFilter>()->sharedMesh().get(), Mesh::Builtin(PrimitiveType::Quad).get());

    Reset();
    ASSERT_TRUE(LoadComponent(R"({ "type": "Light", "fields": { "_type": 2 } })")) << log.Dump();
    EXPECT_EQ(Loaded<Light>()->type(), LightType::Point);

    Reset();
    ASSERT_TRUE(LoadComponent(R"({ "type": "Camera", "fields": { "_clearFlags": "Nothing" } })"))
        << log.Dump();
    EXPECT_EQ(Loaded<Camera>()->clearFlags(), CameraClearFlags::Nothing);

    Reset();  // FreezePositionX | FreezeRotationY = 2 + 32
    ASSERT_TRUE(LoadComponent(R"({ "type": "Rigidbody", "fields": { "_constraints": 34 } })")) << log.Dump();
    EXPECT_EQ(static_cast<int>(Loaded<Rigidbody>()->constraints()), 34);

    Reset();
    // A flag enum takes a registered name as well as a number.
    ASSERT_TRUE(LoadComponent(R"({ "type": "Rigidbody", "fields": { "_constraints": "FreezeRotation" } })"))
        << log.Dump();
    EXPECT_EQ(Loaded<Rigidbody>()->constraints(), RigidbodyConstraints::FreezeRotation);
}

// Combine modes live in data assets; the same check applies there.
TEST_F(ReaderTest, EnumFieldsOfDataAssetsTakeOnlyRegisteredValues) {
    Write("Physics/Odd.json", R"({ "type": "PhysicMaterial", "fields": { "_frictionCombine": 9 } })");
    EXPECT_FALSE(Resources::Load<PhysicMaterial>("Physics/Odd"));
    EXPECT_TRUE(log.HasError("Odd.json")) << log.Dump();
    EXPECT_TRUE(log.HasError("field '_frictionCombine': 9 is not a value")) << log.Dump();
    EXPECT_EQ(log.CountErrors(), 1) << log.Dump();

    // Drops the expected error, so that a dump after the next load shows only that load's
    // messages.
    log.Clear();
    Write("Physics/Max.json", R"({ "type": "PhysicMaterial", "fields": { "_frictionCombine": 3 } })");
    auto max = Resources::Load<PhysicMaterial>("Physics/Max");
    ASSERT_TRUE(max) << log.Dump();
    EXPECT_EQ(max->frictionCombine(), PhysicMaterialCombine::Maximum);
}

// The range is checked on the file's number itself: converting 1e20 to an integer first is
// undefined, and 4294967296 used to wrap to 0.
TEST_F(ReaderTest, WholeNumberFieldsRefuseValuesOutsideTheirRange) {
    // The rows sit just outside the limits: 2147483648 is one above the largest int and
    // -2147483649 one below the smallest. 2^64 does not fit even an unsigned 64-bit integer. Cut
    // down to eight bits, 256 would become 0 and -1 would become 255, both plausible values. 1e300
    // fits a double but is far above the largest float, about 3.4e38.
    const std::vector<Refusal> rows = {
        {"int 1e20", R"({ "type": "Counter", "fields": { "count": 1e20 } })",
         "field 'count': 1e+20 is out of range"},
        {"int -1e20", R"({ "type": "Counter", "fields": { "count": -1e20 } })", "is out of range"},
        {"int 2^32", R"({ "type": "Counter", "fields": { "count": 4294967296 } })",
         "field 'count': 4294967296 is out of range"},
        {"int 2^31", R"({ "type": "Counter", "fields": { "count": 2147483648 } })",
         "2147483648 is out of range"},
        {"int -2^31-1", R"({ "type": "Counter", "fields": { "count": -2147483649 } })",
         "-2147483649 is out of range"},
        {"int 2^64", R"({ "type": "Counter", "fields": { "count": 18446744073709551616 } })",
         "is out of range"},
        {"int 2.5", R"({ "type": "Counter", "fields": { "count": 2.5 } })",
         "expected a whole number, got 2.5"},
        {"uint8 256", R"({ "type": "Counter", "fields": { "small": 256 } })",
         "field 'small': 256 is out of range"},
        {"uint8 -1", R"({ "type": "Counter", "fields": { "small": -1 } })",
         "field 'small': -1 is out of range"},
        {"float 1e300", R"({ "type": "Counter", "fields": { "ratio": 1e300 } })",
         "field 'ratio': 1e+300 is out of range"},
    };
    for (const Refusal& row : rows)
        ExpectRefused(row);
}

TEST_F(ReaderTest, WholeNumberFieldsAcceptTheEndsOfTheirRange) {
    ASSERT_TRUE(LoadComponent(R"({ "type": "Counter", "fields": { "count": -2147483648, "small": 255 } })"))
        << log.Dump();
    // Written as a subtraction because 2147483648 does not fit an int, so the plain literal with a
    // minus sign would have a wider type.
    EXPECT_EQ(Loaded<Counter>()->count, -2147483647 - 1);
    EXPECT_EQ(Loaded<Counter>()->small, 255);
    Reset();
    // A number with a decimal point is accepted when its value is whole; 2.5 in the table above is
    // not.
    ASSERT_TRUE(LoadComponent(R"({ "type": "Counter", "fields": { "count": 2147483647.0, "small": 0 } })"))
        << log.Dump();
    EXPECT_EQ(Loaded<Counter>()->count, 2147483647);
}

TEST_F(ReaderTest, LayerMustBeWithinZeroToThirtyOne) {
    struct Row {
        const char* layer;
        bool accepted;
    };
    // 4294967299 is 2^32 + 3 and would wrap to layer 3, so it catches a reader that narrows the
    // number before checking the range. 4294967296 would wrap to 0 in the same way.
    for (const Row& row :
         {Row{"0", true}, Row{"31", true}, Row{"32", false}, Row{"-1", false}, Row{"4294967296", false},
          Row{"4294967299", false}, Row{"1e20", false}, Row{"3.5", false}}) {
        Reset();
        Write("Scenes/Layer.json",
              std::string(R"({ "objects": [ { "name": "L", "layer": )") + row.layer + " } ] }");
        EXPECT_EQ(LoadScene("Scenes/Layer", scene()), row.accepted) << row.layer << "\n" << log.Dump();
        if (row.accepted) {
            ASSERT_NE(scene().Find("L"), nullptr);
            // std::stoi is reached for accepted rows only; for "4294967296" it would throw, since
            // that does not fit an int.
            EXPECT_EQ(scene().Find("L")->layer(), std::stoi(row.layer));
        } else {
            EXPECT_TRUE(log.HasError("L: field 'layer'")) << row.layer << "\n" << log.Dump();
            EXPECT_EQ(log.CountErrors(), 1) << row.layer;
            EXPECT_TRUE(scene().roots().empty()) << row.layer;
        }
    }
}

namespace {
// `depth` objects, each the only child of the one before: "N0" / "N1" / ...
std::string NestedScene(int depth) {
    // Built with two loops rather than recursion, so a depth of 200000 costs the test no stack.
    // The first loop leaves one object and one children list open per level, and the second closes
    // them. With depth 2, N0 holds N1, and N1 has an empty children list.
    std::string text = R"({ "objects": [ )";
    for (int i = 0; i < depth; ++i)
        text += R"({ "name": "N)" + std::to_string(i) + R"(", "children": [ )";
    for (int i = 0; i < depth; ++i)
        text += " ] }";
    return text + " ] }";
}
}  // namespace

// Deep nesting used to overflow the stack (about 15,000 levels; 5,000 under ASan).
TEST_F(ReaderTest, ObjectsNestedDeeperThanTheLimitAreRefused) {
    // 257 is the first depth past the limit. The two large ones have to be refused with the same
    // single error, without the reader descending all the way.
    for (int depth : {257, 20000, 200000}) {
        Reset();
        Write("Scenes/Deep.json", NestedScene(depth));
        EXPECT_FALSE(LoadScene("Scenes/Deep", scene())) << depth;
        EXPECT_TRUE(log.HasError("Deep.json")) << depth << "\n" << log.Dump();
        EXPECT_TRUE(log.HasError("nested deeper than 256 levels")) << depth << "\n" << log.Dump();
        EXPECT_EQ(log.CountErrors(), 1) << depth;
        EXPECT_TRUE(scene().roots().empty()) << depth;
    }
}

TEST_F(ReaderTest, ObjectsNestedUpToTheLimitLoad) {
    // The limit itself is allowed: 256 levels load, 257 do not.
    Write("Scenes/Deep.json", NestedScene(256));
    ASSERT_TRUE(LoadScene("Scenes/Deep", scene())) << log.Dump();
    const SceneObject* o = scene().Find("N0");
    int levels = 0;
    // Follows the first child down from N0, which counts as level 1, so the last object is N255.
    while (o) {
        ++levels;
        o = o->children().empty() ? nullptr : o->children().front().get();
    }
    EXPECT_EQ(levels, 256);
}

// The object path of an error is put together only when it is needed; it must still name the
// object that failed and not a sibling read before it.
TEST_F(ReaderTest, ErrorsNameTheObjectPathOfTheFailingObject) {
    struct Row {
        const char* name;
        std::string text;
        std::string expected;
    };
    // Each row has a way to get the path wrong. In the first, B and X are finished before C fails,
    // so the path must be back at A/C. In the deferred row the reference can only be judged once
    // the ids of the file are known, after Z has been read, and the error must still name A/B.
    const std::vector<Row> rows = {
        {"after a nested sibling",
         R"({ "objects": [ { "name": "A", "children": [ { "name": "B", "children": [ { "name": "X" } ] },
               { "name": "C", "components": [ { "type": "Counter", "fields": { "count": "many" } } ] } ] } ] })",
         "Bad.json: A/C (Counter): field 'count': expected a number"},
        {"second root",
         R"({ "objects": [ { "name": "A", "children": [ { "name": "B" } ] }, { "name": "R", "layer": 40 } ] })",
         "Bad.json: R: field 'layer'"},
        {"deferred reference",
         R"({ "objects": [ { "name": "A", "children": [ { "name": "B", "components": [
               { "type": "RenderSandbox", "fields": { "_leftArm": { "ref": "nope" } } } ] } ] }, { "name": "Z" } ] })",
         "Bad.json: A/B (RenderSandbox): field '_leftArm': dangling reference 'nope'"},
        {"deep object",
         R"({ "objects": [ { "name": "P", "children": [ { "name": "Q", "children": [ { "name": "R", "children": [
               { "name": "S", "tag": 5 } ] } ] } ] } ] })",
         "Bad.json: P/Q/R/S: field 'tag': expected a string"},
    };
    for (const Row& row : rows) {
        Reset();
        Write("Scenes/Bad.json", row.text);
        EXPECT_FALSE(LoadScene("Scenes/Bad", scene())) << row.name;
        EXPECT_TRUE(log.HasError(row.expected)) << row.name << "\n" << log.Dump();
        EXPECT_EQ(log.CountErrors(), 1) << row.name;
    }
}

TEST_F(ReaderTest, PropertyHoldingALocalReferenceIsSetOnceWithTheResolvedObject) {
    // "later" is defined after the object that refers to it, so the reference cannot be resolved
    // while A is being read.
    Write("Scenes/Aim.json", R"({ "objects": [
        { "name": "A", "components": [ { "type": "Aim", "fields": { "target": { "ref": "later" } } } ] },
        { "id": "later", "name": "Later" } ] })");
    ASSERT_TRUE(LoadScene("Scenes/Aim", scene())) << log.Dump();
    auto aim = Loaded<Aim>();
    ASSERT_TRUE(aim);
    EXPECT_EQ(aim->target().get(), scene().Find("Later"));
    // One entry means one call. A leading "(none)" would show that the setter ran before the
    // reference was resolved.
    EXPECT_EQ(aim->setterSaw, (std::vector<std::string>{"Later"}));
}

// The check sees the whole file: "spent" comes before "limit" here, and it runs once, not per field.
TEST_F(ReaderTest, AnAssetsCheckRunsOnceAfterAllItsFieldsAreRead) {
    Write("Budgets/Ok.json", R"({ "type": "Budget", "fields": { "spent": 7, "note": "q3", "limit": 10 } })");
    // Checked right after "spent", the limit would still be 0 and the load would be refused.
    Ref<Budget> budget = Resources::Load<Budget>("Budgets/Ok");
    ASSERT_TRUE(budget) << log.Dump();
    EXPECT_EQ(budget->checks, 1);
    EXPECT_EQ(budget->spent, 7);
    EXPECT_EQ(log.CountErrors(), 0) << log.Dump();
}

TEST_F(ReaderTest, AnAssetBreakingItsCheckIsRefusedNamingTheFileAndTheCheckedField) {
    struct Row {
        const char* name;
        const char* text;
        const char* expected;
    };
    // "(top)" stands where a scene error has its object path. In the last row the bad limit stops
    // the load before Check can add an error of its own, which the count of one confirms.
    const Row rows[] = {
        {"rule across fields", R"({ "type": "Budget", "fields": { "spent": 11, "limit": 10 } })",
         "Bad.json: (top): field 'spent': spent 11 is over the limit of 10"},
        {"defaults are checked too", R"({ "type": "Budget" })",
         "Bad.json: (top): field 'limit': a budget needs a limit above 0"},
        {"a check that gives no reason", R"({ "type": "Budget", "fields": { "limit": 13 } })",
         "Bad.json: (top): field 'limit': the Budget breaks its rules"},
        {"a field error comes first", R"({ "type": "Budget", "fields": { "spent": 99, "limit": "ten" } })",
         "Bad.json: (top): field 'limit': expected a number, got a string"},
    };
    for (const Row& row : rows) {
        log.Clear();
        // The rows share one path, so nothing kept from an earlier row may answer for the file
        // just written.
        Resources::UnloadAll();
        Write("Budgets/Bad.json", row.text);
        EXPECT_FALSE(Resources::Load<Budget>("Budgets/Bad")) << row.name;
        EXPECT_EQ(log.CountErrors(), 1) << row.name << "\n" << log.Dump();
        EXPECT_TRUE(log.HasError(row.expected)) << row.name << "\n" << log.Dump();
    }
}
