#pragma once

#include <cstdint>

class QIcon;

// Inside the toolkit: icons travel between windows and the notification area as handles;
// 0 is no icon. Window thread only.
namespace toolkit {

std::uintptr_t IconHandleFor(const QIcon& icon);
QIcon IconForHandle(std::uintptr_t handle);

}  // namespace toolkit
