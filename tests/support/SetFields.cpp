/*
 * Writes JSON fields into a component through the same reader that loads object files, so private
 * fields can be set. Each failure is reported to GoogleTest as well as returned.
 */
#include "tests/support/SetFields.h"

#include <gtest/gtest.h>

#include "platform/assets/ObjectFileReader.h"
#include "platform/assets/TypeRegistry.h"

namespace sgtest {

bool SetFields(platform::Component& component, const std::string& fieldsJson,
               const std::unordered_map<std::string, platform::SceneObject*>& ids) {
    using namespace platform;
    // Looks up the dynamic type, not Component itself.
    const TypeInfo* info = TypeRegistry::Find(std::type_index(typeid(component)));
    if (!info) {
        ADD_FAILURE() << "type " << typeid(component).name() << " is not registered";
        return false;
    }
    // With exceptions turned off, bad text gives a discarded value to test for.
    Json fields = Json::parse(fieldsJson, nullptr, false);
    if (fields.is_discarded()) {
        ADD_FAILURE() << "bad JSON: " << fieldsJson;
        return false;
    }
    LoadContext ctx;
    ctx.file = "<test>";
    ctx.objectPath = component.sceneObject().name();
    ctx.ids = ids;
    // Fixups run only after the fields were read, since they work on what the reading left in the
    // context.
    if (!ObjectFileReader::ReadFields(*info, info->cast(&component), fields, ctx) || !ctx.RunFixups()) {
        ADD_FAILURE() << ctx.error();
        return false;
    }
    return true;
}

}  // namespace sgtest
