// The system's trace handler: what escapes a callback is printed as one framed error.
#include "src/main.h"

#include "common/SystemFixture.h"

#include <string>
#include <vector>

using testing_support::SystemTest;

TEST_F(SystemTest, TheTraceHandlerPrintsFourLines) {
    std::vector<std::string> lines;
    setConsoleSink([&](const std::string& l) { lines.push_back(l); });
    EXPECT_EQ(pippalo::traceHandler("boom", "stack traceback:\n\t#0 here"), "boom");
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0], std::string(40, '-'));
    EXPECT_EQ(lines[1], "PIPPALO ERROR: boom\n");
    EXPECT_EQ(lines[2], "stack traceback:\n\t#0 here");
    EXPECT_EQ(lines[3], std::string(40, '-'));
}
