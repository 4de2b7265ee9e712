// Instructions from start to the title (loading included), counted by callgrind, which repeats to
// the instruction where timings on these machines move by tens of percent. A count has no baseline
// that can run in the same process, so the figure is set against the count of the same command
// measured at the commit before textures were held once (6027e78), on this machine's libraries.
//
//   bench_title            the count (needs valgrind; says so and stops without it)
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>

namespace {

constexpr double kReference = 1143022592; // the same command at 6027e78
constexpr double kGoal = 0.75;            // a quarter fewer

} // namespace

int main() {
    if (std::system("valgrind --version > /dev/null 2>&1") != 0) {
        std::printf("bench_title: valgrind is not installed; no instruction count\n");
        return 0;
    }
    const auto tmp = std::filesystem::temp_directory_path();
    std::string tmpl = (tmp / "pippalo-bench-XXXXXX").string();
    if (!mkdtemp(tmpl.data())) return 1;
    const std::string dir = tmpl, out = dir + "/callgrind.out", log = dir + "/valgrind.log";
    const std::string cmd = "valgrind --tool=callgrind --callgrind-out-file=" + out + " " +
                            PIPPALO_EXECUTABLE + " --headless --seconds 4 --clock 1767225600 --data-dir " +
                            dir + " > " + log + " 2>&1";
    const int rc = std::system(cmd.c_str());
    std::ifstream in(log);
    std::stringstream text;
    text << in.rdbuf();
    std::smatch m;
    const std::string s = text.str();
    static const std::regex collected(R"(Collected : (\d+))");
    double count = 0;
    if (std::regex_search(s, m, collected)) count = std::stod(m[1]);
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
    if (rc != 0 || count <= 0) {
        std::fprintf(stderr, "bench_title: the run under callgrind failed:\n%s", s.c_str());
        return 1;
    }
    std::printf("Instructions from start to the title (headless, 4 s of game time), callgrind\n\n");
    std::printf("%-28s %16.0f\n", "this build", count);
    std::printf("%-28s %16.0f\n", "reference (6027e78)", kReference);
    std::printf("%-28s %16.3f   %s\n", "ratio", count / kReference,
                count / kReference <= kGoal ? "ok" : "MISSED");
    std::printf("goal: at most %.2f x the reference\n", kGoal);
    return 0;
}
