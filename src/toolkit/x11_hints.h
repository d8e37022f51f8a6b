#pragma once

// What the program tells an X11 window manager about its top-level windows beyond what Qt
// says itself: the stacking and taskbar wishes of _NET_WM_STATE and an empty title. Written
// straight to the X server, because changing these through Qt's window flags makes Qt
// destroy and re-create the native window at the next show. Off X11 (the offscreen platform
// of the tests) every call does nothing.
class QWidget;

namespace toolkit::x11 {

bool OnX11();

// For a window about to be mapped: writes its _NET_WM_STATE wishes, which the window manager
// reads when it maps the window (Qt merges its own states in at the show). Needed before each
// show: a window manager drops the property of a window that was hidden.
void SetStateBeforeMap(QWidget& window, bool above, bool skip_taskbar);

// For a mapped window: asks the window manager to add or remove "above".
void RequestAbove(QWidget& window, bool above);

// An empty title stays empty: Qt would put the application name in its place.
void SetEmptyTitle(QWidget& window);

// The frame a window manager put round a mapped window (_NET_FRAME_EXTENTS: left, right, top,
// bottom), as soon as it is known, which is before Qt knows it. False when there is none.
bool FrameExtents(QWidget& window, int extents[4]);

// Runs `changed` with the native window id whenever a window manager sets the frame of one of
// the program's windows. Installed once; a later call replaces the routine.
void WatchFrameExtents(void (*changed)(unsigned long window));

// Whether the program's XEmbed tray icons have been given a place by the tray host (their
// native window has a parent other than the root). True off X11, and when there is no such
// icon (hosts of the StatusNotifierItem protocol embed nothing).
bool TrayIconsEmbedded();

}  // namespace toolkit::x11
