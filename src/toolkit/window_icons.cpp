#include "toolkit/window_icons.h"

#include <QIcon>

#include <vector>

namespace toolkit {
namespace {

// Icons handed out as handles live for the whole run, as a loaded icon resource would.
std::vector<QIcon>& Icons() {
    static std::vector<QIcon> icons;
    return icons;
}

}  // namespace

std::uintptr_t IconHandleFor(const QIcon& icon) {
    if (icon.isNull()) return 0;
    std::vector<QIcon>& icons = Icons();
    for (std::size_t i = 0; i < icons.size(); ++i) {
        if (icons[i].cacheKey() == icon.cacheKey()) return i + 1;
    }
    icons.push_back(icon);
    return icons.size();
}

QIcon IconForHandle(std::uintptr_t handle) {
    const std::vector<QIcon>& icons = Icons();
    return handle >= 1 && handle <= icons.size() ? icons[handle - 1] : QIcon();
}

}  // namespace toolkit
