// The global settings of the framework: design size, overlay order, text defaults, alignment codes,
// anchor points and the global colour palette.
#pragma once

#include "engine/base/Types.h"
#include "engine/core/Scheduler.h"

#include <string>

/// The design resolution in design units, origin bottom left.
struct VSize {
    float w = 640;
    float h = 960;
};

/// The design size, read from the engine when the framework loads (initGlobalEnum).
inline VSize UI_VSIZE;
/// The engine's global scheduler, for per-frame callbacks of framework components.
inline engine::Scheduler* pScheduler = nullptr;

/// Base drawing order of overlays (alerts stack upward from it).
inline constexpr int TOP_ORDER = 2000;
/// Default font size of every text factory.
inline constexpr int DEFAULT_SIZE = 24;
/// Default font name of every text factory and of panel texts.
inline const std::string DEFAULT_FONT = "Helvetica";
/// Default text colour: white.
inline constexpr engine::Color3B DEFAULT_COLOR{0xff, 0xff, 0xff};

// Alignment codes of the text components (the last four are spelled ALGIN).
inline constexpr int ALIGN_CENTER = 0;
inline constexpr int ALIGN_LEFT = 1;
inline constexpr int ALIGN_RIGHT = 2;
inline constexpr int ALIGN_TOP = 3;
inline constexpr int ALIGN_BOTTOM = 4;
inline constexpr int ALGIN_BOTTOM_LEFT = 5;
inline constexpr int ALGIN_BOTTOM_RIGHT = 6;
inline constexpr int ALGIN_TOP_LEFT = 7;
inline constexpr int ALGIN_TOP_RIGHT = 8;

// Anchor points as fractions of a node's size.
inline constexpr engine::Vec2 ANCHOR_CENTER{0.5f, 0.5f};
inline constexpr engine::Vec2 ANCHOR_TOP_LEFT{0, 1};
inline constexpr engine::Vec2 ANCHOR_TOP_CENTER{0.5f, 1};
inline constexpr engine::Vec2 ANCHOR_TOP_RIGHT{1, 1};
inline constexpr engine::Vec2 ANCHOR_CENTER_LEFT{0, 0.5f};
inline constexpr engine::Vec2 ANCHOR_CENTER_RIGHT{1, 0.5f};
inline constexpr engine::Vec2 ANCHOR_BOTTOM_LEFT{0, 0};
inline constexpr engine::Vec2 ANCHOR_BOTTOM_RIGHT{1, 0};
inline constexpr engine::Vec2 ANCHOR_BOTTOM_CENTER{0.5f, 0};

// The global colour palette (display has a second one of its own).
inline constexpr engine::Color3B COLOR_BROWN{0x48, 0x1e, 0x05};
inline constexpr engine::Color3B COLOR_BLACK{0x00, 0x00, 0x00};
inline constexpr engine::Color3B COLOR_ACID_BLUE{0x40, 0xb2, 0xe8};
inline constexpr engine::Color3B COLOR_GRASS_GREEN{0x60, 0xe3, 0x34};
inline constexpr engine::Color3B COLOR_RED{0xfa, 0x49, 0x3c};
inline constexpr engine::Color3B COLOR_GRAY{0xd7, 0xd8, 0xd6};
inline constexpr engine::Color3B COLOR_DEEP_GRAY{0x6b, 0x6a, 0x6a};
inline constexpr engine::Color3B COLOR_YELLOW{0xf0, 0xd6, 0x46};

/// Reads the design size and the scheduler from the engine (the framework loader calls it).
void initGlobalEnum();
/// True on a tall screen: a design height of exactly 1136.
inline bool isTallScreen() {
    return UI_VSIZE.h == 1136;
}
