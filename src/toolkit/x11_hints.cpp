/*
 * Sets and reads window-manager hints for top-level widgets through Qt's XCB connection, using the
 * EWMH and ICCCM properties. Every entry point first asks Connection, so off X11 each call does
 * nothing or gives a neutral answer. SetStateBeforeMap rewrites a window's _NET_WM_STATE list and
 * WM_HINTS before the window is shown. RequestAbove asks the running window manager to change the
 * above state of a mapped window. FrameExtents reads the frame sizes, and WatchFrameExtents
 * reports their changes through one native event filter. Writes are followed by xcb_flush so they
 * reach the server before the caller goes on.
 */
#include "toolkit/x11_hints.h"

#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QByteArray>
#include <QWidget>
#include <QtGui/qguiapplication_platform.h>

#include <xcb/xcb.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace toolkit::x11 {
namespace {

xcb_connection_t* Connection() {
    // Null when there is no GUI application or its platform is not X11.
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}

xcb_atom_t Atom(xcb_connection_t* c, const char* name) {
    // only_if_exists is 0, so the server creates an atom that does not exist yet; each call is a
    // round trip to the server.
    const xcb_intern_atom_cookie_t cookie = xcb_intern_atom(c, 0, static_cast<std::uint16_t>(std::strlen(name)), name);
    std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> reply(
        xcb_intern_atom_reply(c, cookie, nullptr), &std::free);
    // A failed reply gives XCB_ATOM_NONE.
    return reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
}

xcb_window_t RootOf(xcb_connection_t* c) {
    // The root window of the first screen.
    return xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
}

std::vector<xcb_atom_t> ReadAtoms(xcb_connection_t* c, xcb_window_t window, xcb_atom_t property) {
    const xcb_get_property_cookie_t cookie =
        xcb_get_property(c, 0, window, property, XCB_ATOM_ATOM, 0, 1024);
    std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)> reply(
        xcb_get_property_reply(c, cookie, nullptr), &std::free);
    if (!reply || reply->format != 32 || reply->type != XCB_ATOM_ATOM) return {};
    const auto* atoms = static_cast<const xcb_atom_t*>(xcb_get_property_value(reply.get()));
    // The value length is in bytes, so dividing by 4 gives the atom count.
    return std::vector<xcb_atom_t>(atoms, atoms + xcb_get_property_value_length(reply.get()) / 4);
}

void Keep(std::vector<xcb_atom_t>& atoms, xcb_atom_t atom, bool wanted) {
    // Removing every copy first leaves the atom at most once, at the end of the list when it is
    // wanted.
    std::erase(atoms, atom);
    if (wanted) atoms.push_back(atom);
}

// A window once minimised keeps "iconic" as its initial state in WM_HINTS when its
// state changes while it is hidden, and a window manager would map it minimised. Windows here
// are always mapped in the normal state (a minimise comes after the show).
void MapInNormalState(xcb_connection_t* c, xcb_window_t window) {
    constexpr std::uint32_t kStateHint = 1u << 1;
    constexpr std::uint32_t kNormalState = 1;
    // WM_HINTS has nine 32-bit fields: index 0 holds the flags and index 2 the initial state. A
    // window without the property starts from all zeros.
    std::uint32_t hints[9] = {};
    const xcb_get_property_cookie_t cookie =
        xcb_get_property(c, 0, window, XCB_ATOM_WM_HINTS, XCB_ATOM_WM_HINTS, 0, 9);
    std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)> reply(
        xcb_get_property_reply(c, cookie, nullptr), &std::free);
    if (reply && reply->format == 32) {
        // Copies at most the 36 bytes the array holds.
        const int length = std::min(xcb_get_property_value_length(reply.get()), int{sizeof hints});
        std::memcpy(hints, xcb_get_property_value(reply.get()), static_cast<std::size_t>(length));
    }
    // When the hints already ask for the normal state, nothing is written.
    if ((hints[0] & kStateHint) && hints[2] == kNormalState) return;
    hints[0] |= kStateHint;
    hints[2] = kNormalState;
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, window, XCB_ATOM_WM_HINTS, XCB_ATOM_WM_HINTS, 32, 9,
                        hints);
}

}  // namespace

bool OnX11() { return Connection() != nullptr; }

void SetStateBeforeMap(QWidget& window, bool above, bool skip_taskbar) {
    xcb_connection_t* c = Connection();
    if (!c) return;
    // winId creates the native window if it does not exist yet, and the properties need one.
    const auto id = static_cast<xcb_window_t>(window.winId());
    const xcb_atom_t state = Atom(c, "_NET_WM_STATE");
    std::vector<xcb_atom_t> atoms = ReadAtoms(c, id, state);
    // A window minimised and then withdrawn may still carry the window manager's "hidden"
    // (written back here before the manager erased it); mapped with it, the window would
    // come up minimised and be hidden again at once.
    Keep(atoms, Atom(c, "_NET_WM_STATE_HIDDEN"), false);
    Keep(atoms, Atom(c, "_NET_WM_STATE_ABOVE"), above);
    Keep(atoms, Atom(c, "_NET_WM_STATE_SKIP_TASKBAR"), skip_taskbar);
    // A window kept off the taskbar is kept off the pager as well.
    Keep(atoms, Atom(c, "_NET_WM_STATE_SKIP_PAGER"), skip_taskbar);
    // Replaces the whole list, so state atoms that were read back and not touched above are kept.
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, id, state, XCB_ATOM_ATOM, 32,
                        static_cast<std::uint32_t>(atoms.size()), atoms.data());
    MapInNormalState(c, id);
    xcb_flush(c);
}

void RequestAbove(QWidget& window, bool above) {
    xcb_connection_t* c = Connection();
    if (!c) return;
    xcb_client_message_event_t event{};
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = 32;
    event.window = static_cast<xcb_window_t>(window.winId());
    event.type = Atom(c, "_NET_WM_STATE");
    event.data.data32[0] = above ? 1 : 0;  // _NET_WM_STATE_ADD / _REMOVE
    event.data.data32[1] = Atom(c, "_NET_WM_STATE_ABOVE");
    event.data.data32[3] = 1;  // from an application
    // Sent to the root with the substructure masks, the way a window manager receives state
    // requests for mapped windows.
    xcb_send_event(c, 0, RootOf(c),
                   XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&event));
    xcb_flush(c);
}

void SetEmptyTitle(QWidget& window) {
    xcb_connection_t* c = Connection();
    if (!c) return;
    const auto id = static_cast<xcb_window_t>(window.winId());
    // Both the UTF-8 title and the legacy WM_NAME are set to zero-length values.
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, id, Atom(c, "_NET_WM_NAME"),
                        Atom(c, "UTF8_STRING"), 8, 0, "");
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, id, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 8, 0, "");
    xcb_flush(c);
}

bool FrameExtents(QWidget& window, int extents[4]) {
    xcb_connection_t* c = Connection();
    // Checking the created attribute first keeps winId from creating a native window just to read
    // a property.
    if (!c || !window.testAttribute(Qt::WA_WState_Created)) return false;
    const xcb_get_property_cookie_t cookie =
        xcb_get_property(c, 0, static_cast<xcb_window_t>(window.winId()),
                         Atom(c, "_NET_FRAME_EXTENTS"), XCB_ATOM_CARDINAL, 0, 4);
    std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)> reply(
        xcb_get_property_reply(c, cookie, nullptr), &std::free);
    // Expects four CARDINALs of 4 bytes each: left, right, top and bottom, in the order EWMH gives
    // them.
    if (!reply || reply->format != 32 || xcb_get_property_value_length(reply.get()) != 16) return false;
    const auto* values = static_cast<const std::uint32_t*>(xcb_get_property_value(reply.get()));
    for (int i = 0; i < 4; ++i) extents[i] = static_cast<int>(values[i]);
    return true;
}

namespace {

class FrameExtentsFilter : public QAbstractNativeEventFilter {
public:
    void (*changed)(unsigned long) = nullptr;
    xcb_atom_t atom = XCB_ATOM_NONE;

    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
        // The filter returns false in every case, so Qt still handles each event as well.
        if (type != "xcb_generic_event_t" || !changed) return false;
        const auto* event = static_cast<const xcb_generic_event_t*>(message);
        // Masking with 0x7F drops the bit X sets on events sent by other clients, so sent property
        // notices count too.
        if ((event->response_type & 0x7F) != XCB_PROPERTY_NOTIFY) return false;
        const auto* property = static_cast<const xcb_property_notify_event_t*>(message);
        // The window id goes to the callback as an unsigned long.
        if (property->atom == atom) changed(property->window);
        return false;
    }
};

}  // namespace

void WatchFrameExtents(void (*changed)(unsigned long window)) {
    xcb_connection_t* c = Connection();
    if (!c) return;
    // One filter serves the whole program: it is installed on the first call and never removed,
    // and later calls only swap the callback.
    static FrameExtentsFilter* filter = nullptr;
    if (!filter) {
        filter = new FrameExtentsFilter;
        filter->atom = Atom(c, "_NET_FRAME_EXTENTS");
        qApp->installNativeEventFilter(filter);
    }
    filter->changed = changed;
}

bool TrayIconsEmbedded() {
    xcb_connection_t* c = Connection();
    if (!c) return true;
    const xcb_window_t root = RootOf(c);
    // Only tray icon widgets that already have a native window are checked.
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        // Qt's XEmbed icon is a widget of its own class; nothing public names it.
        if (!widget->inherits("QSystemTrayIconSys") || !widget->testAttribute(Qt::WA_WState_Created)) {
            continue;
        }
        const xcb_query_tree_cookie_t cookie =
            xcb_query_tree(c, static_cast<xcb_window_t>(widget->winId()));
        std::unique_ptr<xcb_query_tree_reply_t, decltype(&std::free)> reply(
            xcb_query_tree_reply(c, cookie, nullptr), &std::free);
        // An icon window still parented to the root was never taken in by a tray, and a failed
        // query counts the same way. With no such icons, or off X11, the answer is true.
        if (!reply || reply->parent == root) return false;
    }
    return true;
}

}  // namespace toolkit::x11
