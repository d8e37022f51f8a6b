#include "query/query_pages.h"

#include "net/fetch_page.h"
#include "net/remote_sites.h"
#include "net/text_helpers.h"
#include "net/text_search.h"

namespace query {
namespace {

// Every city page holds its content between these two.
constexpr const char* kContentStart = "<div class=\"left\">";
constexpr const char* kFooterAdStart = "<div id=\"ftad\"";

std::string PageAddress(const CityHost& host, const std::string& path_and_query) {
    return "http://" + host.city + host.domain + path_and_query;
}

// Removes each block that opens with the marker text, built from its byte list by
// net::ConvertByteList, up to the next "</a>".
std::string RemoveMarkedLinks(const std::string& fragment) {
    return net::RemoveBlocks(fragment, net::ConvertByteList(net::kRemovedLinkMarker), "</a>");
}

}  // namespace

CityHost CityHostOf(const catalogue::CityRecord& record) {
    return CityHost{record.city, record.domain};
}

std::string TransferAddress(const CityHost& host, const std::string& start_stop,
                            const std::string& end_stop) {
    // In a transfer search, q holds the start stop and q1 the end stop; the reverse form below
    // asks with the same two keys written in the other order.
    return PageAddress(host, "/so.php?k=p2p&q=" + start_stop + "&q1=" + end_stop);
}

std::string ReverseTransferAddress(const CityHost& host, const std::string& start_stop,
                                   const std::string& end_stop) {
    return PageAddress(host, "/so.php?k=p2p&q1=" + end_stop + "&q=" + start_stop);
}

std::string LineAddress(const CityHost& host, const std::string& line_name) {
    return PageAddress(host, "/so.php?k=pp&q=" + line_name);
}

std::string StationAddress(const CityHost& host, const std::string& stop_name) {
    return PageAddress(host, "/so.php?k=p&q=" + stop_name);
}

std::string LinkedPageAddress(const CityHost& host, const std::string& site_path) {
    return PageAddress(host, "/" + site_path);
}

bool IsSearchLink(const std::string& address) {
    return net::FindText(address, "so.php") != net::npos;
}

// The list path is "/p" for stops and "/pp" for lines, followed directly by the category number.
// For example, cid "12", CategoryKind::Line and category 3 give the path "/city1.php?t=12/pp3".
std::string CategoryNamesAddress(const catalogue::CityRecord& record, CategoryKind kind,
                                 int category) {
    const std::string list = kind == CategoryKind::Stop ? "/p" : "/pp";
    return PageAddress(CityHostOf(record),
                       "/city1.php?t=" + record.cid + list + std::to_string(category));
}

// Script blocks are removed first, so a marked link that lies inside a script block goes with that
// block.
std::string CleanFragment(const std::string& fragment, bool remove_marked_links) {
    std::string cleaned = net::RemoveBlocks(fragment, "<script", "</script>");
    return remove_marked_links ? RemoveMarkedLinks(cleaned) : cleaned;
}

std::string TransferFragment(const std::string& page) {
    // The list's own opening tag stays: the fragment is shown as a whole list.
    return CleanFragment(net::CutBetween(page, "<ul id=\"re_con\"", "</div><div id", true), false);
}

// A line answer ends at the first "</ul>" after the content start, so only the first list on the
// page is kept.
std::string LineFragment(const std::string& page) {
    return CleanFragment(net::CutBetween(page, kContentStart, "</ul>"), false);
}

// A station answer runs from the content start to the footer advertisement, and it also loses the
// marked links.
std::string StationFragment(const std::string& page) {
    return CleanFragment(net::CutBetween(page, kContentStart, kFooterAdStart), true);
}

std::string LinkedPageFragment(const std::string& page) {
    const std::string fragment = net::CutBetween(page, kContentStart, kFooterAdStart);
    // "<script>", not "<script": linked pages have always kept their <script type=...> blocks.
    return RemoveMarkedLinks(net::RemoveBlocks(fragment, "<script>", "</script>"));
}

std::string FetchTransferFragment(const CityHost& host, const std::string& start_stop,
                                  const std::string& end_stop) {
    return TransferFragment(net::FetchPage(TransferAddress(host, start_stop, end_stop)));
}

std::string FetchReverseTransferFragment(const CityHost& host, const std::string& start_stop,
                                         const std::string& end_stop) {
    return TransferFragment(net::FetchPage(ReverseTransferAddress(host, start_stop, end_stop)));
}

std::string FetchLineFragment(const CityHost& host, const std::string& line_name) {
    return LineFragment(net::FetchPage(LineAddress(host, line_name)));
}

std::string FetchStationFragment(const CityHost& host, const std::string& stop_name) {
    return StationFragment(net::FetchPage(StationAddress(host, stop_name)));
}

std::string FetchLinkedPageFragment(const CityHost& host, const std::string& site_path) {
    return LinkedPageFragment(net::FetchPage(LinkedPageAddress(host, site_path)));
}

}  // namespace query
