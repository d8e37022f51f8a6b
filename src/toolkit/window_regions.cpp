#include "toolkit/window_regions.h"

#include <QRegion>
#include <QWidget>

#include <algorithm>
#include <cmath>

#include "toolkit/window_end_hooks.h"
#include "toolkit/window_registry.h"
#include "toolkit/window_thread.h"

namespace toolkit {
namespace {

KeptPerWindow<RegionShape>& Regions() {
    static KeptPerWindow<RegionShape> regions;
    return regions;
}

// A rounded rectangle as the desktop's round-rectangle regions have it: each corner is a
// quarter of an ellipse through the centres of the corner box's outer pixels, and a pixel
// stays only when it lies wholly inside. A 5 x 5 corner cuts two pixels of the edge row and
// one of the next (antialiased drawing would cut one pixel only).
QRegion RoundRectRegion(int width, int height, int corner_width, int corner_height) {
    corner_width = std::min(corner_width, width);
    corner_height = std::min(corner_height, height);
    if (corner_width < 2 || corner_height < 2) return QRegion(0, 0, width, height);
    const double rx = (corner_width - 1) / 2.0;
    const double ry = (corner_height - 1) / 2.0;
    const int cut_rows = corner_height / 2;
    QRegion region(0, cut_rows, width, height - 2 * cut_rows);
    for (int row = 0; row < cut_rows; ++row) {
        const double dy = (ry - row) / ry;
        const double half = rx * std::sqrt(std::max(0.0, 1.0 - dy * dy));
        const int inset = static_cast<int>(std::ceil(rx - half - 1e-9));
        region += QRect(inset, row, width - 2 * inset, 1);
        region += QRect(inset, height - 1 - row, width - 2 * inset, 1);
    }
    return region;
}

}  // namespace

bool SetRoundRectRegion(WindowHandle window, int width, int height, int corner_width,
                        int corner_height) {
    return CallOnWindowThread([&] {
        QWidget* widget = WidgetOf(window);
        if (!widget || width <= 0 || height <= 0) return false;
        const QRegion region = RoundRectRegion(width, height, corner_width, corner_height);
        widget->setMask(region);
        Regions()[window] = RegionShape{true, width, height, corner_width, corner_height};
        return true;
    });
}

RegionShape WindowRegion(WindowHandle window) {
    return CallOnWindowThread([&] {
        const RegionShape* region = Regions().Find(window);
        return region ? *region : RegionShape{};
    });
}

}  // namespace toolkit
