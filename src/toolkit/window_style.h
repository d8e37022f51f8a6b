#pragma once

#include <cstdint>

#include "toolkit/window_handle.h"

// A window's extended style and, with the layered style, its opacity.
namespace toolkit {

constexpr std::uint32_t kWsExLayered = 0x00080000;
constexpr std::uint32_t kLwaColourKey = 0x1;
constexpr std::uint32_t kLwaAlpha = 0x2;

void SetWindowExtendedStyle(WindowHandle window, std::uint32_t style);
std::uint32_t WindowExtendedStyle(WindowHandle window);

// Draws the whole window with `alpha` (0..255) of opacity; needs the layered style. Colour
// keys are not supported and are ignored.
bool SetLayeredWindowAttributes(WindowHandle window, std::uint32_t colour_key,
                                std::uint8_t alpha, std::uint32_t flags);
double WindowOpacity(WindowHandle window);

}  // namespace toolkit
