#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>

#include "answer.h"
#include "app/remote_config.h"
#include "app/version.h"
#include "data_set.h"
#include "fuzz_support.h"
#include "maker_pages.h"
#include "net/text_helpers.h"
#include "raw_http.h"
#include "request_target.h"
#include "toolkit/message_box.h"
#include "toolkit/shell_open.h"

namespace {

constexpr const char* kIntervalMarker = "A:visitim { time: ";

int Milliseconds(std::int64_t seconds) {
    const std::int64_t ms = seconds * 1000;
    if (ms > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
    if (ms < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
    return static_cast<int>(ms);
}

// Any page: whole seconds, or the nearest end of an int; nothing without the setting.
void CheckAnyPage(const std::string& page) {
    const int interval = app::NewsIntervalOf(page);
    FUZZ_CHECK(interval % 1000 == 0 || interval == std::numeric_limits<int>::max() ||
               interval == std::numeric_limits<int>::min());
    if (page.find(kIntervalMarker) == std::string::npos) FUZZ_CHECK(interval == 0);
}

// The maker's configuration page as the site writes it, fetched and read by the program's
// whole check: the interval comes through, and the update question comes exactly when the
// announced version is another one.
void CheckSitePage(int seconds, const std::string& version) {
    static const site::DataSet no_data;
    site::MakerSettings settings;
    settings.news_interval_seconds = seconds;
    settings.announce_version = version;
    const site::Answer answer =
        site::MakerPage(no_data, settings, site::ParseTarget("/config.css"));
    fuzz::ReplayServer& server = fuzz::ReplayServer::Instance();
    server.SetReply(site::SerializeAnswer(answer, false));

    const std::string download = "http://ostrel.localhost/download.html";
    int interval = -1, asked = 0, ended = 0;
    std::string opened;
    toolkit::MessageBox message_box;
    message_box.answerer = [&](const std::string&, const std::string&) {
        ++asked;
        return true;
    };
    toolkit::Shell shell;
    shell.opener = [&](const std::string& address) { opened = address; };
    app::CheckRemoteConfig({net::ConvertByteList(server.Origin() + "/config.css"),
                            net::ConvertByteList(download), interval, message_box, shell,
                            [&] { ++ended; }});

    FUZZ_CHECK(app::NewsIntervalOf(answer.body) == Milliseconds(seconds));
    FUZZ_CHECK(interval == Milliseconds(seconds));
    const bool other_version = !version.empty() && version != app::kProgramVersion;
    FUZZ_CHECK(asked == (other_version ? 1 : 0));
    FUZZ_CHECK(opened == (other_version ? download : ""));
    FUZZ_CHECK(ended == asked);
}

}  // namespace

// Input: any page; read again as 4 bytes of seconds and the letters of a version.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    CheckAnyPage(fuzz::AsText(data, size));
    if (size < 4) return 0;
    std::int32_t seconds;
    std::memcpy(&seconds, data, sizeof seconds);
    std::string version;  // a version is letters, digits, '.' and '-'
    for (std::size_t i = 4; i < size; ++i) {
        const char c = static_cast<char>(data[i]);
        if ((c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
            c == '.' || c == '-') {
            version += c;
        }
    }
    CheckSitePage(seconds, version);
    return 0;
}
