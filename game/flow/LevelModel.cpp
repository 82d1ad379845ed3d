/*
 * Binds the asset key "templateName", without an underscore, to the private member.
 */
#include "game/flow/LevelModel.h"

#include "platform/assets/TypeRegistry.h"

void LevelModel::RegisterFields(platform::TypeBuilder<LevelModel>& t) {
    t.Field("templateName", &LevelModel::_templateName);
}
