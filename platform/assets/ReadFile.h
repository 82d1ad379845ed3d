#pragma once
// The engine's one way to read a whole file. Every loader goes through it, so a missing file,
// a folder in its place and a read error are told apart the same way everywhere.

#include <string>

namespace platform {

// Reads `file` byte for byte into `text`. On failure returns false and leaves the reason in
// `error` ("not found", "is a folder, not a file", "cannot be read: ..."), without the file name.
bool ReadFile(const std::string& file, std::string& text, std::string& error);

}  // namespace platform
