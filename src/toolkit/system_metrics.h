#pragma once

// Sizes of the screen, as the desktop reports them.
namespace toolkit {

enum SystemMetric { kSmCxScreen = 0, kSmCyScreen = 1 };
int GetSystemMetrics(SystemMetric metric);

}  // namespace toolkit
