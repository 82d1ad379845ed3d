#pragma once
// A shared library of its own that allocates, for the tests of counting a library's allocations
// apart. Built without sibling calls, so that its code, not its caller's, calls the allocator.

#include <cstddef>

void* sg_probe_malloc(std::size_t bytes);
int* sg_probe_new(int value);
