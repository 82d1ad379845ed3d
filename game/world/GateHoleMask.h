#pragma once
// The hole of a baked wall as a person can read it: rows of cells, top row first, '#' where the
// wall stands and '.' where the hole is, with the motion time and margin the hole was cut for.
// The wall's colliders and mesh are built from the same rows by the level baker; nothing reads
// this at play time, tools and tests do.

#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/MathTypes.h"

namespace platform {
template <class T>
class TypeBuilder;
}

class GateHoleMask final : public platform::Component {
public:
    // Normalised time of the jump whose pose the hole fits.
    float motionTime() const { return _motionTime; }
    // Metres of clearance the hole keeps around that pose.
    float margin() const { return _margin; }
    // Side of one square cell, in metres.
    float cellSize() const { return _cellSize; }
    // Wall-space x, y of the bottom-left corner of the bottom-left cell.
    platform::Vector2 origin() const { return _origin; }
    const std::vector<std::string>& rows() const { return _rows; }

    int width() const { return _rows.empty() ? 0 : static_cast<int>(_rows[0].size()); }
    int height() const { return static_cast<int>(_rows.size()); }
    // Column from the left, row from the bottom; false outside the mask.
    bool IsSolid(int column, int rowFromBottom) const;

    // False with `why` when the rows are not a rectangle of '#' and '.' or the numbers are out
    // of range. Awake logs the reason, so a hand-edited wall is reported when the level loads.
    bool Check(std::string& why) const;
    void Awake() override;

    static void RegisterFields(platform::TypeBuilder<GateHoleMask>& t);

private:
    float _motionTime = 0;
    float _margin = 0;
    float _cellSize = 0.05f;
    platform::Vector2 _origin;
    std::vector<std::string> _rows;
};
