/*
 * Shows and clears balloon notices on the tray icon by rewriting the balloon fields of the shared
 * tray record and sending it as a modify request. Both public methods do their work inside
 * RunOnWindowThread. A notice that asks to be cleared arms a window timer under kNoticeTimerId,
 * and when it fires it calls ClearNotice. ClearNotice kills that timer before blanking the
 * balloon. The record's window and id must already have been set by the tray icon code.
 */
#include "desktop/notices.h"

#include "toolkit/notify_icon.h"
#include "toolkit/window_timers.h"
#include "toolkit/window_thread.h"

namespace desktop {

void Notices::ShowNotice(const std::string& title, const std::string& text, int icon_kind,
                         int delay_milliseconds, bool clear_afterwards) {
    toolkit::RunOnWindowThread([&] {
        PutInBalloon(title, text, icon_kind);
        if (!clear_afterwards) return;  // a clear still pending from an earlier notice stays
        // Counted from the showing: a new icon's balloon waits until the host has placed it.
        toolkit::WhenNotifyIconPlaced(
            state_.main_window_handle, state_.tray_icon_data.uID, [this, delay_milliseconds] {
                toolkit::SetWindowTimer(state_.main_window_handle, kNoticeTimerId, delay_milliseconds,
                                        [this](toolkit::WindowHandle, unsigned) { ClearNotice(); });
            });
    });
}

void Notices::ClearNotice() {
    toolkit::RunOnWindowThread([&] {
        toolkit::KillWindowTimer(state_.main_window_handle, kNoticeTimerId);
        // Empty title and text with no icon kind take the balloon down.
        PutInBalloon("", "", static_cast<int>(toolkit::kNiifNone));
    });
}

void Notices::PutInBalloon(const std::string& title, const std::string& text, int icon_kind) {
    toolkit::NotifyIconData& data = state_.tray_icon_data;
    // Only the info flag is set, so the modify request changes the balloon alone and leaves the
    // icon, tip and callback as they were added.
    data.uFlags = toolkit::kNifInfo;
    toolkit::CopyToField(data.szInfoTitle, toolkit::kInfoTitleSize, title);
    toolkit::CopyToField(data.szInfo, toolkit::kInfoSize, text);
    data.dwInfoFlags = static_cast<std::uint32_t>(icon_kind);
    toolkit::ShellNotifyIcon(toolkit::kNimModify, data);
}

}  // namespace desktop
