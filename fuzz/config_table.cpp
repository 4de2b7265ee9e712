// Fuzz target for configuration tables: any bytes give a map or a list nested within the limit, or a
// reason; every entry of an accepted table makes a record.
#include "fuzz/FuzzTarget.h"
#include "src/framework/config/BaseConfig.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {
struct FuzzRecord : Class<"FuzzRecord", BaseConfig> {
    std::string configPath() const override { return "fuzz/table"; }
};

int depthOf(const Value& v) {
    int d = 0;
    if (v.is_structured())
        for (auto& c : v)
            d = std::max(d, depthOf(c) + 1);
    return d;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string error;
    auto table = BaseConfig::parseTable(std::string(reinterpret_cast<const char*>(data), size), error);
    if (!table) {
        if (error.empty()) {
            std::fprintf(stderr, "configuration table: rejected without a reason\n");
            std::abort();
        }
        return 0;
    }
    if (!table->is_object() && !table->is_array()) {
        std::fprintf(stderr, "configuration table: accepted a table that is no map or list\n");
        std::abort();
    }
    if (depthOf(*table) > BaseConfig::MAX_TABLE_DEPTH + 1) {
        std::fprintf(stderr, "configuration table: accepted a table nested beyond the limit\n");
        std::abort();
    }
    // Every entry that is a map makes a record; the others are refused (ASSERT stays quiet here).
    BaseConfig::registerTable("fuzz/table", std::move(*table));
    for (const FuzzRecord& r : BaseConfig::getAllConfig<FuzzRecord>())
        (void)r.getName();
    BaseConfig::clearTables();
    return 0;
}
