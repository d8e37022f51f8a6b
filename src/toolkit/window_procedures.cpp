/*
 * Keeps a replaceable message procedure for each live top-level window and delivers numbered
 * messages to it on the window thread. InstalledProcedures holds only the slots that were
 * replaced. A window with no entry, or with an empty one, falls back to DefaultProcedure, which
 * answers the small-icon query and runs the destroyed event. SendWindowMessage looks the procedure
 * up afresh for each message, so a replacement installed by SetWindowProcedure takes effect from
 * the next message. Message numbers registered by name come from a counter kept apart from the
 * windows.
 */
#include "toolkit/window_procedures.h"

#include <QIcon>
#include <QWidget>

#include <map>
#include <mutex>
#include <utility>
#include <vector>

#include "toolkit/window.h"
#include "toolkit/window_end_hooks.h"
#include "toolkit/window_icons.h"
#include "toolkit/window_registry.h"
#include "toolkit/window_thread.h"

namespace toolkit {
namespace {

constexpr unsigned kFirstRegisteredMessage = 0xC000;
constexpr unsigned kLastRegisteredMessage = 0xFFFF;

// The procedures installed in place of the default one (empty: the default again).
KeptPerWindow<WindowProcedure>& InstalledProcedures() {
    // Created on first use and reached only through CallOnWindowThread, so only the window thread
    // touches it.
    static KeptPerWindow<WindowProcedure> procedures;
    return procedures;
}

MessageResult DefaultProcedure(WindowHandle handle, unsigned message, std::uintptr_t wparam,
                               std::intptr_t) {
    Window* window = FindWindow(handle);
    // A handle whose window is gone answers 0 to every message, kWmDestroy included.
    if (!window) return 0;
    if (message == kWmGetIcon && wparam == kIconSmall) {
        const QIcon icon = window->widget()->windowIcon();
        // An icon with no available sizes counts as no icon and answers 0 rather than a handle.
        if (icon.availableSizes().isEmpty()) return 0;
        return static_cast<MessageResult>(IconHandleFor(icon));
    }
    if (message == kWmDestroy && window->on_destroyed) window->on_destroyed();
    return 0;
}

}  // namespace

// Asked for from any thread, so its numbers have a lock of their own.
unsigned RegisterWindowMessage(const std::string& name) {
    static std::mutex mutex;
    static std::map<std::string, unsigned> numbers;
    std::lock_guard<std::mutex> lock(mutex);
    const auto found = numbers.find(name);
    if (found != numbers.end()) return found->second;
    // Numbers go out in the order names are first asked for: the first name gets 0xC000 and the
    // second 0xC001. After 16384 names the next would be 0x10000, past the range, so that name and
    // every later new one get 0. An empty name also gets 0 and is not stored, so it uses up no
    // number.
    const unsigned number = kFirstRegisteredMessage + static_cast<unsigned>(numbers.size());
    if (number > kLastRegisteredMessage || name.empty()) return 0;
    numbers.emplace(name, number);
    return number;
}

WindowProcedure SetWindowProcedure(WindowHandle window, WindowProcedure procedure) {
    return CallOnWindowThread([&]() -> WindowProcedure {
        if (!FindWindow(window)) return {};
        WindowProcedure& installed = InstalledProcedures()[window];
        // The first replacement hands back DefaultProcedure, so a procedure that passes messages
        // on to the one it replaced always has something to call.
        WindowProcedure previous = installed ? std::move(installed) : DefaultProcedure;
        installed = std::move(procedure);
        return previous;
    });
}

WindowProcedure GetWindowProcedure(WindowHandle window) {
    return CallOnWindowThread([&]() -> WindowProcedure {
        if (!FindWindow(window)) return {};
        const WindowProcedure* installed = InstalledProcedures().Find(window);
        // An empty stored slot, left by installing an empty procedure, means the default.
        if (installed && *installed) return *installed;
        return DefaultProcedure;
    });
}

MessageResult CallWindowProcedure(const WindowProcedure& procedure, WindowHandle window,
                                  unsigned message, std::uintptr_t wparam, std::intptr_t lparam) {
    if (!procedure) return 0;
    return procedure(window, message, wparam, lparam);
}

MessageResult SendWindowMessage(WindowHandle window, unsigned message, std::uintptr_t wparam,
                                std::intptr_t lparam) {
    return CallOnWindowThread([&]() -> MessageResult {
        // A copy: the procedure may replace itself while it runs.
        const WindowProcedure procedure = GetWindowProcedure(window);
        return procedure ? procedure(window, message, wparam, lparam) : 0;
    });
}

void BroadcastWindowMessage(unsigned message, std::uintptr_t wparam, std::intptr_t lparam) {
    RunOnWindowThread([&] {
        std::vector<WindowHandle> handles;
        // Handles are gathered before any message goes out, so a procedure that creates or
        // destroys windows does not disturb the registry walk. A handle whose window died in the
        // meantime gets 0 from SendWindowMessage.
        ForEachWindow([&](Window& window) { handles.push_back(window.Handle()); });
        for (WindowHandle handle : handles) SendWindowMessage(handle, message, wparam, lparam);
    });
}

}  // namespace toolkit
