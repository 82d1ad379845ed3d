#!/bin/sh
# Builds everything with warnings as errors and runs every test (unit, render, e2e, slow).
set -e
cd "$(dirname "$0")/.."
./scripts/deps.sh
cmake --preset ci
cmake --build --preset ci
ctest --preset ci
