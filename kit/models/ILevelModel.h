#pragma once

namespace Corvix::Scripts::Models {

// Marks a level description; the level loop only hands it from the list to the rule and the
// presenter.
class ILevelModel {
public:
    virtual ~ILevelModel() = default;
};

}  // namespace Corvix::Scripts::Models
