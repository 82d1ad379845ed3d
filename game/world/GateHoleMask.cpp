/*
 * Looks up single cells of a wall's hole drawing and validates the data behind it. The lookup
 * takes its width from the first row, so its bounds test fits every row only if all rows are
 * equally long, which is one of the things Check establishes. Awake runs Check and reports a
 * failure to the log without changing the mask.
 */
#include "game/world/GateHoleMask.h"

#include <cmath>

#include "platform/assets/TypeRegistry.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"

using namespace platform;

void GateHoleMask::RegisterFields(TypeBuilder<GateHoleMask>& t) {
    t.Field("_motionTime", &GateHoleMask::_motionTime)
        .Field("_margin", &GateHoleMask::_margin)
        .Field("_cellSize", &GateHoleMask::_cellSize)
        .Field("_origin", &GateHoleMask::_origin)
        .Field("_rows", &GateHoleMask::_rows);
}

bool GateHoleMask::IsSolid(int column, int rowFromBottom) const {
    if (column < 0 || rowFromBottom < 0 || column >= width() || rowFromBottom >= height())
        return false;
    // Rows are stored top first, so the index is flipped: with 3 rows, rowFromBottom 0 reads
    // _rows[2] and 2 reads _rows[0].
    const std::string& row = _rows[static_cast<std::size_t>(height() - 1 - rowFromBottom)];
    return row[static_cast<std::size_t>(column)] == '#';
}

// Stops at the first problem, so `why` names just that one; on success it is left untouched.
bool GateHoleMask::Check(std::string& why) const {
    // NaN compares false with everything and would slip through the range tests alone, hence
    // isfinite.
    if (!std::isfinite(_motionTime) || _motionTime < 0 || _motionTime > 1) {
        why = Str("_motionTime ", _motionTime, " is not a time of the motion (0 to 1)");
        return false;
    }
    if (!std::isfinite(_margin) || _margin < 0) {
        why = Str("_margin ", _margin, " must be zero or more metres");
        return false;
    }
    if (!std::isfinite(_cellSize) || _cellSize <= 0) {
        why = Str("_cellSize ", _cellSize, " must be more than zero metres");
        return false;
    }
    // Has to come before the loop, which measures each row against _rows[0].
    if (_rows.empty() || _rows[0].empty()) {
        why = "_rows is empty";
        return false;
    }
    for (std::size_t r = 0; r < _rows.size(); ++r) {
        if (_rows[r].size() != _rows[0].size()) {
            why = Str("_rows[", r, "] has ", _rows[r].size(), " cells, the first row ", _rows[0].size());
            return false;
        }
        std::size_t bad = _rows[r].find_first_not_of("#.");
        if (bad != std::string::npos) {
            why = Str("_rows[", r, "] column ", bad, ": '", _rows[r][bad],
                      "' is neither '#' (wall) nor '.' (hole)");
            return false;
        }
    }
    return true;
}

void GateHoleMask::Awake() {
    std::string why;
    if (!Check(why))
        Log::Error("[GateHoleMask] wall '" + sceneObject().name() + "' has a broken mask: " + why);
}
