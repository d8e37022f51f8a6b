/*
 * Checks the query helpers that build search addresses, cut the result part out of fetched pages,
 * and fetch it. The address and fragment cases are table-driven: each named case pairs a helper's
 * output with the exact expected text, and the case name becomes the test name. The fetch tests
 * point a CityHost at a local RecordingServer whose handler returns canned pages. They then read
 * back the recorded request target and Host header to see what was asked for. A missing site, an
 * unset city or a page lacking the expected markers must each yield an empty fragment.
 */
#include "query/query_pages.h"

#include <gtest/gtest.h>

#include "support/recording_server.h"

namespace {

using query::CityHost;
using testsupport::RecordingServer;
using testsupport::Reply;

// Sets only status and body on the reply, which is all these tests need to vary.
Reply Page(int status, const std::string& body) {
    Reply reply;
    reply.status = status;
    reply.body = body;
    return reply;
}

const CityHost kHost{"beijing", ".bus.localhost:18080"};
// The record supplies both the cid and the label: cid "021" with label "shanghai" produce
// shanghai.bus.localhost:18080/city1.php?t=021/p3 for stop category 3, and CityHostOf takes its
// host from it.
const catalogue::CityRecord kRecord{"021", "shanghai", "上海", ".bus.localhost:18080", "", ""};

struct AddressCase {
    const char* name;
    std::string address;
    std::string expected;
};

class QueryPagesAddress : public ::testing::TestWithParam<AddressCase> {};

// The texts typed by the user go in as they stand.
TEST_P(QueryPagesAddress, IsBuiltByteForByte) {
    EXPECT_EQ(GetParam().address, GetParam().expected);
}

// Nothing is percent-encoded at this layer: blanks and brackets stay as typed, and the reverse
// transfer puts q1 before q. An empty CityHost leaves nothing between the slashes, and category
// index 0 still appears as pp0.
INSTANTIATE_TEST_SUITE_P(
    Cases, QueryPagesAddress,
    ::testing::Values(
        AddressCase{"transfer", query::TransferAddress(kHost, "永定门", "奥体中心"),
                    "http://beijing.bus.localhost:18080/so.php?k=p2p&q=永定门&q1=奥体中心"},
        AddressCase{"reverse_transfer_q1_first",
                    query::ReverseTransferAddress(kHost, "永定门", "奥体中心"),
                    "http://beijing.bus.localhost:18080/so.php?k=p2p&q1=奥体中心&q=永定门"},
        AddressCase{"line_blanks_kept", query::LineAddress(kHost, " 11路 "),
                    "http://beijing.bus.localhost:18080/so.php?k=pp&q= 11路 "},
        AddressCase{"station_hint_as_typed", query::StationAddress(kHost, "请输入站点(如:天安门)"),
                    "http://beijing.bus.localhost:18080/so.php?k=p&q=请输入站点(如:天安门)"},
        AddressCase{"linked_page", query::LinkedPageAddress(kHost, "x_1.html"),
                    "http://beijing.bus.localhost:18080/x_1.html"},
        AddressCase{"stop_category_names",
                    query::CategoryNamesAddress(kRecord, query::CategoryKind::Stop, 3),
                    "http://shanghai.bus.localhost:18080/city1.php?t=021/p3"},
        AddressCase{"line_category_names_prompt_entry",
                    query::CategoryNamesAddress(kRecord, query::CategoryKind::Line, 0),
                    "http://shanghai.bus.localhost:18080/city1.php?t=021/pp0"},
        AddressCase{"no_city_chosen", query::LineAddress(CityHost{}, "1"),
                    "http:///so.php?k=pp&q=1"},
        AddressCase{"host_of_a_record", query::LineAddress(query::CityHostOf(kRecord), "1"),
                    "http://shanghai.bus.localhost:18080/so.php?k=pp&q=1"}),
    [](const auto& info) { return std::string(info.param.name); });

// The transfer cut must run from <ul id="re_con" to its closing </ul> and drop the script inside
// it. The leading script and the footer divs lie outside that span and must not appear.
const std::string kTransferPage =
    "<html><script>top()</script><div class=\"left\"><ul id=\"re_con\" class=\"r\">"
    "<li>乘坐<a href=\"/x_1.html\">1路</a></li><script>var n=1;</script>"
    "<li><a href=\"so.php?k=p2p&q1=a&q=b\">返程</a></li></ul>"
    "</div><div id=\"ftad\">foot</div><div id=\"x\"></div></html>";

// The line cut starts after the left div's opening tag and stops just before the first </ul>, so
// the second list never appears; the script between heading and list is removed.
const std::string kLinePage =
    "<div class=\"left\"><h3>11路</h3><script>ad()</script><ul><li>永定门</li></ul>"
    "<ul><li>second list</li></ul><div id=\"ftad\"></div>";

// The station cut runs from the left div's content up to the ftad div, so the left div's closing
// tag stays in. Both ad links, including the one wrapping markup, and the typed script are
// removed.
const std::string kStationPage =
    "<div class=\"left\"><p>天安门</p><a class=\"ad\" href=\"http://ad\">广告</a>"
    "<a href=\"/x_2.html\">2路</a><script type=\"text/javascript\">x()</script>"
    "<a class=\"ad\" href=\"http://ad2\"><b>买</b></a></div><div id=\"ftad\">ads</div>";

// Linked pages keep their typed script blocks; the bare one and the ad go.
const std::string kLinkedPage =
    "<div class=\"left\"><h3>11路</h3><script>ad()</script><a href=\"/z_1.html\">永定门</a>"
    "<script type=\"text/javascript\">kept()</script><a class=\"ad\" href=\"http://ad\">广告</a>"
    "</div><div id=\"ftad\">ads</div>";

struct FragmentCase {
    const char* name;
    std::string (*cut)(const std::string&);
    std::string page;
    std::string expected;
};

class QueryPagesFragment : public ::testing::TestWithParam<FragmentCase> {};

TEST_P(QueryPagesFragment, CutsAndCleans) {
    EXPECT_EQ(GetParam().cut(GetParam().page), GetParam().expected);
}

// The last four cases feed pages that lack a start or end marker, including an empty page; each
// must give an empty string, not a partial cut.
INSTANTIATE_TEST_SUITE_P(
    Cases, QueryPagesFragment,
    ::testing::Values(
        FragmentCase{"transfer", query::TransferFragment, kTransferPage,
                     "<ul id=\"re_con\" class=\"r\"><li>乘坐<a href=\"/x_1.html\">1路</a></li>"
                     "<li><a href=\"so.php?k=p2p&q1=a&q=b\">返程</a></li></ul>"},
        FragmentCase{"line", query::LineFragment, kLinePage, "<h3>11路</h3><ul><li>永定门</li>"},
        FragmentCase{"station", query::StationFragment, kStationPage,
                     "<p>天安门</p><a href=\"/x_2.html\">2路</a></div>"},
        FragmentCase{"linked_page", query::LinkedPageFragment, kLinkedPage,
                     "<h3>11路</h3><a href=\"/z_1.html\">永定门</a>"
                     "<script type=\"text/javascript\">kept()</script></div>"},
        FragmentCase{"transfer_without_markers", query::TransferFragment, kLinePage, ""},
        FragmentCase{"line_without_markers", query::LineFragment, "<ul></ul>", ""},
        FragmentCase{"station_without_end", query::StationFragment, "<div class=\"left\">x", ""},
        FragmentCase{"empty_page", query::StationFragment, "", ""}),
    [](const auto& info) { return std::string(info.param.name); });

class QueryPagesFetch : public ::testing::Test {
protected:
    // server_ is declared before host_ and so is built first, which lets host_ put the server's
    // ephemeral port into its suffix.
    QueryPagesFetch() : host_{"beijing", ".localhost:" + std::to_string(server_.port())} {}
    // Requests() returns a copy, and back() needs at least one recorded request.
    std::string LastTarget() { return server_.Requests().back().target; }

    RecordingServer server_;
    CityHost host_;
};

TEST_F(QueryPagesFetch, TransferAsksTheCityHostAndShowsTheList) {
    server_.SetHandler([](const auto&) { return Page(200, kTransferPage); });
    const std::string fragment = query::FetchTransferFragment(host_, "永定门", "奥体中心");
    EXPECT_EQ(fragment.rfind("<ul id=\"re_con\"", 0), 0u);
    EXPECT_EQ(fragment.find("<script"), std::string::npos);
    EXPECT_EQ(LastTarget(), "/so.php?k=p2p&q=永定门&q1=奥体中心");  // GBK bytes, raw
    // The city label reaches the server only through the Host header, since the target holds just
    // the path and query.
    EXPECT_EQ(server_.Requests().back().Header("Host"), "beijing.localhost:" + std::to_string(server_.port()));
}

TEST_F(QueryPagesFetch, LineAndStationPages) {
    server_.SetHandler([](const testsupport::RecordedRequest& request) {
        // Line queries carry k=pp and station queries carry k=p, so one handler serves both pages
        // by looking for that marker.
        return Page(200, request.target.find("k=pp") != std::string::npos ? kLinePage : kStationPage);
    });
    EXPECT_EQ(query::FetchLineFragment(host_, "11路"), "<h3>11路</h3><ul><li>永定门</li>");
    EXPECT_EQ(LastTarget(), "/so.php?k=pp&q=11路");
    EXPECT_EQ(query::FetchStationFragment(host_, "天安门"), "<p>天安门</p><a href=\"/x_2.html\">2路</a></div>");
    EXPECT_EQ(LastTarget(), "/so.php?k=p&q=天安门");
}

TEST_F(QueryPagesFetch, BlanksInTheTextAreEscapedSoTheRequestStaysWhole) {
    // No handler is set, so the server sends a default Reply; only the recorded target matters
    // here.
    query::FetchLineFragment(host_, "1 路");
    // Only the blank is escaped; the non-ASCII bytes still go out raw.
    EXPECT_EQ(LastTarget(), "/so.php?k=pp&q=1%20路");
}

TEST_F(QueryPagesFetch, ErrorPageWithoutMarkersGivesAnEmptyFragment) {
    // The 404 body lacks the left div, so the empty result follows from the cut alone.
    server_.SetHandler([](const auto&) { return Page(404, "<html>not found</html>"); });
    EXPECT_EQ(query::FetchStationFragment(host_, "x"), "");
}

TEST(QueryPages, UnreachableSiteGivesAnEmptyFragment) {
    int closed_port;
    {
        // The server is destroyed at the end of this block, leaving a port number that it no
        // longer listens on.
        RecordingServer gone;
        closed_port = gone.port();
    }
    const CityHost host{"beijing", ".localhost:" + std::to_string(closed_port)};
    EXPECT_EQ(query::FetchTransferFragment(host, "a", "b"), "");
    EXPECT_EQ(query::FetchLineFragment(CityHost{"", ""}, "1"), "");  // no city chosen yet
}

}  // namespace
