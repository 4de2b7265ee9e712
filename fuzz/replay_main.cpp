// Runs a fuzz target once on every file given (folders: every file in them), for tests without libFuzzer.
#include "fuzz/FuzzTarget.h"

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

namespace fs = std::filesystem;

// Gathers the whole input list before replaying any of it, so a mistyped path ends the run with 2
// before the target sees a byte. Folders are searched one level deep.
int main(int argc, char** argv) {
    std::vector<fs::path> inputs;
    for (int i = 1; i < argc; ++i) {
        // With an error code passed, a missing path makes these checks answer false instead of
        // throwing.
        std::error_code ec;
        if (fs::is_directory(argv[i], ec)) {
            for (const auto& e : fs::directory_iterator(argv[i], ec))
                if (e.is_regular_file()) inputs.push_back(e.path());
        } else if (fs::is_regular_file(argv[i], ec)) {
            inputs.push_back(argv[i]);
        } else {
            std::fprintf(stderr, "no such input: %s\n", argv[i]);
            return 2;
        }
    }
    if (inputs.empty()) {
        std::fprintf(stderr, "usage: %s FILE_OR_FOLDER...\n", argv[0]);
        return 2;
    }
    for (const auto& p : inputs) {
        std::ifstream in(p, std::ios::binary);
        std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // A failed open sets failbit without eofbit and stops here; an empty file passes and is
        // replayed with size 0.
        if (!in.good() && !in.eof()) {
            std::fprintf(stderr, "could not read %s\n", p.c_str());
            return 2;
        }
        LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
    }
    // Reached only when no input aborted the process, which is how the targets report a broken
    // rule.
    std::printf("%zu inputs replayed without a fault\n", inputs.size());
    return 0;
}
