// The one translation unit that holds the stb_truetype implementation.
#define STB_TRUETYPE_IMPLEMENTATION
#include "platform/ui/StbTruetype.h"
