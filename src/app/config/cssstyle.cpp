// The style sets of the game's marked-up texts.
#include "src/app/config/cssstyle.h"

#include "src/framework/GlobalEnum.h"

const std::map<std::string, StyleSet> cssstyle = {
    {"alter",
     {
         {"red", {std::nullopt, std::nullopt, COLOR_RED}},
         {"green", {std::nullopt, std::nullopt, engine::Color3B{0x2f, 0xa8, 0x1a}}},
         // A darker green that still reads on the light panels.
         {"greend", {std::nullopt, std::nullopt, engine::Color3B{0x1d, 0x6e, 0x10}}},
         {"green_32", {std::nullopt, 32.0f, engine::Color3B{0x2f, 0xa8, 0x1a}}},
         {"yellow", {std::nullopt, std::nullopt, COLOR_YELLOW}},
         {"blue", {std::nullopt, std::nullopt, COLOR_ACID_BLUE}},
     }},
};

std::optional<StyleSet> getStyleSet(const std::string& name) {
    auto it = cssstyle.find(name);
    if (it == cssstyle.end()) return std::nullopt;
    return it->second;
}
