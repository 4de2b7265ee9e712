// File functions on C streams, so the open modes are the familiar fopen ones.
#include "src/framework/mio.h"

#include <cstdio>
#include <memory>

namespace mio {

namespace {
struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

File open(const std::string& path, const char* mode) {
    return File(std::fopen(path.c_str(), mode));
}

// fopen's behaviour for other modes is left to the C library; only these reach it.
bool validMode(const std::string& mode) {
    if (mode.empty() || (mode[0] != 'r' && mode[0] != 'w' && mode[0] != 'a')) return false;
    std::string rest = mode.substr(1);
    return rest.empty() || rest == "+" || rest == "b" || rest == "+b" || rest == "b+";
}
} // namespace

bool exists(const std::string& path) {
    return open(path, "rb") != nullptr;
}

std::optional<std::string> readfile(const std::string& path) {
    File f = open(path, "rb");
    if (!f) return std::nullopt;
    std::string content;
    char buf[65536];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f.get())) > 0)
        content.append(buf, n);
    // A directory opens on Linux but cannot be read.
    if (std::ferror(f.get())) return std::nullopt;
    return content;
}

bool writefile(const std::string& path, std::string_view content, const std::string& mode) {
    if (!validMode(mode)) return false;
    std::FILE* f = std::fopen(path.c_str(), mode.c_str());
    if (!f) return false;
    bool ok = std::fwrite(content.data(), 1, content.size(), f) == content.size();
    // Buffered data may only fail to reach the disk at close.
    ok = (std::fclose(f) == 0) && ok;
    return ok;
}

PathInfo pathinfo(std::string_view path) {
    PathInfo info;
    size_t slash = path.rfind('/');
    size_t nameStart = slash == std::string_view::npos ? 0 : slash + 1;
    info.dirname = std::string(path.substr(0, nameStart));
    info.filename = std::string(path.substr(nameStart));
    size_t dot = info.filename.find('.');
    info.basename = info.filename.substr(0, dot);
    info.extname = dot == std::string::npos ? "" : info.filename.substr(dot);
    return info;
}

std::optional<uint64_t> filesize(const std::string& path) {
    File f = open(path, "rb");
    if (!f) return std::nullopt;
    if (fseeko(f.get(), 0, SEEK_END) != 0) return std::nullopt;
    off_t size = ftello(f.get());
    if (size < 0) return std::nullopt;
    return uint64_t(size);
}

} // namespace mio
