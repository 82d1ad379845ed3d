#pragma once
// A level of the list: a data asset naming the level's object template.

#include <string>

#include "kit/models/ILevelModel.h"
#include "platform/core/Object.h"

namespace platform {
template <class T>
class TypeBuilder;
}

class LevelModel final : public platform::Object, public Corvix::Scripts::Models::ILevelModel {
public:
    static constexpr const char* TemplateDirPath = "LevelViews";

    const std::string& templateName() const { return _templateName; }
    // "LevelViews/" + templateName.
    std::string templatePath() const { return std::string(TemplateDirPath) + "/" + _templateName; }

    static void RegisterFields(platform::TypeBuilder<LevelModel>& t);
    void templateName(std::string name) { _templateName = std::move(name); }

private:
    std::string _templateName;
};
