#pragma once
// Linked GL program binaries kept on disk between runs, so that a start-up with the same shaders
// on the same driver compiles and links nothing. One file per program, named by a hash of both
// stages' full text and the driver's renderer and version strings. Off until a folder is set
// (the host sets the user's own, UserFolder). A driver without binary formats, a file that is
// truncated or corrupt, or a binary the driver refuses falls back to compiling, with one info
// line, and the file is written again.

#include <string>
#include <vector>

namespace platform {

class ProgramCache {
public:
    // Where the files go ("" turns the cache off); the folder is made on the first write.
    static void SetFolder(const std::string& folder);
    static const std::string& folder();
    static bool enabled() { return !folder().empty(); }
    // SG_SHADER_CACHE when it is set ("off" or empty: no cache), else
    // $XDG_CACHE_HOME/shadowgates/shaders, else $HOME/.cache/shadowgates/shaders; "" when none
    // of them is set.
    static std::string UserFolder();

    // Programs since the process started (or the last ResetCounters): linked from a file,
    // compiled from source, written to a file, files or binaries refused.
    struct Counters {
        int loaded = 0;
        int compiled = 0;
        int stored = 0;
        int refused = 0;
    };
    static const Counters& counters();
    static void ResetCounters();

    // Internal to the render module (the GL side is in GLProgram): the file of a program, its
    // stored binary and the driver's format for it.
    struct Entry {
        unsigned format = 0;
        std::vector<unsigned char> binary;
    };
    static std::string PathFor(const std::string& vertex, const std::string& fragment,
                               const std::string& driver);
    // False with `why` empty when there is no file, with `why` set when the file is refused.
    static bool Read(const std::string& path, Entry& entry, std::string& why);
    static bool Write(const std::string& path, const Entry& entry, std::string& why);
    static void CountLoaded() { ++MutableCounters().loaded; }
    static void CountCompiled() { ++MutableCounters().compiled; }
    static void CountStored() { ++MutableCounters().stored; }
    static void CountRefused() { ++MutableCounters().refused; }

private:
    static Counters& MutableCounters();
};

}  // namespace platform
