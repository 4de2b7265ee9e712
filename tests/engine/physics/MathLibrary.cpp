// The maths functions the game runs are musl's, in every build: the inputs below give musl's last
// bit, where glibc's differs. Chipmunk, a shared library, reaches the same functions.
#include <chipmunk/chipmunk.h>
#include <gtest/gtest.h>

#if defined(__GLIBC__)
#include <dlfcn.h>
#endif

#include <cmath>
#include <ios>
#include <optional>
#include <vector>

namespace {

/// One input of a function of one or two arguments, and musl's answer to it.
struct MathCase {
    const char* name;
    double x, y; ///< y only for the functions of two arguments
    double musl;
    double (*ours)(double x, double y);
    bool isFloat, twoArguments;
};

// Every call goes through a volatile copy, so the compiler cannot work the answer out itself.
double viaVolatile(double v) {
    volatile double copy = v;
    return copy;
}

const std::vector<MathCase>& mathCases() {
    static const std::vector<MathCase> cases = {
        {"sinf", 0x1.7645a2p-3, 0, 0x1.743132p-3, [](double x, double) { return double(std::sin(float(x))); },
         true, false},
        {"cosf", 0x1.c1205ap-1, 0, 0x1.475336p-1, [](double x, double) { return double(std::cos(float(x))); },
         true, false},
        {"tanf", 0x1.2b6ae8p-3, 0, 0x1.2d91bcp-3, [](double x, double) { return double(std::tan(float(x))); },
         true, false},
        {"atan2f", 0x1.b9a416p+2, 0x1.67d566p+0, 0x1.5eaecp+0,
         [](double y, double x) { return double(std::atan2(float(y), float(x))); }, true, true},
        {"sin", 0x1.674d1633482bep-4, 0, 0x1.66d72b60a5c27p-4, [](double x, double) { return std::sin(x); },
         false, false},
        {"cos", 0x1.c1205bc01a36ep-2, 0, 0x1.cf89a76c12405p-1, [](double x, double) { return std::cos(x); },
         false, false},
        {"atan", 0x1.aaab8a5ce5b42p-2, 0, 0x1.9444de2a48a4ep-2, [](double x, double) { return std::atan(x); },
         false, false},
        {"atan2", 0x1.0d79d0a67620fp-4, 0x1.7fc504816f007p+0, 0x1.67494a00ad446p-5,
         [](double y, double x) { return std::atan2(y, x); }, false, true},
        {"exp", 0x1.49022bbecaab8p+4, 0, 0x1.963ceded62404p+29, [](double x, double) { return std::exp(x); },
         false, false},
        {"log", 0x1.5836666666667p+8, 0, 0x1.75d730d305248p+2, [](double x, double) { return std::log(x); },
         false, false},
        {"pow", 0x1.d0fc6540cc78ep+3, 0x1.1c36113404ea5p-1, 0x1.1aba12e08a356p+2,
         [](double x, double y) { return std::pow(x, y); }, false, true},
    };
    return cases;
}

#if defined(__GLIBC__)
/// glibc's own answer, from its libm loaded beside ours; nothing when it cannot be loaded.
std::optional<double> glibcAnswer(const MathCase& c) {
    static void* libm = dlopen("libm.so.6", RTLD_NOW | RTLD_LOCAL);
    void* f = libm ? dlsym(libm, c.name) : nullptr;
    if (!f) return std::nullopt;
    const bool two = c.twoArguments;
    if (c.isFloat)
        return two ? double(reinterpret_cast<float (*)(float, float)>(f)(float(c.x), float(c.y)))
                   : double(reinterpret_cast<float (*)(float)>(f)(float(c.x)));
    return two ? reinterpret_cast<double (*)(double, double)>(f)(c.x, c.y)
               : reinterpret_cast<double (*)(double)>(f)(c.x);
}
#endif

} // namespace

TEST(MathLibrary, TheGameComputesWhatMuslComputes) {
    int glibcDiffers = 0, glibcAsked = 0;
    for (const auto& c : mathCases()) {
        SCOPED_TRACE(c.name);
        double got = c.ours(viaVolatile(c.x), viaVolatile(c.y));
        EXPECT_EQ(got, c.musl) << std::hexfloat << "got " << got << ", musl gives " << c.musl;
#if defined(__GLIBC__)
        if (auto theirs = glibcAnswer(c)) {
            ++glibcAsked;
            glibcDiffers += *theirs != c.musl;
        }
#endif
    }
    // Otherwise the cases could not tell the two libraries apart.
    if (glibcAsked) {
        EXPECT_GT(glibcDiffers, glibcAsked / 2) << "of " << glibcAsked;
    }
}

TEST(MathLibrary, SincosGivesWhatSinAndCosGive) {
    float s = 0, c = 0;
    sincosf(float(viaVolatile(0x1.7645a2p-3)), &s, &c);
    EXPECT_EQ(s, 0x1.743132p-3f);
    EXPECT_EQ(c, 0x1.f77958p-1f);
    double ds = 0, dc = 0;
    sincos(viaVolatile(0x1.c1205bc01a36ep-2), &ds, &dc);
    EXPECT_EQ(ds, 0x1.b2dd520cb564dp-2);
    EXPECT_EQ(dc, 0x1.cf89a76c12405p-1);
}

// Chipmunk turns a body's angle into its rotation inside its own library.
TEST(MathLibrary, ChipmunkComputesWhatMuslComputes) {
    cpBody* body = cpBodyNew(1, 1);
    cpBodySetAngle(body, viaVolatile(0x1.c1205bc01a36ep-2));
    cpVect rotation = cpBodyGetRotation(body);
    cpBodyFree(body);
    EXPECT_EQ(rotation.x, 0x1.cf89a76c12405p-1);
    EXPECT_EQ(rotation.y, 0x1.b2dd520cb564dp-2);
}
