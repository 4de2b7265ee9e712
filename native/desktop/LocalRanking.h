// The desktop's score ranking: the ten highest scores of this data folder with their dates, kept in
// the preference store under one key.
#pragma once

#include "native/PreferenceStore.h"

#include <cstdint>
#include <string>
#include <vector>

namespace native::desktop {

/// The ranking of one preference store. The stored text is "1" followed by one ";score,time" per
/// entry, oldest first (time in whole seconds since 1970). A damaged entry is left out and the others
/// kept; a text of another version or none at all reads as no entries and is kept aside under
/// KEY.broken (then KEY.broken-2, ...) before a new ranking is written.
class LocalRanking {
  public:
    /// The preference key the ranking lives under.
    static constexpr const char* KEY = "LOCAL_RANKING";
    /// How many scores the ranking keeps.
    static constexpr size_t SIZE = 10;

    /// One score of the ranking.
    struct Entry {
        std::string score;   ///< the score as the game wrote it (decimal text)
        double value = 0;    ///< the score as a number, for ordering
        int64_t time = 0;    ///< when it was made, whole seconds since 1970
        bool newest = false; ///< the entry added last
    };

    explicit LocalRanking(PreferenceStore& store) : store_(store) {}

    /// The entries, best first; equal scores in the order they were made. Damaged entries are left out,
    /// and a stored text that cannot be read gives no entries, with one warning.
    std::vector<Entry> entries() const;
    /// Adds a score made at this time and keeps the best SIZE (an equal score made later ranks lower,
    /// so it is the one dropped at the cut). Returns its place from 1, or 0 when it did not make the
    /// ranking or the text is no score (a warning then, and nothing stored).
    int add(const std::string& score, int64_t time);

    /// Whether the text is a score the ranking takes: a finite decimal number of at least 0.
    static bool parseScore(const std::string& text, double& value);

  private:
    enum class Load { Read, Unreadable };
    /// The stored entries that can be read, oldest first, at most SIZE (the best).
    Load load(std::vector<Entry>& chronological) const;
    /// Copies the stored text to the first free KEY.broken key; returns that key.
    std::string keepAside();
    PreferenceStore& store_;
};

} // namespace native::desktop
