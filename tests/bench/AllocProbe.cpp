/*
 * Takes memory through malloc and operator new, leaving the freeing to callers.
 */
#include "tests/bench/AllocProbe.h"

#include <cstdlib>

void* sg_probe_malloc(std::size_t bytes) {
    return std::malloc(bytes);
}

int* sg_probe_new(int value) {
    return new int(value);
}
