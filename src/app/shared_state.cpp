/*
 * Empties the city record, city lists and news items, zeroes the news counters and releases the
 * tray.
 */
#include "app/shared_state.h"

namespace app {

void SharedState::Release() {
    city_record.Replace(catalogue::CityRecord{});
    city_lists = catalogue::CityLists{};
    news_titles.clear();
    news_links.clear();
    news_index = 0;
    news_interval = 0;
    tray.Release();
}

}  // namespace app
