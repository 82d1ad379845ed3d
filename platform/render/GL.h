#pragma once
// Internal to the render module: the GLES 3.0 API. Only .cpp files of platform/render and the
// host's context backends include this; public headers show engine types only.

#include <GLES3/gl3.h>
