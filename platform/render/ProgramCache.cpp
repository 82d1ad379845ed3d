#include "platform/render/ProgramCache.h"

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <system_error>

// A file holds a fixed header (magic, layout, the driver's binary format, length, a checksum of
// the binary) and the binary. The checksum catches a file cut
// short or damaged on disk before the driver sees it; drivers differ in how well they survive a
// bad binary. Files are written under a temporary name and renamed, so a run that reads while
// another writes sees the old file or the new one, never half of one.
// Rejected: one file for all programs (a single damaged byte would cost every program, and two
// runs writing at once would lose each other's entries).

namespace platform {
namespace {

constexpr char kMagic[4] = {'S', 'G', 'P', 'B'};
constexpr std::uint32_t kLayout = 1;
// Sixty-four megabytes: far above any real program, a bound on what a damaged length can ask for.
constexpr std::uint32_t kMaxBinaryBytes = 64u << 20;

struct Header {
    char magic[4];
    std::uint32_t layout;
    std::uint32_t format;
    std::uint32_t length;
    std::uint64_t checksum;
};

std::string& Folder() {
    static auto* folder = new std::string();
    return *folder;
}

// FNV-1a, 64 bits.
std::uint64_t Hash(const void* data, std::size_t size, std::uint64_t h = 0xcbf29ce484222325ull) {
    const auto* p = static_cast<const unsigned char*>(data);
    for (std::size_t i = 0; i < size; ++i) {
        h ^= p[i];
        h *= 0x100000001b3ull;
    }
    return h;
}

std::uint64_t HashText(const std::string& text, std::uint64_t h) {
    // The terminating zero keeps ("ab", "c") and ("a", "bc") apart.
    return Hash(text.c_str(), text.size() + 1, h);
}

}  // namespace

void ProgramCache::SetFolder(const std::string& folder) {
    Folder() = folder;
}

const std::string& ProgramCache::folder() {
    return Folder();
}

std::string ProgramCache::UserFolder() {
    if (const char* own = std::getenv("SG_SHADER_CACHE")) {
        const std::string value = own;
        return value == "off" ? std::string() : value;
    }
    if (const char* xdg = std::getenv("XDG_CACHE_HOME"); xdg && *xdg)
        return std::string(xdg) + "/shadowgates/shaders";
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::string(home) + "/.cache/shadowgates/shaders";
    return {};
}

ProgramCache::Counters& ProgramCache::MutableCounters() {
    static Counters counters;
    return counters;
}

const ProgramCache::Counters& ProgramCache::counters() {
    return MutableCounters();
}

void ProgramCache::ResetCounters() {
    MutableCounters() = Counters{};
}

std::string ProgramCache::PathFor(const std::string& vertex, const std::string& fragment,
                                  const std::string& driver) {
    std::uint64_t h = HashText(vertex, 0xcbf29ce484222325ull);
    h = HashText(fragment, h);
    h = HashText(driver, h);
    char name[32];
    std::snprintf(name, sizeof(name), "%016llx.bin", static_cast<unsigned long long>(h));
    return folder() + "/" + name;
}

bool ProgramCache::Read(const std::string& path, Entry& entry, std::string& why) {
    why.clear();
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    Header header{};
    if (!in.read(reinterpret_cast<char*>(&header), sizeof(header))) {
        why = "shorter than its header";
        return false;
    }
    if (std::memcmp(header.magic, kMagic, sizeof(kMagic)) != 0 || header.layout != kLayout) {
        why = "not a program cache file of this version";
        return false;
    }
    if (header.length == 0 || header.length > kMaxBinaryBytes) {
        why = "binary length " + std::to_string(header.length) + " out of range";
        return false;
    }
    entry.format = header.format;
    entry.binary.resize(header.length);
    if (!in.read(reinterpret_cast<char*>(entry.binary.data()), header.length)) {
        why =
            "cut short (" + std::to_string(in.gcount()) + " of " + std::to_string(header.length) + " bytes)";
        return false;
    }
    if (in.peek() != std::char_traits<char>::eof()) {
        why = "longer than its header says";
        return false;
    }
    if (Hash(entry.binary.data(), entry.binary.size()) != header.checksum) {
        why = "checksum mismatch";
        return false;
    }
    return true;
}

bool ProgramCache::Write(const std::string& path, const Entry& entry, std::string& why) {
    why.clear();
    if (entry.binary.empty() || entry.binary.size() > kMaxBinaryBytes) {
        why = "no binary to write";
        return false;
    }
    std::error_code ec;
    const std::filesystem::path target(path);
    std::filesystem::create_directories(target.parent_path(), ec);
    if (ec) {
        why = "cannot make the folder: " + ec.message();
        return false;
    }
    Header header{};
    std::memcpy(header.magic, kMagic, sizeof(kMagic));
    header.layout = kLayout;
    header.format = entry.format;
    header.length = static_cast<std::uint32_t>(entry.binary.size());
    header.checksum = Hash(entry.binary.data(), entry.binary.size());
    const std::string temporary = path + ".tmp" + std::to_string(static_cast<long>(::getpid()));
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(&header), sizeof(header));
        out.write(reinterpret_cast<const char*>(entry.binary.data()),
                  static_cast<std::streamsize>(entry.binary.size()));
        if (!out.flush()) {
            why = "cannot write " + temporary;
            out.close();
            std::filesystem::remove(temporary, ec);
            return false;
        }
    }
    std::filesystem::rename(temporary, target, ec);
    if (ec) {
        why = "cannot rename into place: " + ec.message();
        std::filesystem::remove(temporary, ec);
        return false;
    }
    return true;
}

}  // namespace platform
