#include "catalogue/city_split.h"

#include <thread>
#include <vector>

#include "catalogue/city_record.h"
#include "catalogue/store_paths.h"
#include "net/text_search.h"
#include "platform/files.h"
#include "platform/gbk_names.h"
#include "platform/profile.h"
#include "toolkit/pick_list.h"
#include "toolkit/status_bar.h"
#include "toolkit/tab_control.h"
#include "toolkit/window.h"
#include "toolkit/window_thread.h"

namespace catalogue {
namespace {

constexpr int kEndNoticeMs = 3000;

void Run(const std::function<void()>& step) {
    if (step) step();
}

// What one split reads of the working lists, in one visit to the window thread.
struct ProvinceWork {
    std::string province;
    std::vector<std::string> city_names;
    bool last = true;  // the selected heading is the last one
};

bool NamesAHost(const std::string& line) {
    const CityRecord record = ParseCityLine(line);
    return !record.city.empty() && !record.domain.empty();
}

}  // namespace

bool IsStoreName(const std::string& name) {
    if (name.empty() || name == "." || name == ".." || !platform::IsGbkText(name)) return false;
    // The system's converter reads 0x80 alone as a character, while the text rules take it for
    // the first byte of two: a '\\' after it would be hidden from the check below.
    if (name.find('\x80') != std::string::npos) return false;
    // '/' and a zero byte are never part of a GBK character; a backslash may be the second byte
    // of one, and only a whole one counts (in valid GBK the boundaries are certain).
    return name.find_first_of(std::string_view("/\0", 2)) == std::string::npos &&
           net::FindText(name, "\\") == net::npos;
}

CitySplit::CitySplit(const UpdateControls& controls, StorePaths store, Clock clock,
                     ShowNoticeFn show_notice, SplitSteps steps)
    : c_(controls),
      store_(std::move(store)),
      clock_(std::move(clock)),
      show_notice_(std::move(show_notice)),
      steps_(std::move(steps)) {}

bool CitySplit::BeginUpdate() {
    bool running = false;
    return update_running_.compare_exchange_strong(running, true);
}

void CitySplit::ReleaseUpdate() {
    lines_.reset();
    update_running_ = false;
}

void CitySplit::StartCitySplit() {
    ++running_splits_;
    std::thread([this] {
        SplitProvinceFiles();
        --running_splits_;
    }).detach();
}

void CitySplit::SplitProvinceFiles() {
    ProvinceWork work;
    const bool read = toolkit::RunOnWindowThread([&] {
        work.province = c_.headings.Text();
        for (int i = 0; i < c_.city_names.Count(); ++i) {
            work.city_names.push_back(c_.city_names.EntryText(i));
        }
        work.last = c_.headings.CurrentIndex() >= c_.headings.Count() - 1;
    });
    if (!read) return;  // the program is ending

    const std::string& data = store_.data;
    bool stored = platform::CreateDirectory(data);
    if (!lines_) lines_ = CityLineIndex::FromFile(store_.download);
    // Names come from the site: one that would lead out of the data directory, or that the
    // file system could not hold as it stands, is skipped. A province directory is made only
    // for a city found, by the write itself.
    if (stored && IsStoreName(work.province)) {
        for (const std::string& name : work.city_names) {
            if (!IsStoreName(name)) continue;
            const std::string* line = lines_->FirstLineWith(name);
            // A line without its host (a script cut short) must never replace a good file.
            if (line == nullptr || !NamesAHost(*line)) continue;
            if (!platform::WriteFileInSubdirectory(data, work.province, name, *line)) {
                stored = false;  // a full disk, a link, a file we may not write
                break;
            }
        }
    }
    if (!stored) {
        EndFailedUpdate();
        return;
    }

    if (work.last) {
        EndUpdate();
        return;
    }
    const bool moved_on = toolkit::RunOnWindowThread(
        [&] { c_.headings.SetCurrentIndex(c_.headings.CurrentIndex() + 1); });
    if (moved_on) Run(steps_.collect_next_province);
}

bool CitySplit::ReportEnd(const std::string& text) {
    return toolkit::RunOnWindowThread([&] {
        c_.progress_pane.SetText(text);
        ShowUpdateNotice(show_notice_, text, kEndNoticeMs);
        c_.query_pages.SetEnabled(true);
    });
}

void CitySplit::ShowMainWindowCentred() {
    toolkit::RunOnWindowThread([&] {
        c_.main_window.SetVisible(true);
        c_.main_window.SetState(toolkit::WindowState::Centred);
    });
}

void CitySplit::EndUpdate() {
    // Stamped before the end is told: an update whose time could not be kept has not ended
    // well, and saying so first would pass a failure off as success.
    if (!platform::WritePrivateProfileString(kSettingsSection, kUpdateKey,
                                             FormatDateTime(clock_()),
                                             store_.settings)) {
        EndFailedUpdate();
        return;
    }
    if (!ReportEnd("更新完成...")) return;
    platform::DeleteFile(store_.download);
    Run(steps_.rebuild_city_lists);
    ReleaseUpdate();
    // On the window thread as a whole: its question is the window's, and a Yes starts the
    // next download there.
    toolkit::RunOnWindowThread([&] { Run(steps_.check_freshness); });
    ShowMainWindowCentred();
}

void CitySplit::EndFailedUpdate() {
    if (!ReportEnd("更新失败...")) return;
    platform::DeleteFile(store_.download);
    ReleaseUpdate();
    ShowMainWindowCentred();
}

}  // namespace catalogue
