#pragma once
// Internal to the resource store: builds the objects of a template or scene file into a scene
// with life-cycle callbacks held back. On failure nothing of the file is left behind. Nothing
// the JSON library throws leaves these functions.

#include <memory>
#include <string>
#include <vector>

#include "platform/assets/LoadContext.h"
#include "platform/assets/TypeRegistry.h"

namespace platform {

class Scene;
class SceneObject;

// For the file readers: clones `original` under `parent` like Instantiate, but leaves the clone's
// objects held back in `created` for the reader to commit with the rest of its file.
SceneObject& CloneForLoad(const SceneObject& original, Scene& scene, SceneObject* parent,
                          std::vector<SceneObject*>& created);

class ObjectFileReader {
public:
    // Objects nested deeper than this are refused. Reading costs no stack per level, but the
    // engine's tree walks (life cycle, cloning, destruction) recurse, and no content needs more.
    static constexpr int kMaxDepth = 256;

    // Parses `text` (the contents of `file`). Returns false with one error message on failure.
    static bool Parse(const std::string& text, const std::string& file, Json& out, std::string& error);
    // Builds every root of `document["objects"]` into `scene`; `created` lists the new objects in
    // file order (roots and their descendants). `expectOne` is set for templates.
    static bool Build(const Json& document, const std::string& file, Scene& scene, bool expectOne,
                      std::vector<SceneObject*>& created, std::string& error);
    // Reads the fields of a data asset file { "type": ..., "fields": {...} }.
    static std::unique_ptr<Object> BuildAsset(const Json& document, const std::string& file,
                                              std::string& error);
    static bool ReadFields(const TypeInfo& info, void* target, const Json& fields, LoadContext& ctx);
};

}  // namespace platform
