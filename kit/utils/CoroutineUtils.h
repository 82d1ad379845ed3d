#pragma once

#include "platform/routines/Routine.h"

namespace Corvix::Scripts::Utils {

class CoroutineUtils {
public:
    // Ends once the summed frame times (scaled, the first stepped frame included) reach
    // `duration` seconds: ceil(duration / dt) frames at a steady dt. 0 or less ends in the
    // first step without waiting a frame.
    static platform::Routine CoWait(float duration);
};

}  // namespace Corvix::Scripts::Utils
