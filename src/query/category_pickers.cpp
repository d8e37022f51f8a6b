/*
 * Wires choice handlers on the pick lists: choosing a category fetches that category's names from
 * the network, refills the paired names list behind a prompt entry and reports the outcome on the
 * progress pane. Choosing a name copies it into the paired edit box, or restores the grey hint
 * when the prompt entry is chosen. A generation count kept per names list lets only the latest
 * fetch for a list fill it. The handlers capture `this`, so the object must outlive the controls
 * that hold them.
 */
#include "query/category_pickers.h"

#include "net/fetch_page.h"
#include "net/text_pieces.h"
#include "query/input_hints.h"
#include "toolkit/colours.h"
#include "toolkit/edit_box.h"
#include "toolkit/pick_list.h"
#include "toolkit/status_bar.h"

namespace query {
namespace {

constexpr const char* kStartNamesPrompt = "请选择起点名称";
constexpr const char* kLineNamesPrompt = "选择线路名称";
constexpr const char* kStopNamesPrompt = "选择站点名称";

}  // namespace

CategoryPickers::CategoryPickers(const PickerControls& controls, catalogue::CurrentCity& city)
    : c_(controls), city_(city) {}

void CategoryPickers::Bind() {
    c_.组合框1.on_entry_chosen = [this] { PickStopCategory(c_.组合框1, c_.组合框2, kStartNamesPrompt); };
    c_.组合框3.on_entry_chosen = [this] { PickStopCategory(c_.组合框3, c_.组合框4, kStartNamesPrompt); };
    c_.组合框7.on_entry_chosen = [this] { PickStopCategory(c_.组合框7, c_.组合框8, kStopNamesPrompt); };
    c_.组合框5.on_entry_chosen = [this] { PickLineCategory(); };
    c_.组合框2.on_entry_chosen = [this] {
        PickName(c_.组合框2, kStartNamesPrompt, c_.编辑框1, kStartStopHint);
    };
    c_.组合框4.on_entry_chosen = [this] {
        PickName(c_.组合框4, kStartNamesPrompt, c_.编辑框2, kEndStopHint);
    };
    c_.组合框6.on_entry_chosen = [this] {
        PickName(c_.组合框6, kLineNamesPrompt, c_.编辑框3, kLineHint);
    };
    c_.组合框8.on_entry_chosen = [this] {
        PickName(c_.组合框8, kStopNamesPrompt, c_.编辑框4, kStopHint);
    };
}

bool CategoryPickers::FetchNames(CategoryKind kind, int category, const toolkit::PickList& names,
                                 std::string& body) {
    // Each fetch bumps the list's count before it starts. If fetches 1 and 2 start for the same
    // list and fetch 1 finishes last, the count then reads 2, so fetch 1 returns false and leaves
    // the list to fetch 2.
    const int generation = ++generations_[&names];
    bool whole = false;
    body = net::FetchPage(CategoryNamesAddress(city_.Snapshot(), kind, category), &whole);
    // A list cut short would end in half a name and pass for the whole list: no answer instead.
    if (!whole) body.clear();
    return generations_[&names] == generation;
}

void CategoryPickers::ReportPieces(std::size_t pieces) {
    // Any piece counts as success, even when every piece is blank and nothing was added.
    c_.progress_pane.SetText(pieces > 0 ? "数据查询完成" : "数据查询失败！");
}

void CategoryPickers::PickStopCategory(toolkit::PickList& categories, toolkit::PickList& names,
                                       const char* names_prompt) {
    c_.progress_pane.SetText("数据查询中...");
    // Stop lists are emptied before the fetch, so a failed or superseded fetch leaves only the
    // prompt entry.
    names.Clear();
    names.AddEntry(names_prompt);
    const int current = categories.CurrentIndex();
    // With no entry selected, the category sent is -1.
    const int value = current < 0 ? -1 : categories.EntryValue(current);
    std::string body;
    if (!FetchNames(CategoryKind::Stop, value, names, body)) return;
    const std::vector<std::string> pieces = net::SplitText(body, ",");
    for (const std::string& piece : pieces) {
        if (!net::TrimBlanks(piece).empty()) names.AddEntry(piece);  // stop names as given
    }
    names.SetCurrentIndex(0);
    ReportPieces(pieces.size());
}

void CategoryPickers::PickLineCategory() {
    c_.progress_pane.SetText("数据查询中...");
    std::string body;
    // Line categories send the position in the list, not the entry's stored value as stop
    // categories do.
    if (!FetchNames(CategoryKind::Line, c_.组合框5.CurrentIndex(), c_.组合框6, body)) return;
    const std::vector<std::string> pieces = net::SplitText(body, ",");
    // Until the answer is in, the list keeps its old names.
    c_.组合框6.Clear();
    c_.组合框6.AddEntry(kLineNamesPrompt);
    for (const std::string& piece : pieces) {
        const std::string trimmed = net::TrimBlanks(piece);
        if (!trimmed.empty()) c_.组合框6.AddEntry(trimmed);
    }
    c_.组合框6.SetCurrentIndex(0);
    ReportPieces(pieces.size());
}

void CategoryPickers::PickName(toolkit::PickList& names, const char* prompt, toolkit::EditBox& box,
                               const char* hint) {
    const std::string chosen = names.Text();
    // The match is by text, so a name spelled exactly like the prompt also brings back the grey
    // hint.
    if (chosen != prompt) {
        box.SetTextColour(toolkit::kBlack);
        box.SetText(chosen);
    } else {
        box.SetTextColour(toolkit::kGrey);
        box.SetText(hint);
    }
}

}  // namespace query
