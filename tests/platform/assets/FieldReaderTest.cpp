// Value types with a reader of their own: the field is read by the registered codec, its errors
// name the element it stopped at, a marked type without a codec is refused, and clones keep it.

#include <gtest/gtest.h>

#include <string>
#include <type_traits>
#include <vector>

#include "platform/assets/FieldReader.h"
#include "platform/assets/Resources.h"
#include "platform/assets/TypeRegistry.h"
#include "platform/core/Component.h"
#include "platform/core/Scene.h"
#include "tests/platform/assets/StoreFixture.h"

namespace {
// Written as a row [low, high], with low <= high.
struct Span {
    float low = 0;
    float high = 0;
};
// Marked for a codec that no one registers.
struct Unread {
    int value = 0;
};
}  // namespace

namespace platform {
template <>
struct UsesValueCodec<std::vector<Span>> : std::true_type {};
template <>
struct UsesValueCodec<Unread> : std::true_type {};
}  // namespace platform

using namespace platform;

namespace {

bool ReadSpans(void* value, const Json& v, LoadContext& ctx) {
    if (!v.is_array())
        return ctx.Fail("expected a list of spans, got " + FieldReader::KindOf(v));
    auto& spans = *static_cast<std::vector<Span>*>(value);
    spans.clear();
    std::string base = ctx.field;
    for (std::size_t i = 0; i < v.size(); ++i) {
        ctx.field = base + "[" + std::to_string(i) + "]";
        float row[2];
        if (!FieldReader::ReadNumbers(row, 2, v[i], ctx, "a span [low, high]"))
            return false;
        if (row[0] > row[1])
            return ctx.Fail("low " + v[i][0].dump() + " is above high " + v[i][1].dump());
        spans.push_back({row[0], row[1]});
    }
    ctx.field = base;
    return true;
}

class Ranges : public Component {
public:
    static void RegisterFields(TypeBuilder<Ranges>& t) {
        t.Field("spans", &Ranges::spans).Field("unread", &Ranges::unread).Field("count", &Ranges::count);
    }
    std::vector<Span> spans;
    Unread unread;
    int count = 0;
};

class CodecTest : public sgtest::StoreTest {
protected:
    CodecTest() {
        FieldReader::AddCodec(typeid(std::vector<Span>), &ReadSpans);
        TypeRegistry::RegisterComponent<Ranges>("Ranges");
    }
    bool LoadRanges(const std::string& fields) {
        Write("Scenes/R.json",
              R"({ "objects": [ { "name": "A", "components": [ { "type": "Ranges", "fields": )" + fields +
                  " } ] } ] }");
        return LoadScene("Scenes/R", scene());
    }
    Ref<Ranges> Loaded() {
        SceneObject* a = scene().Find("A");
        return a ? a->GetComponent<Ranges>() : Ref<Ranges>();
    }
};

std::vector<std::pair<float, float>> Pairs(const std::vector<Span>& spans) {
    std::vector<std::pair<float, float>> out;
    for (const Span& s : spans)
        out.emplace_back(s.low, s.high);
    return out;
}

}  // namespace

TEST_F(CodecTest, AFieldOfAMarkedTypeIsReadByItsCodecBesideOrdinaryFields) {
    ASSERT_TRUE(LoadRanges(R"({ "spans": [[0, 1], [2.5, 5]], "count": 3 })")) << log.Dump();
    Ref<Ranges> r = Loaded();
    ASSERT_TRUE(r);
    using P = std::vector<std::pair<float, float>>;
    EXPECT_EQ(Pairs(r->spans), (P{{0.0f, 1.0f}, {2.5f, 5.0f}}));
    EXPECT_EQ(r->count, 3);
}

TEST_F(CodecTest, CodecErrorsAndMissingCodecsRefuseTheFileWithOneLine) {
    struct Row {
        const char* name;
        const char* fields;
        const char* expected;
    };
    const Row rows[] = {
        {"codec's own rule", R"({ "spans": [[0, 1], [3, 1]] })",
         "A (Ranges): field 'spans[1]': low 3 is above high 1"},
        {"codec's shape", R"({ "spans": 4 })", "field 'spans': expected a list of spans, got a number"},
        {"shared row reader", R"({ "spans": [[0, 1, 2]] })",
         "field 'spans[0]': expected a span [low, high], got a list of 3"},
        {"no codec registered", R"({ "unread": 7 })",
         "field 'unread': no reader is registered for the field's type"},
    };
    for (const Row& row : rows) {
        log.Clear();
        scene().Clear();
        EXPECT_FALSE(LoadRanges(row.fields)) << row.name;
        EXPECT_EQ(log.CountErrors(), 1) << row.name << "\n" << log.Dump();
        EXPECT_TRUE(log.HasError("R.json")) << row.name << "\n" << log.Dump();
        EXPECT_TRUE(log.HasError(row.expected)) << row.name << "\n" << log.Dump();
        EXPECT_TRUE(scene().roots().empty()) << row.name;
    }
}

// A list marked for a codec is one value to the registry: a clone copies it whole rather than
// element by element as groups (Span has no registered fields, so that would lose the values).
TEST_F(CodecTest, ClonesCarryTheValuesOfMarkedTypes) {
    ASSERT_TRUE(LoadRanges(R"({ "spans": [[1, 2], [-4, 8]] })")) << log.Dump();
    Ref<Ranges> original = Loaded();
    ASSERT_TRUE(original);
    Ref<Ranges> clone = Instantiate(*original);
    ASSERT_TRUE(clone) << log.Dump();
    using P = std::vector<std::pair<float, float>>;
    EXPECT_EQ(Pairs(clone->spans), (P{{1.0f, 2.0f}, {-4.0f, 8.0f}}));
}
