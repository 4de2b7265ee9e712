// The entries are stored in the order they were made, so the newest one and the order of equal scores
// need nothing stored beyond the score and its time.
#include "native/desktop/LocalRanking.h"

#include "engine/base/Log.h"
#include "engine/base/ShownText.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <numeric>

namespace native::desktop {

namespace {
// First field of the stored text: load() compares that whole field with it and add() writes it
// back, so changing it makes rankings already stored unreadable and sends them aside at the next
// add.
constexpr const char* VERSION = "1";

// Digits only, so a sign, a space or a second comma fails; at most 18 of them always fit an
// int64_t, so strtoll cannot overflow.
bool parseTime(const std::string& text, int64_t& time) {
    if (text.empty() || text.size() > 18 || text.find_first_not_of("0123456789") != std::string::npos)
        return false;
    time = std::strtoll(text.c_str(), nullptr, 10);
    return true;
}

/// Indices of the chronological entries, best first; a stable sort keeps equal scores oldest first.
std::vector<size_t> rankOrder(const std::vector<LocalRanking::Entry>& chronological) {
    std::vector<size_t> order(chronological.size());
    std::iota(order.begin(), order.end(), size_t(0));
    // Scores 50, 80, 50 in order of making give 1, 0, 2: the last index is the lowest score and,
    // among equals, the latest made.
    std::stable_sort(order.begin(), order.end(),
                     [&](size_t a, size_t b) { return chronological[a].value > chronological[b].value; });
    return order;
}
} // namespace

// The character filter keeps out what strtod would also take (leading blanks, hex, "inf", "nan"),
// and the ';' and ',' that separate the stored fields. ".5" and "-1" fail on their first
// character. `value` may be changed even when this returns false.
bool LocalRanking::parseScore(const std::string& text, double& value) {
    if (text.empty() || text.size() > 40 || text.find_first_not_of("0123456789.eE+-") != std::string::npos ||
        !std::isdigit(static_cast<unsigned char>(text[0])))
        return false;
    char* end = nullptr;
    errno = 0;
    value = std::strtod(text.c_str(), &end);
    // The end check refuses text that is only partly a number, such as "1.2.3" or "1e"; errno
    // catches one out of range, such as "1e999".
    return end == text.c_str() + text.size() && errno == 0 && std::isfinite(value) && value >= 0;
}

LocalRanking::Load LocalRanking::load(std::vector<Entry>& chronological) const {
    chronological.clear();
    const std::string text = store_.getStringForKey(KEY);
    if (text.empty()) return Load::Read;
    std::vector<std::string> fields;
    // Yields at least one field, so fields[0] exists; a trailing ';' yields an empty last field,
    // which counts as damaged.
    for (size_t start = 0;;) {
        size_t semi = text.find(';', start);
        fields.push_back(text.substr(start, semi == std::string::npos ? std::string::npos : semi - start));
        if (semi == std::string::npos) break;
        start = semi + 1;
    }
    if (fields[0] != VERSION) {
        engine::warn(std::string("the stored ranking (") + KEY + ") cannot be read (" +
                     engine::shownText(text, 40) +
                     "); it counts as empty, and is kept aside when a score is added");
        return Load::Unreadable;
    }
    // A damaged entry costs only itself: the good ones around it stay.
    size_t damaged = 0;
    for (size_t i = 1; i < fields.size(); ++i) {
        size_t comma = fields[i].find(',');
        Entry e;
        if (comma != std::string::npos && parseScore(e.score = fields[i].substr(0, comma), e.value) &&
            parseTime(fields[i].substr(comma + 1), e.time))
            chronological.push_back(e);
        else
            ++damaged;
    }
    // Counted before the loop shrinks the list. Each pass ranks anew because an erase shifts the
    // indices behind it.
    size_t extra = chronological.size() > SIZE ? chronological.size() - SIZE : 0;
    while (chronological.size() > SIZE)
        chronological.erase(chronological.begin() + long(rankOrder(chronological).back()));
    if (damaged || extra)
        engine::warn(
            std::string("the stored ranking (") + KEY + ") has " +
            (damaged ? std::to_string(damaged) + " damaged " + (damaged == 1 ? "entry" : "entries") : "") +
            (damaged && extra ? " and " : "") +
            (extra ? std::to_string(extra) + " more than " + std::to_string(SIZE) : "") +
            "; they are left out and the other " + std::to_string(chronological.size()) + " kept");
    return Load::Read;
}

std::string LocalRanking::keepAside() {
    std::string key = std::string(KEY) + ".broken";
    // A key holding empty text counts as free.
    for (int n = 2; !store_.getStringForKey(key).empty(); ++n)
        key = std::string(KEY) + ".broken-" + std::to_string(n);
    store_.setStringForKey(key, store_.getStringForKey(KEY));
    engine::warn(std::string("the stored ranking (") + KEY + ") that could not be read is kept under " + key +
                 "; a new ranking starts");
    return key;
}

std::vector<LocalRanking::Entry> LocalRanking::entries() const {
    std::vector<Entry> chronological;
    load(chronological);
    // Marked while the list is still in order of making; after ranking, the position no longer
    // tells it.
    if (!chronological.empty()) chronological.back().newest = true;
    std::vector<Entry> out;
    for (size_t i : rankOrder(chronological))
        out.push_back(chronological[i]);
    return out;
}

int LocalRanking::add(const std::string& score, int64_t time) {
    Entry added;
    if (!parseScore(score, added.value)) {
        engine::warn("ranking: " + engine::shownText(score) + " is no score; nothing added");
        return 0;
    }
    added.score = score;
    // A minus sign would make parseTime refuse the entry at the next load.
    added.time = std::max<int64_t>(time, 0);
    std::vector<Entry> chronological;
    // A ranking that cannot be read is never overwritten unseen: it moves aside first.
    if (load(chronological) == Load::Unreadable) keepAside();
    chronological.push_back(added);
    std::vector<size_t> order = rankOrder(chronological);
    if (order.size() > SIZE) {
        // The new score ranks last of eleven, so nothing is written.
        if (order.back() == chronological.size() - 1) return 0; // the ranking stays as it is
        chronological.erase(chronological.begin() + long(order.back()));
        // Dropping index 3 of eleven moves the new entry from 10 to 9, so the old order no longer
        // fits.
        order = rankOrder(chronological);
    }
    std::string text = VERSION;
    // Only entries that load() accepted are written, so damaged ones leave the store here.
    for (const Entry& e : chronological)
        text += ";" + e.score + "," + std::to_string(e.time);
    store_.setStringForKey(KEY, text);
    // The new entry is still the last made: with 50, 80 and a new 50, index 2 stands third in 1,
    // 0, 2, and the place is 3.
    return int(std::find(order.begin(), order.end(), chronological.size() - 1) - order.begin()) + 1;
}

} // namespace native::desktop
