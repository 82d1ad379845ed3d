/*
 * Turns pointer presses into digits and compares the latest ones with a stored password. Awake
 * sizes the window from the password, so that field must be filled in before Awake runs; after
 * that Raycast keeps the length constant by dropping one character for each it adds.
 */
#include "debug/HiddenCommand.h"

#include <cmath>

#include "platform/assets/TypeRegistry.h"
#include "platform/core/Application.h"

using namespace platform;

namespace Debug {

void HiddenCommand::RegisterFields(TypeBuilder<HiddenCommand>& t) {
    t.Field("myCamera", &HiddenCommand::myCamera).Field("password", &HiddenCommand::password);
}

void HiddenCommand::Awake() {
    _word.assign(password.size(), ' ');
}

char HiddenCommand::DigitAt(Vector2 position) {
    const float width = static_cast<float>(Screen::width());
    const float height = static_cast<float>(Screen::height());
    const int column = static_cast<int>(std::floor(position.x * 3.0f / width));
    const int row = static_cast<int>(std::floor(position.y * 3.0f / height));
    // An x equal to the full width gives column 3 and is rejected; floor keeps slightly negative
    // positions at -1 instead of rounding them into column 0.
    if (column < 0 || column > 2 || row < 0 || row > 2)
        return 0;
    // Column 2 in row 1 gives '1' + 2 + 3, which is '6'.
    return static_cast<char>('1' + column + 3 * row);
}

void HiddenCommand::Raycast(const PointerEventData& eventData, std::vector<RaycastResult>& resultAppendList) {
    (void)resultAppendList;
    // Only the change from up to down counts, so a held press adds one digit however many calls
    // see it.
    if (!down && eventData.eligibleForClick) {
        // An empty password has no window to slide: nothing can match it.
        if (const char digit = DigitAt(eventData.position); digit != 0 && !_word.empty()) {
            _word.erase(0, 1);
            _word.push_back(digit);
            if (_word == password && _onMatch)
                _onMatch();
        }
    }
    down = eventData.eligibleForClick;
}

}  // namespace Debug
