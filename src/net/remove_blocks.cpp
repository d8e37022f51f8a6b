// RemoveBlocks: delete the block from the first start marker through the next end marker,
// wherever its exact text occurs, and begin again from the top, until no start marker is left.
//
// Done literally, every block costs a pass over the whole rest of the page: 40,000 distinct
// script blocks in 0.9 MB took seconds. The same result comes from one pass that keeps what
// it has read in `out`, like a stack, and settles each block when its end marker arrives:
//  - The blocks the literal rule makes are found in page order, so each gets a number, its
//    time. A later copy of a block was deleted at that block's time, if it was already whole
//    then: a deletion joins the text around it, and a copy whose bytes were joined at a later
//    time did not exist when its block was deleted. So each join in `out` keeps the time of
//    the deletion that made it, and a copy counts only if the joins inside it are older. A
//    text may have been a block at several times; the earliest time that fits is the one.
//  - When an end marker arrives, every start marker still open in `out` ends there. The one
//    deleted first is the copy of the oldest block among them; with none, the earliest open
//    start is the first start marker of the text as the literal rule would see it, so its
//    block is the next new one.
// This holds for markers that cannot overlap themselves or each other and are ASCII, as the
// program's are: then a deletion never moves a character boundary, and no marker hides in
// another. Other markers take the literal route.
#include "net/text_helpers.h"

#include <algorithm>
#include <cstdint>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "net/text_search.h"
#include "platform/gbk_bytes.h"

namespace net {
namespace {

// Deletes every occurrence of `block` (at character boundaries) in one pass.
std::string DeleteAll(const std::string& text, std::string_view block) {
    std::string out;
    out.reserve(text.size());
    std::size_t copied = 0;
    for (std::size_t pos = FindText(text, block); pos != npos;
         pos = FindText(text, block, pos + block.size())) {
        out.append(text, copied, pos - copied);
        copied = pos + block.size();
    }
    out.append(text, copied, npos);
    return out;
}

bool IsAscii(std::string_view text) {
    return std::all_of(text.begin(), text.end(),
                       [](char c) { return !platform::IsLeadByte(c); });
}

// True when some end of `a` is a beginning of `b` (a == b counts only for two texts).
bool Overlap(std::string_view a, std::string_view b, bool same) {
    const std::size_t longest = std::min(a.size(), b.size()) - (same ? 1 : 0);
    for (std::size_t k = 1; k <= longest; ++k) {
        if (a.substr(a.size() - k) == b.substr(0, k)) return true;
    }
    return false;
}

bool OnePassCovers(std::string_view start, std::string_view end) {
    return !start.empty() && !end.empty() && IsAscii(start) && IsAscii(end) &&
           start.find(end) == npos && end.find(start) == npos && !Overlap(start, end, false) &&
           !Overlap(end, start, false) && !Overlap(start, start, true) && !Overlap(end, end, true);
}

// Each text that was a new block, with the times it was one (rising). An open-addressing
// table over one arena: a page may make tens of thousands of blocks, and a node per block
// costs a cache miss per look-up.
class BlockTable {
public:
    struct Times {
        std::uint32_t first;
        std::vector<std::uint32_t> later;
    };

    // Every block is text taken out of the page's copy, so all of them fit in `room` bytes.
    explicit BlockTable(std::size_t room) : slots_(64, 0) { arena_.reserve(room); }

    // The times of the text, or nullptr; a miss remembers where the text would go, since a
    // new block is looked up just before it is added.
    Times* Find(std::string_view text) {
        const std::size_t hash = std::hash<std::string_view>{}(text);
        std::size_t slot = hash & (slots_.size() - 1);
        for (; slots_[slot] != 0; slot = (slot + 1) & (slots_.size() - 1)) {
            Entry& entry = entries_[slots_[slot] - 1];
            if (entry.hash == hash && TextOf(entry) == text) return &entry.times;
        }
        miss_ = {text.data(), text.size(), hash, slot};
        return nullptr;
    }

    void Add(std::string_view text, std::uint32_t time) {
        const bool just_missed = miss_.data == text.data() && miss_.size == text.size();
        if (!just_missed) {
            if (Times* known = Find(text)) {
                known->later.push_back(time);
                return;
            }
        }
        entries_.push_back({miss_.hash, arena_.size(), text.size(), {time, {}}});
        arena_.append(text);
        slots_[miss_.slot] = static_cast<std::uint32_t>(entries_.size());
        miss_ = {};
        if (2 * entries_.size() > slots_.size()) Grow();
    }

private:
    struct Entry {
        std::size_t hash;
        std::size_t offset;  // in arena_
        std::size_t length;
        Times times;
    };
    struct Miss {
        const char* data = nullptr;
        std::size_t size = 0;
        std::size_t hash = 0;
        std::size_t slot = 0;
    };

    std::string_view TextOf(const Entry& entry) const {
        return std::string_view(arena_).substr(entry.offset, entry.length);
    }

    void Grow() {
        slots_.assign(2 * slots_.size(), 0);
        for (std::size_t i = 0; i < entries_.size(); ++i) {
            std::size_t slot = entries_[i].hash & (slots_.size() - 1);
            while (slots_[slot] != 0) slot = (slot + 1) & (slots_.size() - 1);
            slots_[slot] = static_cast<std::uint32_t>(i + 1);
        }
    }

    std::string arena_;
    std::vector<Entry> entries_;
    std::vector<std::uint32_t> slots_;  // an entry's index + 1; 0 when free
    Miss miss_;
};

class OnePass {
public:
    OnePass(std::string_view text, std::string_view start, std::string_view end)
        : text_(text), start_(start), end_(end), blocks_(text.size()) {
        out_.reserve(text.size());
    }

    std::string Run() {
        const std::vector<std::size_t> starts = MarkerEnds(start_);
        const std::vector<std::size_t> ends = MarkerEnds(end_);
        auto next_start = starts.begin();
        auto next_end = ends.begin();
        const std::size_t window = std::max(start_.size(), end_.size()) - 1;
        std::size_t slow_until = 0;
        for (std::size_t i = 0; i < text_.size();) {
            std::size_t stop = i + 1;  // right after a deletion a marker may span the join
            if (i >= slow_until) {
                // Elsewhere only whole markers of the page can end, where they were found.
                while (next_start != starts.end() && *next_start <= i) ++next_start;
                while (next_end != ends.end() && *next_end <= i) ++next_end;
                stop = std::min(next_start != starts.end() ? *next_start : text_.size(),
                                next_end != ends.end() ? *next_end : text_.size());
            }
            Append(i, stop);
            i = stop;
            if (CheckTail() && MayContinueAMarker()) slow_until = i + window;
        }
        if (!opens_.empty()) out_.resize(opens_.front());  // a start with no end: to the end
        return std::move(out_);
    }

private:
    // A run of page bytes that lies unbroken in out_.
    struct Segment {
        std::size_t out_pos;   // where it begins in out_
        std::size_t text_pos;  // the page byte it begins with
        std::uint32_t time;    // of the deletion that joined it to what goes before
    };

    // Offsets just past each occurrence of the marker at a character boundary of the page.
    std::vector<std::size_t> MarkerEnds(std::string_view marker) const {
        std::vector<std::size_t> found;
        for (std::size_t pos = FindText(text_, marker); pos != npos;
             pos = FindText(text_, marker, pos + marker.size())) {
            found.push_back(pos + marker.size());
        }
        return found;
    }

    void Append(std::size_t from, std::size_t to) {
        const bool continues = !segments_.empty() &&
                               segments_.back().text_pos + (out_.size() - segments_.back().out_pos) == from;
        if (!continues) segments_.push_back({out_.size(), from, join_time_});
        out_.append(text_, from, to - from);
    }

    // Whether out_ position `pos` begins a character: as the page byte there does, since a
    // deletion takes out whole characters from one boundary to another.
    bool IsBoundary(std::size_t pos) const {
        auto segment = segments_.end();
        do --segment;
        while (segment->out_pos > pos);
        std::size_t at = segment->text_pos + (pos - segment->out_pos);
        std::size_t lead_bytes_before = 0;
        while (at > 0 && platform::IsLeadByte(text_[at - 1])) {
            --at;
            ++lead_bytes_before;
        }
        return lead_bytes_before % 2 == 0;
    }

    bool EndsWith(std::string_view marker) const {
        return out_.size() >= marker.size() &&
               std::string_view(out_).substr(out_.size() - marker.size()) == marker &&
               IsBoundary(out_.size() - marker.size());
    }

    // Whether out_ ends with the beginning of a marker, which the page bytes that follow a
    // deletion could complete.
    bool MayContinueAMarker() const {
        const std::string_view out(out_);
        for (const std::string_view marker : {start_, end_}) {
            for (std::size_t k = 1; k < marker.size() && k <= out.size(); ++k) {
                if (out.substr(out.size() - k) == marker.substr(0, k)) return true;
            }
        }
        return false;
    }

    // Notes a start marker that out_ now ends with, settles the blocks an end marker closes;
    // true when something was deleted.
    bool CheckTail() {
        if (EndsWith(start_)) opens_.push_back(out_.size() - start_.size());
        if (opens_.empty() || !EndsWith(end_)) return false;
        Close();
        return true;
    }

    void Close() {
        std::size_t cut_at = opens_.front();
        std::uint32_t time = 0;
        const auto consider = [&](std::size_t from) {
            const std::uint32_t copy = CopyTime(from);
            if (copy != 0 && (time == 0 || copy < time)) {
                time = copy;
                cut_at = from;
            }
        };
        // Only an open start whose block is as long as a block seen can be a copy of one.
        if (lengths_.size() < opens_.size()) {
            for (const std::size_t length : lengths_) {
                if (length > out_.size()) continue;
                const std::size_t from = out_.size() - length;
                if (std::binary_search(opens_.begin(), opens_.end(), from)) consider(from);
            }
        } else {
            for (const std::size_t from : opens_) {
                if (lengths_.count(out_.size() - from) != 0) consider(from);
            }
        }
        if (time == 0) {  // a new block, from the first start marker there is
            time = ++clock_;
            blocks_.Add(std::string_view(out_).substr(cut_at), time);
            lengths_.insert(out_.size() - cut_at);
        }
        Cut(cut_at, time);
    }

    // The time at which the copy from `from` to the end of out_ was deleted; 0 when it was not.
    std::uint32_t CopyTime(std::size_t from) {
        const BlockTable::Times* found = blocks_.Find(std::string_view(out_).substr(from));
        if (found == nullptr) return 0;
        std::uint32_t newest_join = 0;
        for (auto s = segments_.rbegin(); s != segments_.rend() && s->out_pos > from; ++s) {
            newest_join = std::max(newest_join, s->time);
        }
        if (found->first > newest_join) return found->first;
        for (const std::uint32_t time : found->later) {
            if (time > newest_join) return time;
        }
        return 0;
    }

    void Cut(std::size_t at, std::uint32_t time) {
        out_.resize(at);
        while (!opens_.empty() && opens_.back() >= at) opens_.pop_back();
        // A join already at `at` is as new as the newer of the two deletions around it.
        join_time_ = time;
        while (!segments_.empty() && segments_.back().out_pos >= at) {
            if (segments_.back().out_pos == at) join_time_ = std::max(join_time_, segments_.back().time);
            segments_.pop_back();
        }
    }

    std::string_view text_;
    std::string_view start_;
    std::string_view end_;
    std::string out_;
    std::vector<std::size_t> opens_;  // out_ positions of start markers with no end yet, rising
    std::vector<Segment> segments_;
    std::uint32_t join_time_ = 0;  // of the join the next appended run begins with
    BlockTable blocks_;
    std::unordered_set<std::size_t> lengths_;
    std::uint32_t clock_ = 0;
};

}  // namespace

std::string RemoveBlocksLiterally(const std::string& text, const std::string& start,
                                  const std::string& end) {
    if (start.empty()) return text;  // an empty marker would match everywhere, never shrink
    std::string result = text;
    for (;;) {
        const std::size_t start_pos = FindText(result, start);
        if (start_pos == npos) return result;
        const std::size_t end_pos = FindText(result, end, start_pos);
        if (end_pos == npos) {
            result.erase(start_pos);
            return result;
        }
        std::size_t block_end = end_pos + end.size();
        // An empty end marker would make an empty block that never shrinks the text.
        if (block_end == start_pos) block_end = start_pos + start.size();
        result = DeleteAll(result, result.substr(start_pos, block_end - start_pos));
    }
}

std::string RemoveBlocks(const std::string& text, const std::string& start, const std::string& end) {
    if (start.empty()) return text;  // an empty marker would match everywhere and never shrink
    if (!OnePassCovers(start, end)) return RemoveBlocksLiterally(text, start, end);
    return OnePass(text, start, end).Run();
}

}  // namespace net
