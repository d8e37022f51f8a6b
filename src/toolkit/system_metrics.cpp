/*
 * Reports the primary screen's full size in pixels; any metric but the width gives the height, and
 * no screen gives 0.
 */
#include "toolkit/system_metrics.h"

#include <QGuiApplication>
#include <QRect>
#include <QScreen>

#include "toolkit/window_thread.h"

namespace toolkit {

int GetSystemMetrics(SystemMetric metric) {
    return CallOnWindowThread([&] {
        const QScreen* screen = QGuiApplication::primaryScreen();
        if (!screen) return 0;
        const QRect area = screen->geometry();
        return metric == kSmCxScreen ? area.width() : area.height();
    });
}

}  // namespace toolkit
