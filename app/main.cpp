#include "platform/core/Engine.h"
int main() { platform::Engine e; e.RunFrames(3, 0.016f); return 0; }
