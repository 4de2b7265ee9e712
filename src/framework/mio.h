// File functions: existence, whole-file reads and writes, sizes and the parts of a path.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace mio {

/// The parts of a path: "res/images/a.b.png" is "res/images/", "a.b.png", "a" and ".b.png".
struct PathInfo {
    std::string dirname;  ///< up to and including the last "/"; empty without one
    std::string filename; ///< the rest
    std::string basename; ///< filename before its first "."
    std::string extname;  ///< filename from its first "." on, dot included; empty without one
};

/// True when the file can be opened for reading.
bool exists(const std::string& path);
/// The whole content, or nothing when the file cannot be opened or read.
std::optional<std::string> readfile(const std::string& path);
/// Writes content with an fopen mode (r, w or a, with + and b); false when the mode is not one of
/// those or the file cannot be opened or fully written.
bool writefile(const std::string& path, std::string_view content, const std::string& mode = "w+b");
/// The parts of path.
PathInfo pathinfo(std::string_view path);
/// The file's size in bytes, or nothing when it cannot be opened.
std::optional<uint64_t> filesize(const std::string& path);

} // namespace mio
