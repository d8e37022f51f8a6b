#include "catalogue/catalogue_download.h"

#include <boost/regex.hpp>
#include <exception>
#include <string_view>

#include "catalogue/store_paths.h"
#include "net/fetch_page.h"
#include "net/text_helpers.h"
#include "platform/files.h"
#include "platform/run_beside_events.h"
#include "toolkit/pick_list.h"
#include "toolkit/status_bar.h"
#include "toolkit/tab_control.h"
#include "toolkit/window_thread.h"

namespace catalogue {
namespace {


// What the catalogue page offers.
constexpr const char* kScriptLinkPattern = "<a href=(.*?)><strong>";  // one per city script
constexpr const char* kHeadingPattern = "<h1>(.*?)</h1>";             // the provinces
constexpr const char* kBlockPattern = "<ul>(.*?)</ul>";  // a first block, then one per province
constexpr const char* kCityNamePattern = "<strong>(.*?)</strong>";  // inside a block
constexpr const char* kTitleHeading = ">Kelvane";  // the page's title, no province

constexpr const char* kReading = "读取网络配置文件...";
constexpr const char* kReadingScripts = "读取网络配置文件...|";
constexpr const char* kAnalysing = "分析网络配置文件...";
constexpr const char* kSaving = "保存网络配置文件...";

// The plain text that ends every match of `pattern`: what follows its last ')' when that holds
// no metacharacter and nothing before it can pick another ending or look past the end of a
// match (alternation, anchors, escapes, "(?" and "(*" constructs). Empty when there is none.
std::string ClosingText(const std::string& pattern) {
    const std::size_t last_paren = pattern.rfind(')');
    if (last_paren == std::string::npos) return {};
    const std::string_view head(pattern.data(), last_paren);
    const std::string_view tail = std::string_view(pattern).substr(last_paren + 1);
    if (tail.find_first_of("\\^$.|?*+()[]{}") != std::string_view::npos) return {};
    if (head.find_first_of("|$\\") != std::string_view::npos) return {};
    if (head.find("(?") != std::string_view::npos || head.find("(*") != std::string_view::npos) {
        return {};
    }
    return std::string(tail);
}

// FindAllGroups on a helper thread while the calling thread keeps running its events: a long
// page must not freeze the windows. Both texts are the caller's and outlive the scan.
std::vector<std::string> FindAllGroupsBesideEvents(const std::string& text,
                                                   const std::string& pattern) {
    std::vector<std::string> groups;
    platform::RunWhileProcessingEvents([&] { groups = FindAllGroups(text, pattern); });
    return groups;
}

}  // namespace

std::vector<std::string> FindAllGroups(const std::string& text, const std::string& pattern) {
    std::vector<std::string> groups;
    try {
        const boost::regex expression(
            pattern, boost::regex::perl | boost::regex::mod_s | boost::regex::no_mod_m);
        // Every match ends with the closing text, so none ends after its last occurrence. Without
        // this bound each unclosed opening marker would make a lazy group scan to the end of the
        // text: quadratic time on a page of them.
        auto end = text.end();
        if (const std::string closing = ClosingText(pattern); !closing.empty()) {
            const std::size_t last = text.rfind(closing);
            end = last == std::string::npos ? text.begin() : text.begin() + last + closing.size();
        }
        for (boost::sregex_iterator match(text.begin(), end, expression), done; match != done;
             ++match) {
            groups.push_back((*match)[1].str());
        }
    } catch (const std::exception&) {
        // Boost gives up on a text that would take too long or too much memory to match.
        // A part of the matches would pass for the whole list, so there are none.
        groups.clear();
    }
    return groups;
}

CatalogueDownload::CatalogueDownload(const UpdateControls& controls,
                                     const net::RemoteAddresses& addresses,
                                     StorePaths store, ShowNoticeFn show_notice,
                                     CitySplit& split)
    : c_(controls),
      addresses_(addresses),
      store_(std::move(store)),
      show_notice_(std::move(show_notice)),
      split_(split) {}

std::string CatalogueDownload::FetchCataloguePage(bool& whole) const {
    return net::FetchPage(net::ConvertByteList(addresses_.catalogue_page), &whole);
}

void CatalogueDownload::DownloadCatalogue() {
    toolkit::RunOnWindowThread([&] {
        if (!split_.BeginUpdate()) return;  // one update at a time
        c_.query_pages.SetEnabled(false);
        c_.progress_pane.SetText(kReading);
        bool whole = false;
        const std::string page = FetchCataloguePage(whole);
        // A page cut short would list too few provinces or cities: nothing is replaced then.
        if (!whole) {
            if (!toolkit::WindowThreadClosed()) split_.EndFailedUpdate();
            return;
        }
        const std::size_t scripts = FindAllGroupsBesideEvents(page, kScriptLinkPattern).size();
        const std::vector<std::string> headings = FindAllGroupsBesideEvents(page, kHeadingPattern);
        c_.headings.Clear();
        for (const std::string& heading : headings) {
            if (heading != kTitleHeading) c_.headings.AddEntry(heading);
        }
        c_.progress_pane.SetText(kAnalysing);
        ShowUpdateNotice(show_notice_, kAnalysing);
        c_.headings.SetCurrentIndex(0);
        ShowUpdateNotice(show_notice_, kReadingScripts);
        const bool written = WriteCityScripts(scripts);
        if (toolkit::WindowThreadClosed()) return;  // the program ended during the download
        if (!written) {
            split_.EndFailedUpdate();
            return;
        }
        CollectProvinceCities();
    });
}

bool CatalogueDownload::WriteCityScripts(std::size_t count) {
    const std::string& path = store_.download;
    // Created empty, then each body appended as it arrives: one script in memory at a time.
    if (!platform::WriteWholeFile(path, "")) return false;
    for (std::size_t j = 1; j <= count && !toolkit::WindowThreadClosed(); ++j) {
        bool whole = false;
        const std::string body = net::FetchPage(
            net::ConvertByteList(addresses_.city_script_base) + std::to_string(j) + ".js", &whole);
        c_.progress_pane.SetText(kReadingScripts + body);
        // Half a script would end in half a city line, and that line would replace a good file.
        if (!whole || !platform::AppendToFile(path, body + "\r\n")) return false;
    }
    return true;
}

void CatalogueDownload::CollectProvinceCities() {
    bool whole = false;
    const std::string page = FetchCataloguePage(whole);
    const std::vector<std::string> blocks =
        whole ? FindAllGroupsBesideEvents(page, kBlockPattern) : std::vector<std::string>();
    int province = -1;
    if (!toolkit::RunOnWindowThread([&] { province = c_.headings.CurrentIndex(); })) return;
    // The first block belongs to no province: province k has block k + 1 (from 0).
    if (province < 0 || static_cast<std::size_t>(province) + 1 >= blocks.size()) {
        split_.EndFailedUpdate();
        return;
    }
    const std::vector<std::string> names =
        FindAllGroupsBesideEvents(blocks[province + 1], kCityNamePattern);
    const bool listed = toolkit::RunOnWindowThread([&] {
        c_.city_names.Clear();
        ShowUpdateNotice(show_notice_, kSaving);
        for (const std::string& name : names) {
            c_.city_names.AddEntry(name);
            c_.progress_pane.SetText(kSaving + std::string("|") + name);
        }
    });
    if (listed) split_.StartCitySplit();
}

}  // namespace catalogue
