#pragma once

#include "toolkit/window_handle.h"

// The shape of a window: the part of it that is drawn and takes the mouse.
namespace toolkit {

// Limits the window to the rectangle (0, 0, width, height) with corners rounded by ellipses
// of corner_width x corner_height (0 x 0 is a plain rectangle).
bool SetRoundRectRegion(WindowHandle window, int width, int height, int corner_width,
                        int corner_height);

struct RegionShape {
    bool set = false;
    int width = 0;
    int height = 0;
    int corner_width = 0;
    int corner_height = 0;
};
RegionShape WindowRegion(WindowHandle window);

}  // namespace toolkit
