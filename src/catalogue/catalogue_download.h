#pragma once

#include <string>
#include <vector>

#include "catalogue/city_split.h"
#include "catalogue/store_paths.h"
#include "catalogue/update_notice.h"
#include "net/remote_sites.h"

// The first stage of the catalogue update: the catalogue page, its province headings and the
// numbered city scripts into tmp.dat, then each province's city names for the split.
namespace catalogue {

// Group 1 of every match of `pattern` in `text`, from the start, without overlapping.
// Case-sensitive, "." matches line breaks too, "^" and "$" anchor only at the ends of the
// whole text. When the pattern ends in plain text after its last group, as the catalogue's
// "<h1>(.*?)</h1>" does, nothing past the last occurrence of that text is searched, so a page
// of unclosed markers costs time in proportion to its length. A text the matcher still gives
// up on gives no groups at all, never a part of them.
std::vector<std::string> FindAllGroups(const std::string& text, const std::string& pattern);

class CatalogueDownload {
public:
    CatalogueDownload(const UpdateControls& controls, const net::RemoteAddresses& addresses,
                      StorePaths store, ShowNoticeFn show_notice, CitySplit& split);

    // The click handler of 更新 and the Yes of the two questions. Runs on the window thread
    // (whoever calls it) and returns once the first split has started; the update goes on in
    // the background. While an update runs, a second start does nothing. A catalogue page or
    // city script that did not arrive whole, or a tmp.dat that cannot be written, ends the
    // update as failed before any city file is replaced.
    void DownloadCatalogue();

    // Lists the cities of the selected province in 组合框10 and starts its split. Runs on the
    // window thread for the first province and on the previous split's thread for the others.
    // Without the province's block in the catalogue page (a failed fetch, a page cut short, no
    // headings) the update ends as failed.
    void CollectProvinceCities();

private:
    std::string FetchCataloguePage(bool& whole) const;
    // Scripts 1 to count into tmp.dat; false when one did not arrive whole or was not written.
    bool WriteCityScripts(std::size_t count);

    UpdateControls c_;
    net::RemoteAddresses addresses_;
    StorePaths store_;
    ShowNoticeFn show_notice_;
    CitySplit& split_;
};

}  // namespace catalogue
