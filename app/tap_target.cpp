/*
 * Maps a typed target to one index in the screen items, and in reverse finds the shortest typed
 * target that maps back to a given item. resolveTarget first tries an exact whole text, then four
 * tiers from visible text to names. Each tier's matches pass through candidates(), which keeps
 * touchable, named items and narrows them to the reacting ones when there are any. tapHint calls
 * resolveTarget with each of the item's names and match numbers until one resolves to the item
 * itself.
 */
#include "app/tap_target.h"

#include <algorithm>
#include <functional>

#include "platform/ui/control.h"

namespace pelvar::shell {
namespace {

std::string quote(const std::string& text) { return "\"" + text + "\""; }

bool has(const std::vector<std::string>& list, const std::string& wanted) {
    return std::find(list.begin(), list.end(), wanted) != list.end();
}

bool hasPart(const std::vector<std::string>& list, const std::string& part) {
    return std::any_of(list.begin(), list.end(), [&](const std::string& s) { return s.find(part) != std::string::npos; });
}

// An action name answers to its selector with or without the colon.
bool namedBy(const ScreenItem& item, const std::string& name) {
    // Example: a typed "submit" matches an item named "submit:", while a typed "submit:" matches
    // only that exact name.
    return has(item.names, name) || (!name.ends_with(":") && has(item.names, name + ":"));
}

using Test = std::function<bool(const ScreenItem&)>;

// The touchable items that pass `test`, the reacting ones alone when any does.
std::vector<size_t> candidates(const std::vector<ScreenItem>& items, const Test& test) {
    std::vector<size_t> all;
    std::vector<size_t> reacting;
    for (size_t i = 0; i < items.size(); ++i) {
        // Items without names are never candidates, even when their text matches.
        if (!items[i].touchable || items[i].names.empty() || !test(items[i])) continue;
        all.push_back(i);
        if (items[i].reacts) reacting.push_back(i);
    }
    return reacting.empty() ? all : reacting;
}

// How an item is called in a list of candidates.
std::string calling(const ScreenItem& item) {
    std::string names;
    for (const auto& name : item.names) names += (names.empty() ? "" : "/") + name;
    return names;
}

std::string listOf(const std::vector<ScreenItem>& items, const std::vector<size_t>& which) {
    std::string list;
    int shown = 0;
    for (size_t i : which) {
        // After 24 names the list stops and ends with ", ...", however many candidates remain.
        if (shown == 24) return list + ", ...";
        list += (shown++ ? ", " : "") + calling(items[i]);
    }
    return list;
}

std::string everythingTouchable(const std::vector<ScreenItem>& items) {
    auto all = candidates(items, [](const ScreenItem&) { return true; });
    return all.empty() ? "nothing to touch on screen" : "on screen: " + listOf(items, all);
}

}  // namespace

Resolved resolveTarget(const std::vector<ScreenItem>& items, const Target& target) {
    // A whole-text match wins before any tier and takes the first candidate, ignoring the
    // occurrence number and any ambiguity.
    if (target.wholeText) {
        auto whole = candidates(items, [&](const ScreenItem& item) {
            return has(item.texts, *target.wholeText) || namedBy(item, *target.wholeText);
        });
        if (!whole.empty()) return {whole.front(), {}};
    }
    const std::string& text = target.text;
    struct Tier {
        Test test;
        bool exact;
    };
    // The tiers are tried in order: exact text, part of a text, exact name, part of a name. The
    // first tier with any candidate decides, even when its answer is an error, so later tiers are
    // not consulted.
    const Tier tiers[] = {
        {[&](const ScreenItem& item) { return has(item.texts, text); }, true},
        {[&](const ScreenItem& item) { return hasPart(item.texts, text); }, false},
        {[&](const ScreenItem& item) { return namedBy(item, text); }, true},
        {[&](const ScreenItem& item) { return hasPart(item.names, text); }, false},
    };
    for (const auto& tier : tiers) {
        auto found = candidates(items, tier.test);
        if (found.empty()) continue;
        // A partial match with several hits is refused unless a number was typed. An exact match
        // with several hits falls through and takes the requested occurrence, the first by
        // default.
        if (!tier.exact && found.size() > 1 && !target.numbered) {
            return {std::nullopt, quote(text) + " is part of " + std::to_string(found.size()) +
                                      " names: " + listOf(items, found) + " (write more of it, or add N)"};
        }
        // Occurrence is 1-based. With three matches, occurrence 2 picks found[1]; occurrence 4
        // produces the "only 3 visible matches" message.
        if (static_cast<size_t>(target.occurrence) <= found.size())
            return {found[static_cast<size_t>(target.occurrence - 1)], {}};
        return {std::nullopt, "only " + std::to_string(found.size()) + " visible match" +
                                  (found.size() == 1 ? "" : "es") + " for " + quote(text) + ", not " +
                                  std::to_string(target.occurrence) + ": " + listOf(items, found)};
    }
    return {std::nullopt, "nothing visible is named " + quote(text) + "; " + everythingTouchable(items)};
}

std::optional<std::string> tapHint(const std::vector<ScreenItem>& items, size_t index) {
    const ScreenItem& item = items[index];
    // Only touchable, reacting, named items whose view is a platform::Control get a hint.
    if (!item.touchable || !item.reacts || item.names.empty()) return std::nullopt;
    if (!dynamic_cast<const platform::Control*>(item.view.get())) return std::nullopt;
    auto picks = [&](const std::string& name, int occurrence) {
        Target target;
        target.text = name;
        target.occurrence = occurrence;
        // numbered is set only above 1, so at occurrence 1 a partial match with several hits is
        // ambiguous, just as when the name is typed without a number.
        target.numbered = occurrence > 1;
        auto resolved = resolveTarget(items, target);
        return resolved.index && *resolved.index == index;
    };
    // When the first visible text alone resolves to this item, typing the text is enough and no
    // hint is given.
    if (!item.texts.empty() && !item.texts.front().empty() && picks(item.texts.front(), 1)) return std::nullopt;
    // Quoted, so that a name with blanks, or one ending in a number, is read whole.
    auto typed = [](const std::string& name) {
        std::string text = "\"";
        // Double quotes and backslashes are escaped with a backslash: a"b becomes "a\"b".
        for (char c : name) text += c == '"' || c == '\\' ? std::string("\\") + c : std::string(1, c);
        return text + "\"";
    };
    // Every name is tried without a number before any numbered form, so a bare name is preferred
    // to a shorter name that needs a number.
    for (const auto& name : item.names) {
        if (picks(name, 1)) return typed(name);
    }
    for (const auto& name : item.names) {
        // Numbers are tried only up to 50; an item reachable only past its 50th match gets no
        // hint.
        for (int n = 2; n <= 50; ++n) {
            if (picks(name, n)) return typed(name) + " " + std::to_string(n);
        }
    }
    return std::nullopt;
}

}  // namespace pelvar::shell
