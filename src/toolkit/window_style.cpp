/*
 * Records each window's extended style by handle and maps the layered style and its alpha onto the
 * widget's opacity. SetLayeredWindowAttributes acts only after SetWindowExtendedStyle has given
 * the window the layered bit.
 */
#include "toolkit/window_style.h"

#include <QWidget>

#include "toolkit/window_end_hooks.h"
#include "toolkit/window_registry.h"
#include "toolkit/window_thread.h"

namespace toolkit {
namespace {

KeptPerWindow<std::uint32_t>& ExtendedStyles() {
    static KeptPerWindow<std::uint32_t> styles;
    return styles;
}

}  // namespace

void SetWindowExtendedStyle(WindowHandle window, std::uint32_t style) {
    RunOnWindowThread([&] {
        QWidget* widget = WidgetOf(window);
        if (!widget) return;
        ExtendedStyles()[window] = style;
        // Without the layered style the window is opaque again.
        if (!(style & kWsExLayered)) widget->setWindowOpacity(1.0);
    });
}

std::uint32_t WindowExtendedStyle(WindowHandle window) {
    return CallOnWindowThread([&]() -> std::uint32_t {
        const std::uint32_t* style = ExtendedStyles().Find(window);
        // A window never given a style reads as 0.
        return style ? *style : 0;
    });
}

bool SetLayeredWindowAttributes(WindowHandle window, std::uint32_t, std::uint8_t alpha,
                                std::uint32_t flags) {
    return CallOnWindowThread([&] {
        QWidget* widget = WidgetOf(window);
        if (!widget || !(ExtendedStyles()[window] & kWsExLayered)) return false;
        // Alpha 128 gives 128 / 255, about 0.5. Without kLwaAlpha in flags the opacity stays as it
        // is and the call still succeeds.
        if (flags & kLwaAlpha) widget->setWindowOpacity(alpha / 255.0);
        return true;
    });
}

double WindowOpacity(WindowHandle window) {
    return CallOnWindowThread([&] {
        QWidget* widget = WidgetOf(window);
        // A handle that is not a live window reads as fully opaque, 1.0.
        return widget ? widget->windowOpacity() : 1.0;
    });
}

}  // namespace toolkit
