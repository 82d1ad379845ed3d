/*
 * Writes small JSON stores to disk and loads them as scenes, templates and data assets, checking
 * what is returned and what is logged. Link and Chain give a file a field that names another file,
 * so one load sets off the next, and cycles, shared files and deep chains can be built from a few
 * lines of text. An error count of one beside several matched fragments shows that a nested
 * failure ends in a single message. Loads that succeed are cached by path, so the loops that reuse
 * a path call UnloadAll before writing it again.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/assets/Resources.h"
#include "platform/assets/TypeRegistry.h"
#include "platform/core/Component.h"
#include "platform/core/Scene.h"
#include "platform/physics/PhysicMaterial.h"
#include "platform/render/Material.h"
#include "tests/platform/assets/StoreFixture.h"

using namespace platform;

namespace {

// A component that points at another template, and a data asset that points at another asset:
// the two ways one file's load starts another's.
class Link : public Component {
public:
    static void RegisterFields(TypeBuilder<Link>& t) { t.Field("next", &Link::next); }
    Ref<SceneObject> next;
};

class Chain : public Object {
public:
    static void RegisterFields(TypeBuilder<Chain>& t) {
        t.Field("next", &Chain::next).Field("value", &Chain::value);
    }
    Ref<Chain> next;
    int value = 0;
};

// Gives the JSON of a template with one root object holding one Link. An empty next writes null
// instead of an asset reference, which ends the chain at this template.
std::string LinkTemplate(const std::string& name, const std::string& next) {
    return R"({ "objects": [ { "name": ")" + name +
           R"(", "components": [ { "type": "Link", "fields": { "next": )" +
           (next.empty() ? std::string("null") : R"({ "asset": ")" + next + R"(" })") + " } } ] } ] }";
}

// The base constructor has already pointed the store at an empty folder. Registering the two types
// here lets the JSON name them before a test body loads anything.
class StoreLoadTest : public sgtest::StoreTest {
protected:
    StoreLoadTest() {
        TypeRegistry::RegisterComponent<Link>("Link");
        TypeRegistry::RegisterAsset<Chain>("Chain");
    }
};

}  // namespace

// A template that reaches itself again used to recurse until the stack ran out.
TEST_F(StoreLoadTest, TemplatesThatReachThemselvesAreRefusedWithTheChainNamed) {
    struct Row {
        const char* name;
        std::vector<std::pair<std::string, std::string>> links;  // template → the one it refers to
        std::string expectedChain;
    };
    const std::vector<Row> rows = {
        {"itself", {{"Loop/Self", "Loop/Self"}}, "Loop/Self → Loop/Self"},
        {"a pair", {{"Loop/A", "Loop/B"}, {"Loop/B", "Loop/A"}}, "Loop/A → Loop/B → Loop/A"},
        {"a ring of three",
         {{"Loop/P", "Loop/Q"}, {"Loop/Q", "Loop/R"}, {"Loop/R", "Loop/P"}},
         "Loop/P → Loop/Q → Loop/R → Loop/P"},
    };
    // The rows share one store without unloading, so each uses paths of its own.
    for (const Row& row : rows) {
        log.Clear();
        // All files of a ring must be on disk before the first load, or it would stop at a missing
        // file and never come round to its start.
        for (auto& [path, next] : row.links)
            Write(path + ".json", LinkTemplate("T", next));
        // The load starts at the first link, so that name opens and closes the expected chain:
        // Loop/A asks for Loop/B, which asks for Loop/A while that is still loading.
        EXPECT_FALSE(Resources::LoadTemplate(row.links.front().first)) << row.name;
        EXPECT_TRUE(log.HasError(row.expectedChain)) << row.name << "\n" << log.Dump();
        EXPECT_EQ(log.CountErrors(), 1) << row.name << "\n" << log.Dump();
    }
}

TEST_F(StoreLoadTest, SceneUsingACyclicTemplateFailsOnceAndLeavesNothing) {
    Write("Loop/A.json", LinkTemplate("A", "Loop/B"));
    Write("Loop/B.json", LinkTemplate("B", "Loop/A"));
    Write("Scenes/Uses.json", R"({ "objects": [ { "name": "User", "components": [
        { "type": "Link", "fields": { "next": { "asset": "Loop/A" } } } ] } ] })");
    // The cycle closes below the scene: User's Link asks for Loop/A, that for Loop/B, and that for
    // Loop/A again. With one error counted, the scene field and the chain must stand in the same
    // message.
    EXPECT_FALSE(LoadScene("Scenes/Uses", scene()));
    EXPECT_TRUE(log.HasError("Uses.json: User (Link): field 'next'")) << log.Dump();
    EXPECT_TRUE(log.HasError("Loop/A → Loop/B → Loop/A")) << log.Dump();
    EXPECT_EQ(log.CountErrors(), 1) << log.Dump();
    EXPECT_TRUE(scene().roots().empty());
}

// After a refused cycle the store must not think the files are still being loaded.
TEST_F(StoreLoadTest, RepairedTemplatesLoadAfterACycleWasRefused) {
    Write("Loop/A.json", LinkTemplate("A", "Loop/B"));
    Write("Loop/B.json", LinkTemplate("B", "Loop/A"));
    EXPECT_FALSE(Resources::LoadTemplate("Loop/A"));
    // Only Loop/B changes and nothing is unloaded. Loop/A must now load from the same text that
    // was refused before, so the refusal may leave behind neither a loading mark nor a remembered
    // failure.
    Write("Loop/B.json", LinkTemplate("B", ""));
    log.Clear();
    auto a = Resources::LoadTemplate("Loop/A");
    ASSERT_TRUE(a) << log.Dump();
    auto next = a->GetComponent<Link>()->next;
    ASSERT_TRUE(next);
    EXPECT_EQ(next->name(), "B");
    // Asking for Loop/B directly gives the very object the nested load made, so nested loads go
    // through the cache too.
    EXPECT_EQ(next.get(), Resources::LoadTemplate("Loop/B").get());
}

// Two templates may share a third: that is not a cycle.
TEST_F(StoreLoadTest, TemplatesSharingATemplateAreNotACycle) {
    Write("Share/Leaf.json", LinkTemplate("Leaf", ""));
    Write("Share/Left.json", LinkTemplate("Left", "Share/Leaf"));
    Write("Share/Top.json", R"({ "objects": [ { "name": "Top", "components": [
        { "type": "Link", "fields": { "next": { "asset": "Share/Left" } } },
        { "type": "Link", "fields": { "next": { "asset": "Share/Leaf" } } } ] } ] })");
    auto top = Resources::LoadTemplate("Share/Top");
    ASSERT_TRUE(top) << log.Dump();
    auto links = top->GetComponents<Link>();
    ASSERT_EQ(links.size(), 2u);
    // Share/Leaf is reached twice, through Share/Left and directly from Top. It is not in the
    // middle of loading the second time, so both routes must end at the same cached object.
    EXPECT_EQ(links[0]->next->GetComponent<Link>()->next.get(), links[1]->next.get());
}

TEST_F(StoreLoadTest, DataAssetsThatReachThemselvesAreRefusedWithTheChainNamed) {
    Write("Data/One.json", R"({ "type": "Chain", "fields": { "next": { "asset": "Data/Two" } } })");
    Write("Data/Two.json", R"({ "type": "Chain", "fields": { "next": { "asset": "Data/One" } } })");
    EXPECT_FALSE(Resources::Load<Chain>("Data/One"));
    EXPECT_TRUE(log.HasError("Data/One → Data/Two → Data/One")) << log.Dump();
    EXPECT_EQ(log.CountErrors(), 1) << log.Dump();
}

// A long chain of distinct files is not a cycle, but each link costs stack: it has a limit too.
TEST_F(StoreLoadTest, ChainsOfNestedLoadsAreLimited) {
    // Writes count files starting at Deep/C0, each naming the next, and loads the first. The last
    // has value 99 and no next. UnloadAll comes first because a Deep/C0 cached by an earlier call
    // would be returned without following the new, longer chain.
    auto chain = [&](int count) {
        Resources::UnloadAll();
        for (int i = 0; i < count; ++i)
            Write("Deep/C" + std::to_string(i) + ".json",
                  i + 1 < count ? R"({ "type": "Chain", "fields": { "value": )" + std::to_string(i) +
                                      R"(, "next": { "asset": "Deep/C)" + std::to_string(i + 1) + R"(" } } })"
                                : R"({ "type": "Chain", "fields": { "value": 99 } })");
        return Resources::Load<Chain>("Deep/C0");
    };
    auto ok = chain(16);
    ASSERT_TRUE(ok) << log.Dump();
    // Counting starts at 1 for Deep/C0 itself; 15 steps along next then reach Deep/C15, giving 16.
    int length = 1;
    for (Ref<Chain> c = ok; c->next; c = c->next)
        ++length;
    EXPECT_EQ(length, 16);

    log.Clear();
    // One file past the limit: Deep/C15 is rewritten to name Deep/C16, the seventeenth file.
    EXPECT_FALSE(chain(17));
    EXPECT_TRUE(log.HasError("more than 16 files deep")) << log.Dump();
    EXPECT_EQ(log.CountErrors(), 1) << log.Dump();
    log.Clear();
    // Far past the limit the outcome must match the case of 17: one error from the limit, not one
    // from each nested load.
    EXPECT_FALSE(chain(5000));
    EXPECT_TRUE(log.HasError("more than 16 files deep")) << log.Dump();
    EXPECT_EQ(log.CountErrors(), 1) << log.Dump();
}

// Both limits at their ends at once: 16 templates, each 256 objects deep, the deepest object of
// each naming the next. This is the most stack a load may take (it runs under ASan too).
TEST_F(StoreLoadTest, DeepestNestingTheLimitsAllowLoads) {
    constexpr int kFiles = 16, kDepth = 256;
    for (int f = 0; f < kFiles; ++f) {
        std::string text = R"({ "objects": [ )";
        // Opens 256 objects inside one another. Objects 0 to 254 each open a children array;
        // object 255 gets a Link to the next file instead, except in Stack/T15, which ends the
        // chain.
        for (int d = 0; d < kDepth; ++d) {
            text += R"({ "name": "L)" + std::to_string(d) + R"(")";
            if (d + 1 < kDepth) {
                text += R"(, "children": [ )";
            } else if (f + 1 < kFiles) {
                text += R"(, "components": [ { "type": "Link", "fields": { "next": { "asset": "Stack/T)" +
                        std::to_string(f + 1) + R"(" } } } ] )";
            }
        }
        // Closes from the inside out: the deepest object has no children array and needs only its
        // brace, while the 255 around it must close their array first.
        for (int d = 0; d < kDepth; ++d)
            text += d == 0 ? " }" : " ] }";
        Write("Stack/T" + std::to_string(f) + ".json", text + " ] }");
    }
    auto top = Resources::LoadTemplate("Stack/T0");
    ASSERT_TRUE(top) << log.Dump();
    int files = 0;
    // Goes down 255 first children from each root to the deepest object, then follows its Link to
    // the next file. Stack/T15 has no Link there, so root becomes null after 16 files.
    for (const SceneObject* root = top.get(); root; ++files) {
        const SceneObject* o = root;
        for (int d = 1; d < kDepth; ++d)
            o = o->children().front().get();
        auto link = o->GetComponent<Link>();
        root = link ? link->next.get() : nullptr;
    }
    EXPECT_EQ(files, kFiles);
}

// A "type" that is a number used to throw out of the JSON library and abort the process.
TEST_F(StoreLoadTest, DataAssetWhoseTypeIsNotAStringIsRefused) {
    // Covers the JSON kinds other than a string. The array and the object hold a valid type name
    // inside, which must not be picked out.
    for (const char* type : {"5", "null", "true", R"(["Material"])", R"({ "name": "Material" })"}) {
        log.Clear();
        Resources::UnloadAll();
        Write("Data/Odd.json", std::string(R"({ "type": )") + type + R"(, "fields": {} })");
        EXPECT_FALSE(Resources::Load<PhysicMaterial>("Data/Odd")) << type;
        // The same file is asked for as two classes, so the refusal must not depend on which one
        // is wanted.
        EXPECT_FALSE(Resources::Load<Material>("Data/Odd")) << type;
        EXPECT_TRUE(log.HasError("Odd.json")) << type << "\n" << log.Dump();
        EXPECT_TRUE(log.HasError("\"type\"")) << type << "\n" << log.Dump();
        EXPECT_EQ(log.CountErrors(), 2) << type << "\n" << log.Dump();  // one per load
    }
}

TEST_F(StoreLoadTest, SceneReferringToAnAssetWhoseTypeIsNotAStringFailsCleanly) {
    Write("Data/Odd.json", R"({ "type": 5 })");
    Write("Scenes/S.json", R"({ "objects": [ { "name": "S", "components": [
        { "type": "BoxCollider", "fields": { "_sharedMaterial": { "asset": "Data/Odd" } } } ] } ] })");
    // The bad asset is met while a scene field is being filled, so the one error must name both
    // the place in the scene and the cause in the asset.
    EXPECT_FALSE(LoadScene("Scenes/S", scene()));
    EXPECT_TRUE(log.HasError("S.json: S (BoxCollider): field '_sharedMaterial'")) << log.Dump();
    EXPECT_TRUE(log.HasError("\"type\"")) << log.Dump();
    EXPECT_EQ(log.CountErrors(), 1) << log.Dump();
    EXPECT_TRUE(scene().roots().empty());
}

// A folder where a file should be used to be read as empty text and reported as malformed JSON.
TEST_F(StoreLoadTest, FolderInPlaceOfAFileIsReportedAsAFolder) {
    // The folder names end in .json because the store adds that to a path: Scenes/Dir is looked up
    // as Scenes/Dir.json.
    MakeFolder("Scenes/Dir.json");
    MakeFolder("Things/Dir.json");
    MakeFolder("Data/Dir.json");
    EXPECT_FALSE(LoadScene("Scenes/Dir", scene()));
    EXPECT_FALSE(Resources::LoadTemplate("Things/Dir"));
    EXPECT_FALSE(Resources::Load<PhysicMaterial>("Data/Dir"));
    EXPECT_EQ(log.CountErrors(), 3) << log.Dump();
    for (const char* path : {"'Scenes/Dir'", "'Things/Dir'", "'Data/Dir'"})
        EXPECT_TRUE(log.HasError(std::string(path) + " is a folder, not a file")) << path << "\n"
                                                                                  << log.Dump();
    // Reading must fail before the JSON parser is given any text.
    EXPECT_FALSE(log.HasError("malformed")) << log.Dump();
}

// "Scenes/Empty.json" used to be looked up as Empty.json.json.
TEST_F(StoreLoadTest, OneTrailingJsonExtensionIsTheSameStorePath) {
    Write("Scenes/Two.json", R"({ "objects": [ { "name": "A" }, { "name": "B" } ] })");
    ASSERT_TRUE(LoadScene("Scenes/Two.json", scene())) << log.Dump();
    EXPECT_EQ(scene().roots().size(), 2u);

    Write("Things/Box.json", LinkTemplate("Box", ""));
    auto withExtension = Resources::LoadTemplate("Things/Box.json");
    ASSERT_TRUE(withExtension) << log.Dump();
    // Loading with the extension first and without it second must give one object, so both
    // spellings share a cache entry.
    EXPECT_EQ(withExtension.get(), Resources::LoadTemplate("Things/Box").get());

    Write("Data/C.json", R"({ "type": "Chain", "fields": { "value": 4 } })");
    auto asset = Resources::Load<Chain>("Data/C.json");
    ASSERT_TRUE(asset) << log.Dump();
    EXPECT_EQ(asset->value, 4);
    EXPECT_EQ(asset.get(), Resources::Load<Chain>("Data/C").get());

    // Only one extension comes off: this names the file "Odd.json.json".
    Write("Scenes/Odd.json.json", R"({ "objects": [ { "name": "Odd" } ] })");
    // The path loses one extension to become Scenes/Odd.json, and the .json added on lookup leads
    // back to the file written above.
    ASSERT_TRUE(LoadScene("Scenes/Odd.json.json", scene())) << log.Dump();
    EXPECT_NE(scene().Find("Odd"), nullptr);
    EXPECT_EQ(log.CountErrors(), 0) << log.Dump();
}

// The reason a material's shader or texture was refused belongs in the material's one error.
TEST_F(StoreLoadTest, MaterialErrorsCarryTheReasonOfTheirShaderOrTexture) {
    // The shader and the files it includes, so that only the texture can be at fault.
    for (const char* shader : {"Unlit", "UnlitBody", "Common", "MainTex"})
        CopyShipped(std::string("Shaders/Engine/") + shader + ".glsl");
    struct Row {
        const char* name;
        std::string material;
        std::vector<std::string> expected;
    };
    // Shader and texture are each tried with a path that leaves the store and with a file that
    // does not exist. The fragments ask for the material file, the path as written and the cause.
    const std::vector<Row> rows = {
        {"shader outside the store",
         R"({ "type": "Material", "shader": "../../../etc/passwd" })",
         {"M.json", "shader '../../../etc/passwd'", "refused path"}},
        {"missing shader",
         R"({ "type": "Material", "shader": "Engine/Nope" })",
         {"M.json", "shader 'Engine/Nope'", "not found"}},
        {"texture outside the store",
         R"({ "type": "Material", "shader": "Engine/Unlit", "properties": { "_MainTex": { "texture": "/etc/passwd" } } })",
         {"M.json", "property '_MainTex': texture '/etc/passwd'",
          "refused path '/etc/passwd': absolute paths"}},
        {"missing texture",
         R"({ "type": "Material", "shader": "Engine/Unlit", "properties": { "_MainTex": { "texture": "Textures/None" } } })",
         {"M.json", "texture 'Textures/None'", "not found"}},
    };
    for (const Row& row : rows) {
        log.Clear();
        // Each row writes the same path, so whatever was kept from the row before must go first.
        Resources::UnloadAll();
        Write("Materials/M.json", row.material);
        EXPECT_FALSE(Resources::Load<Material>("Materials/M")) << row.name;
        for (const std::string& fragment : row.expected)
            EXPECT_TRUE(log.HasError(fragment)) << row.name << ": " << fragment << "\n" << log.Dump();
        EXPECT_EQ(log.CountErrors(), 1) << row.name << "\n" << log.Dump();
    }
}
