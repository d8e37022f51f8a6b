/*
 * Runs the window that shows query answers: a browser view over the result page file, above a
 * two-pane status bar. Pane 0 shows the view's status text, which is the link under the mouse, and
 * pane 1 shows its load progress. Every link clicked in an answer comes through
 * InterceptNavigation. A search link swaps the transfer's start and end and asks the site for the
 * return trip, and any other link fetches the linked page; both answers replace the page file's
 * content through ResultPage::Show.
 */
#include "query/result_window.h"

#include <cstdio>

#include "net/text_search.h"
#include "query/query_pages.h"
#include "toolkit/edit_box.h"
#include "toolkit/pick_list.h"

namespace query {
namespace {

toolkit::WindowStyle ResultWindowStyle() {
    toolkit::WindowStyle style;
    style.esc_requests_close = true;
    return style;
}

// The view reports progress in hundredths of a percent, with 10000 as its maximum. So 2550 gives
// "完成进度：25.5%" and 10000 gives "完成进度：100%".
std::string ProgressText(int value) {
    char number[64];
    std::snprintf(number, sizeof number, "%.13g", value / 100.0);
    return std::string("完成进度：") + number + "%";
}

}  // namespace

ResultWindow::ResultWindow(const TransferInputs& inputs, catalogue::CurrentCity& city,
                           ResultPage& page)
    : window(ResultWindowStyle()),
      互联网浏览器1(window.widget()),
      状态条1(window.widget()),
      inputs_(inputs),
      city_(city),
      page_(page) {
    互联网浏览器1.SetGeometry(0, 0, 792, 553);
    window.on_created = [this] { SetUpResultWindow(); };
    window.on_resized = [this] { LayOutResultWindow(); };
    互联网浏览器1.on_before_navigate = [this](const std::string& address) {
        InterceptNavigation(address);
        return true;  // never cancelled: the page file is what the view shows in the end
    };
    互联网浏览器1.on_progress = [this](int value, int) { ShowLoadProgress(value); };
    互联网浏览器1.on_status_text = [this](const std::string& text) { ShowStatusText(text); };
}

bool ResultWindow::IsOpen() const { return window.Loaded(); }

void ResultWindow::Open(toolkit::Window& owner) {
    window.SetCaption("");
    window.Load(&owner);
}

// Runs each time the window is created, so it resets the size to 800 by 600, centres the window
// and puts both panes back to their finished texts.
void ResultWindow::SetUpResultWindow() {
    window.SetGeometry(window.Left(), window.Top(), 800, 600);
    window.SetState(toolkit::WindowState::Centred);
    // Panes are made once; a window opened again keeps its two.
    if (状态条1.PaneCount() == 0) {
        状态条1.AddPane("完成", window.Width() / 2);
        状态条1.AddPane("完成进度：100%", window.Width());
    } else {
        状态条1.SetPaneText(0, "完成");
        状态条1.SetPaneText(1, "完成进度：100%");
        状态条1.SetPaneWidth(0, window.Width() / 2);
        状态条1.SetPaneWidth(1, window.Width());
    }
}

void ResultWindow::LayOutResultWindow() {
    互联网浏览器1.SetGeometry(0, 0, window.Width() - 8, 状态条1.Top());
    状态条1.SetPaneWidth(0, window.Width() / 2);
    状态条1.SetPaneWidth(1, window.Width() / 2);
}

void ResultWindow::ShowStatusText(const std::string& text) { 状态条1.SetPaneText(0, text); }

void ResultWindow::ShowLoadProgress(int value) { 状态条1.SetPaneText(1, ProgressText(value)); }

void ResultWindow::InterceptNavigation(const std::string& address) {
    // Showing a page also passes through before-navigate, with the page file's own path. Without
    // this return, every answer shown would be taken as a clicked link and fetched again.
    if (net::FindText(address, kResultPageName) != net::npos) return;
    if (IsSearchLink(address)) {
        ReverseTransfer();
    } else {
        FollowLink(address);
    }
}

// Both the stop texts and the category choices are swapped, so the main window's boxes show the
// return trip; the fetch then uses the swapped texts.
void ResultWindow::ReverseTransfer() {
    const std::string start = inputs_.start_stop.Text();
    inputs_.start_stop.SetText(inputs_.end_stop.Text());
    inputs_.end_stop.SetText(start);
    const int start_category = inputs_.start_category.CurrentIndex();
    inputs_.start_category.SetCurrentIndex(inputs_.end_category.CurrentIndex());
    inputs_.end_category.SetCurrentIndex(start_category);

    page_.Show(FetchReverseTransferFragment(CityHostOf(city_.Snapshot()), inputs_.start_stop.Text(),
                                            inputs_.end_stop.Text()));
}

std::string ResultWindow::SitePathOf(const std::string& address) const {
    // The view reports links as addresses resolved against the page file ("file:///x_1.html"
    // for the site's root-relative "/x_1.html"): the site path is what follows the scheme's
    // "file:///", or the address less its first three characters in any other form.
    const std::string file_scheme = "file:///";
    if (address.rfind(file_scheme, 0) == 0) return address.substr(file_scheme.size());
    return address.size() > 3 ? address.substr(3) : std::string();
}

void ResultWindow::FollowLink(const std::string& address) {
    page_.Show(FetchLinkedPageFragment(CityHostOf(city_.Snapshot()), SitePathOf(address)));
}

}  // namespace query
