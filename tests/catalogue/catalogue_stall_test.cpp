// Catalogue pages full of markers that are never closed, which once cost seconds of matching
// on the window thread: the windows keep answering and the update ends soon after the page.
#include <QElapsedTimer>

#include "support/stall_meter.h"
#include "update_fixture.h"

namespace {

using catalogue_test::CataloguePage;
using catalogue_test::CityLine;

std::string Repeated(const std::string& unit, std::size_t size) {
    std::string text;
    while (text.size() < size) text += unit;
    return text;
}

class CatalogueStallTest : public catalogue_test::UpdateFixture {};

TEST_F(CatalogueStallTest, UnclosedMarkersNeitherFreezeTheWindowsNorHoldUpTheUpdate) {
    // Each marker the update looks for, opened and never closed: 2 MB.
    const std::string unclosed = Repeated("<a href=x<h1>x<ul>x", 2'000'000);
    struct Case {
        const char* what;
        std::string page;
        const char* end;  // the progress pane at the end
    };
    const Case cases[] = {
        {"nothing closed", unclosed, "更新失败..."},
        {"each closing text once, before everything", "><strong></h1></ul>" + unclosed,
         "更新失败..."},
        {"a province, then the unclosed markers", CataloguePage({{"P0", {"A"}}}) + unclosed,
         "更新完成..."},
    };
    for (const Case& c : cases) {
        Serve({c.page}, {CityLine("A")});
        testsupport::StallMeter meter;
        QElapsedTimer clock;
        clock.start();
        meter.Start();
        RunUpdate();
        meter.Stop();
        // Generous bounds for a shared machine; the aim is 50 ms and a few ms.
        EXPECT_LT(meter.LongestGapMs(), 200.0) << c.what;
        EXPECT_LT(clock.elapsed(), 2000) << c.what;
        EXPECT_EQ(status_.PaneText(1), c.end) << c.what;
    }
    EXPECT_EQ(dir_.Read("data/P0/A"), CityLine("A"));
}

}  // namespace
