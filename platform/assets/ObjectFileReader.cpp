/*
 * Turns the JSON of object files and data assets into live objects. Parse makes the document;
 * Build then walks each root entry, creating objects, their components and template instances in
 * the scene, while BuildAsset creates a single registered asset. Both carry a LoadContext through
 * the readers, which report the first error there and return false, and both run the deferred
 * reference fixups only after all fields are read. A failed Build discards the roots it made, and
 * a failed BuildAsset returns null.
 */
#include "platform/assets/ObjectFileReader.h"

#include "platform/assets/FieldReader.h"
#include "platform/assets/Resources.h"
#include "platform/core/Lifecycle.h"
#include "platform/core/Scene.h"
#include "platform/core/Transform.h"
#include "platform/ui/RectTransform.h"

namespace platform {
namespace {

// The readers check every value before using it; this is the last line should the JSON
// library throw anyway.
template <class Read>
bool Guarded(LoadContext& ctx, Read&& read) {
    // Fail keeps the first error, so an exception thrown after a reader has already failed does
    // not replace the more precise message.
    try {
        return read();
    } catch (const std::exception& e) {
        return ctx.Fail(std::string("the file cannot be read: ") + e.what());
    }
}

// Rejects a misspelled member such as "postion" instead of silently ignoring it. `obj` must
// already be known to be a JSON object, because key() throws on other kinds. The library keeps
// members sorted by name, so with several unknown ones the alphabetically first is reported.
bool CheckMembers(const Json& obj, std::initializer_list<const char*> allowed, LoadContext& ctx,
                  const char* what) {
    for (auto it = obj.begin(); it != obj.end(); ++it) {
        bool ok = false;
        for (const char* a : allowed)
            ok = ok || it.key() == a;
        if (!ok)
            return ctx.Fail(std::string("unknown member '") + it.key() + "' of " + what);
    }
    return true;
}

// A member that is absent leaves that part of the transform as it was, so a template instance that
// gives only "position" keeps the template's rotation and scale.
bool ReadTransform(const Json& t, Transform& transform, LoadContext& ctx) {
    ctx.field = "transform";
    if (!t.is_object())
        return ctx.Fail("expected an object, got " + FieldReader::KindOf(t));
    if (!CheckMembers(t, {"position", "rotation", "scale"}, ctx, "a transform"))
        return false;
    const ValueType& vector3 = ValueTypeOf<Vector3>();
    Vector3 v;
    // The contains test has to come first: operator[] on a const Json must not be given a missing
    // key. The same holds for the lookups in the other readers.
    if (t.contains("position")) {
        ctx.field = "transform.position";
        if (!FieldReader::ReadValue(vector3, &v, t["position"], ctx))
            return false;
        transform.localPosition(v);
    }
    if (t.contains("rotation")) {
        ctx.field = "transform.rotation";
        if (!FieldReader::ReadValue(vector3, &v, t["rotation"], ctx))
            return false;
        // The file gives rotation as three Euler angles, not as the four numbers of a quaternion.
        transform.localRotation(Quaternion::Euler(v));
    }
    if (t.contains("scale")) {
        ctx.field = "transform.scale";
        if (!FieldReader::ReadValue(vector3, &v, t["scale"], ctx))
            return false;
        transform.localScale(v);
    }
    // Cleared so that a later error about this object is not blamed on the last transform member
    // read.
    ctx.field.clear();
    return true;
}

// A UI element's transform: the layout fields of a RectTransform, plus rotation and scale.
bool ReadRectTransform(const Json& t, RectTransform& rect, LoadContext& ctx) {
    ctx.field = "rectTransform";
    if (!t.is_object())
        return ctx.Fail("expected an object, got " + FieldReader::KindOf(t));
    if (!CheckMembers(
            t, {"anchorMin", "anchorMax", "pivot", "sizeDelta", "anchoredPosition", "rotation", "scale"}, ctx,
            "a rect transform"))
        return false;
    const ValueType& vector2 = ValueTypeOf<Vector2>();
    // Starts from the current layout because SetLayout takes all five values at once. A file that
    // gives only "pivot" changes values[2] and hands the other four back unchanged.
    Vector2 values[5] = {rect.anchorMin(), rect.anchorMax(), rect.pivot(), rect.sizeDelta(),
                         rect.anchoredPosition()};
    const char* names[5] = {"anchorMin", "anchorMax", "pivot", "sizeDelta", "anchoredPosition"};
    // `names` and `values` are matched by index, so both must keep the order of SetLayout's
    // parameters.
    for (int i = 0; i < 5; ++i) {
        if (!t.contains(names[i]))
            continue;
        ctx.field = std::string("rectTransform.") + names[i];
        if (!FieldReader::ReadValue(vector2, &values[i], t[names[i]], ctx))
            return false;
    }
    rect.SetLayout(values[0], values[1], values[2], values[3], values[4]);
    Vector3 v;
    if (t.contains("rotation")) {
        ctx.field = "rectTransform.rotation";
        if (!FieldReader::ReadValue(ValueTypeOf<Vector3>(), &v, t["rotation"], ctx))
            return false;
        rect.localRotation(Quaternion::Euler(v));
    }
    if (t.contains("scale")) {
        ctx.field = "rectTransform.scale";
        if (!FieldReader::ReadValue(ValueTypeOf<Vector3>(), &v, t["scale"], ctx))
            return false;
        rect.localScale(v);
    }
    ctx.field.clear();
    return true;
}

// Creates the component through the registry, attaches it to `owner`, and only then reads its
// enabled flag and fields. If one of those fails, the component already belongs to the object and
// goes away with it when Build discards the root.
bool ReadComponent(const Json& c, SceneObject& owner, LoadContext& ctx) {
    ctx.field.clear();
    if (!c.is_object())
        return ctx.Fail("a component entry must be an object, got " + FieldReader::KindOf(c));
    if (!CheckMembers(c, {"type", "fields", "enabled"}, ctx, "a component"))
        return false;
    if (!c.contains("type"))
        return ctx.Fail("a component needs a \"type\" name");
    if (!c["type"].is_string())
        return ctx.Fail("\"type\" must be a type name (a string), got " + FieldReader::KindOf(c["type"]));
    std::string type = c["type"].get<std::string>();
    const TypeInfo* info = TypeRegistry::Find(type);
    if (!info || info->kind != TypeKind::Component)
        return ctx.Fail("unknown component type '" + type + "'");
    std::unique_ptr<Object> made = info->create();
    // `made` keeps ownership until the cast has succeeded, so a failure here frees the new object.
    // After release() the pointer is handed straight to AttachComponent.
    auto* comp = dynamic_cast<Component*>(made.get());
    if (!comp)
        return ctx.Fail("type '" + type + "' is not a component");
    made.release();
    comp->name(owner.name());
    owner.AttachComponent(std::unique_ptr<Component>(comp));
    if (c.contains("enabled")) {
        if (!c["enabled"].is_boolean())
            return ctx.Fail("\"enabled\" of component '" + type + "' must be a boolean");
        comp->enabled(c["enabled"].get<bool>());
    }
    if (c.contains("fields")) {
        // Set around the field reading so that errors, and the place stored by any Defer call
        // inside it, name the component type as well as the object. It is cleared on failure too,
        // which is harmless since the message is already built.
        ctx.component = type;
        bool ok = FieldReader::ReadFields(*info, info->cast(comp), c["fields"], ctx);
        ctx.component.clear();
        if (!ok)
            return false;
    }
    return true;
}

// One object without its children; `made` is set as soon as the object exists. Errors name the
// object by `ctx.object`; until this object exists that is still its parent.
bool ReadOneObject(const Json& o, Scene& scene, SceneObject* parent, int depth, LoadContext& ctx,
                   std::vector<SceneObject*>& created, SceneObject*& made) {
    ctx.object = parent;
    ctx.field.clear();
    // The root has depth 1, so exactly kMaxDepth levels are accepted.
    if (depth > ObjectFileReader::kMaxDepth)
        return ctx.Fail("objects nested deeper than " + std::to_string(ObjectFileReader::kMaxDepth) +
                        " levels");
    if (!o.is_object())
        return ctx.Fail("an object entry must be a JSON object, got " + FieldReader::KindOf(o));
    std::string name = "Object";
    if (o.contains("name")) {
        if (!o["name"].is_string())
            return ctx.Fail("\"name\" must be a string");
        name = o["name"].get<std::string>();
    }
    // Needed before the object is made, because the kind of transform is passed to CreateObject
    // and is not changed afterwards.
    const bool isRect = o.contains("rectTransform");
    SceneObject* placed = nullptr;
    if (o.contains("template")) {
        // An instance of a template: the template's whole tree, then this entry's own settings,
        // components and children on top of it.
        ctx.field = "template";
        if (!o["template"].is_string())
            return ctx.Fail("expected a template path (a string), got " + FieldReader::KindOf(o["template"]));
        if (isRect)
            return ctx.Fail(
                "a template instance takes the template's own transform kind; give it \"transform\"");
        const std::string path = o["template"].get<std::string>();
        std::string inner;
        // The template is loaded with its own error string, not with `ctx`, so its failure is
        // quoted inside this file's message. Ids listed in `ctx` are therefore those of this
        // file's own entries.
        Ref<SceneObject> original = Resources::LoadTemplate(path, inner);
        if (!original)
            return ctx.Fail("template '" + path + "' could not be loaded (" + inner + ")");
        // Adds the clone's root and then its descendants to `created`. The root keeps the
        // template's name unless this entry gives one; the default "Object" is used for plain
        // objects only.
        placed = &CloneForLoad(*original, scene, parent, created);
        if (o.contains("name"))
            placed->name(name);
    } else {
        placed =
            &scene.CreateObject(name, parent, false, isRect ? std::make_unique<RectTransform>() : nullptr);
        created.push_back(placed);
    }
    SceneObject& obj = *placed;
    made = &obj;
    ctx.object = &obj;
    // Checked only now that the object exists, so that an unknown member is reported under the
    // object's own path and not its parent's.
    if (!CheckMembers(o,
                      {"id", "name", "template", "tag", "layer", "active", "transform", "rectTransform",
                       "components", "children"},
                      ctx, "an object"))
        return false;
    if (isRect && o.contains("transform")) {
        ctx.field = "rectTransform";
        return ctx.Fail("an object has either \"transform\" or \"rectTransform\", not both");
    }
    if (o.contains("id")) {
        ctx.field = "id";
        if (!o["id"].is_string())
            return ctx.Fail("expected a string, got " + FieldReader::KindOf(o["id"]));
        std::string id = o["id"].get<std::string>();
        // emplace leaves an existing entry alone and reports it through `second`, so an id stays
        // with the first object that claimed it and the second use fails the file.
        if (!ctx.ids.emplace(id, &obj).second)
            return ctx.Fail("duplicate id '" + id + "'");
    }
    if (o.contains("tag")) {
        ctx.field = "tag";
        std::string tag;
        if (!FieldReader::ReadValue(ValueTypeOf<std::string>(), &tag, o["tag"], ctx))
            return false;
        obj.tag(tag);
    }
    if (o.contains("layer")) {
        ctx.field = "layer";
        const Json& v = o["layer"];
        // Checked on the file's number: reading it into an int first would wrap 2^32 to 0.
        if (!v.is_number_integer() || v.get<long long>() < 0 || v.get<long long>() > 31)
            return ctx.Fail("layer must be a whole number within 0..31, got " +
                            (v.is_number() ? v.dump() : FieldReader::KindOf(v)));
        obj.layer(v.get<int>());
    }
    if (o.contains("active")) {
        ctx.field = "active";
        bool active = true;
        if (!FieldReader::ReadValue(ValueTypeOf<bool>(), &active, o["active"], ctx))
            return false;
        obj.SetActive(active);
    }
    if (o.contains("transform") && !ReadTransform(o["transform"], obj.transform(), ctx))
        return false;
    // The cast holds because `isRect` objects were created with a RectTransform above, and
    // template instances with "rectTransform" were refused.
    if (isRect && !ReadRectTransform(o["rectTransform"], static_cast<RectTransform&>(obj.transform()), ctx))
        return false;
    if (o.contains("components")) {
        ctx.field = "components";
        if (!o["components"].is_array())
            return ctx.Fail("expected a list, got " + FieldReader::KindOf(o["components"]));
        // On a template instance these are attached in addition to the components cloned from the
        // template; an entry of the same type does not edit the cloned one.
        for (auto& c : o["components"]) {
            ctx.object = &obj;
            if (!ReadComponent(c, obj, ctx))
                return false;
        }
    }
    // Only the kind is checked here. ReadObjectTree reads the entries and relies on this check
    // when it iterates over them.
    if (o.contains("children")) {
        ctx.object = &obj;
        ctx.field = "children";
        if (!o["children"].is_array())
            return ctx.Fail("expected a list, got " + FieldReader::KindOf(o["children"]));
    }
    return true;
}

// A root and its descendants, depth first in file order. The walk keeps its own list of objects
// still to read instead of recursing, so a file's nesting costs no stack: nested loads of other
// files (through asset references) are then the only recursion, and the store bounds those.
bool ReadObjectTree(const Json& root, Scene& scene, LoadContext& ctx, std::vector<SceneObject*>& created) {
    // `json` points into the caller's document, which must stay unchanged during the walk.
    // `parent` is null for the root.
    struct Pending {
        const Json* json;
        SceneObject* parent;
        int depth;
    };
    std::vector<Pending> pending{{&root, nullptr, 1}};
    while (!pending.empty()) {
        Pending p = pending.back();
        pending.pop_back();
        SceneObject* made = nullptr;
        if (!ReadOneObject(*p.json, scene, p.parent, p.depth, ctx, created, made))
            return false;
        if (!p.json->contains("children"))
            continue;
        const Json& children = (*p.json)["children"];
        // Pushed in reverse because the list is taken from its end. For a root R with children A
        // and B, where A has a child A1, B and then A are pushed, so the order read is R, A, A1,
        // B. A parent is thus always made before its children.
        for (auto it = children.rbegin(); it != children.rend(); ++it)
            pending.push_back({&*it, made, p.depth + 1});
    }
    return true;
}

// The asset's own rules, once its fields and references are all in; a file that leaves a
// field out is checked too, since the defaults may break the rules.
bool CheckAsset(const TypeInfo& info, Object& asset, LoadContext& ctx) {
    std::string field;
    std::string why;
    if (info.validate(asset, field, why))
        return true;
    ctx.field = field;
    return ctx.Fail(why.empty() ? "the " + info.name + " breaks its rules" : why);
}

}  // namespace

bool ObjectFileReader::ReadFields(const TypeInfo& info, void* target, const Json& fields, LoadContext& ctx) {
    return FieldReader::ReadFields(info, target, fields, ctx);
}

// `out` is assigned only when parsing succeeds, so after malformed text it still holds its former
// value and `error` says what went wrong.
bool ObjectFileReader::Parse(const std::string& text, const std::string& file, Json& out,
                             std::string& error) {
    try {
        out = Json::parse(text);
    } catch (const std::exception& e) {
        error = file + ": malformed JSON: " + e.what();
        return false;
    }
    return true;
}

// On success `created` holds the new objects, parents before children, and committing them is left
// to the caller. On failure it comes back empty and `error` holds the first failure. `expectOne`
// is the rule for templates: an empty list is refused just like one with two roots.
bool ObjectFileReader::Build(const Json& document, const std::string& file, Scene& scene, bool expectOne,
                             std::vector<SceneObject*>& created, std::string& error) {
    LoadContext ctx;
    ctx.file = file;
    std::vector<SceneObject*> roots;
    bool ok = Guarded(ctx, [&] {
        if (!document.is_object())
            return ctx.Fail("the file must hold a JSON object with \"objects\"");
        if (!CheckMembers(document, {"objects"}, ctx, "the file"))
            return false;
        if (!document.contains("objects") || !document["objects"].is_array())
            return ctx.Fail("the file needs an \"objects\" list");
        const Json& objects = document["objects"];
        if (expectOne && objects.size() != 1)
            return ctx.Fail("a template holds exactly one root object, this one has " +
                            std::to_string(objects.size()));
        for (auto& o : objects) {
            // The first object a tree adds is its root, so created[before] finds it even when a
            // template clone or a half-read tree added more. If the entry failed before any object
            // was made, the size has not grown and there is nothing to note.
            std::size_t before = created.size();
            bool built = ReadObjectTree(o, scene, ctx, created);
            if (created.size() > before)
                roots.push_back(created[before]);
            if (!built)
                return false;
        }
        // Run after the last root, so a reference in the first tree can point to an id declared in
        // the last one.
        return ctx.RunFixups();
    });
    if (!ok) {
        // Roots are discarded last to first. Only roots are listed, so this relies on
        // DiscardObject taking the descendants along.
        for (auto it = roots.rbegin(); it != roots.rend(); ++it)
            Lifecycle::DiscardObject(**it);
        // Empties the whole list, so that no pointer to a discarded object is handed back.
        created.clear();
        error = ctx.error();
        return false;
    }
    return true;
}

// No scene object is involved, so `ctx.object` stays null and errors give the place as "(top)"
// followed by the field. The caller owns the returned asset.
std::unique_ptr<Object> ObjectFileReader::BuildAsset(const Json& document, const std::string& file,
                                                     std::string& error) {
    LoadContext ctx;
    ctx.file = file;
    std::unique_ptr<Object> asset;
    bool ok = Guarded(ctx, [&] {
        if (!document.is_object())
            return ctx.Fail("a data asset must be a JSON object");
        if (!CheckMembers(document, {"type", "fields", "name"}, ctx, "a data asset"))
            return false;
        if (!document.contains("type"))
            return ctx.Fail("a data asset needs a \"type\" name");
        if (!document["type"].is_string())
            return ctx.Fail("\"type\" must be a type name (a string), got " +
                            FieldReader::KindOf(document["type"]));
        std::string type = document["type"].get<std::string>();
        const TypeInfo* info = TypeRegistry::Find(type);
        // The kind is compared as well as the name, so a component type cannot be loaded as a data
        // asset.
        if (!info || info->kind != TypeKind::Asset)
            return ctx.Fail("unknown asset type '" + type + "'");
        asset = info->create();
        if (document.contains("fields") &&
            !ReadFields(*info, info->cast(asset.get()), document["fields"], ctx))
            return false;
        // References have to be filled in before validation, or a rule about a referenced asset
        // would be tested against an empty field.
        if (!ctx.RunFixups())
            return false;
        // A type without a validator passes as it is.
        return !info->validate || CheckAsset(*info, *asset, ctx);
    });
    // Returning null here also destroys a partly filled asset, since `asset` still owns it.
    if (!ok) {
        error = ctx.error();
        return nullptr;
    }
    return asset;
}

}  // namespace platform
