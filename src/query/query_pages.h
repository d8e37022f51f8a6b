#pragma once

#include <string>

#include "catalogue/city_record.h"

// The one place that knows the city site: the addresses of its pages and the fragment each
// answer page yields once cut and cleaned. The texts typed by the user go into the address as
// they stand: GBK bytes, not trimmed, not percent-encoded.
namespace query {

enum class QueryKind { Transfer = 0, Line = 1, Station = 2 };

// Host of a city's pages: the record's `city` immediately followed by its `domain`. Workers
// take these two texts once, before they start, so a city change cannot tear them.
struct CityHost {
    std::string city;
    std::string domain;
};

// The host of a record's pages (hand it one snapshot of the current record).
CityHost CityHostOf(const catalogue::CityRecord& record);

std::string TransferAddress(const CityHost& host, const std::string& start_stop,
                            const std::string& end_stop);
// The same question asked by the return-trip link of a transfer answer: the two keys in the
// other order, q1 (the end stop) first.
std::string ReverseTransferAddress(const CityHost& host, const std::string& start_stop,
                                   const std::string& end_stop);
std::string LineAddress(const CityHost& host, const std::string& line_name);
std::string StationAddress(const CityHost& host, const std::string& stop_name);
// A page linked from an answer, by its path on the site (without the leading "/").
std::string LinkedPageAddress(const CityHost& host, const std::string& site_path);
// True for a link to the site's search script: in an answer, the return-trip link of a
// transfer, which is asked again as the reverse transfer rather than followed.
bool IsSearchLink(const std::string& address);

// The names of one category as comma-separated plain text: a stop category by its entry's
// value, a line category by its entry's index. Host and cid come from the one record given.
enum class CategoryKind { Stop, Line };
std::string CategoryNamesAddress(const catalogue::CityRecord& record, CategoryKind kind,
                                 int category);

// The answer fragment of each kind of page, script blocks removed (and, for the station and
// linked pages, the links that open with the removal marker). Empty when the markers are
// missing. A linked page loses only its script blocks without attributes.
std::string TransferFragment(const std::string& page);
std::string LineFragment(const std::string& page);
std::string StationFragment(const std::string& page);
std::string LinkedPageFragment(const std::string& page);

// Removes script blocks (and the marked links, when asked) from a fragment.
std::string CleanFragment(const std::string& fragment, bool remove_marked_links);

// Fetch + cut + clean in one step, as the query workers and the result window run them. An
// unreachable site gives the empty fragment.
std::string FetchTransferFragment(const CityHost& host, const std::string& start_stop,
                                  const std::string& end_stop);
std::string FetchReverseTransferFragment(const CityHost& host, const std::string& start_stop,
                                         const std::string& end_stop);
std::string FetchLineFragment(const CityHost& host, const std::string& line_name);
std::string FetchStationFragment(const CityHost& host, const std::string& stop_name);
std::string FetchLinkedPageFragment(const CityHost& host, const std::string& site_path);

}  // namespace query
