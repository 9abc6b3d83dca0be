/*
 * Keeps one process-wide table that lists, for each view, the recognizers attached to it. Each
 * entry holds the view weakly and keeps its address for lookup. Every access first sweeps the
 * entries of dead views. Adding a recognizer detaches it from any other view, appends it and tells
 * it its new view. Removing erases it and tells it it has none. Queries return a copy of the list.
 */
#include "ui/ViewGestures.h"

#include <algorithm>

#include "ui/GestureRecognizer.h"
#include "ui/View.h"

namespace ui {

namespace {

// Lookup compares `identity` with the view's address without locking `view`; the sweep in
// `table()` ensures a matching entry belongs to a live view.
struct Entry {
    std::weak_ptr<View> view;
    const View* identity = nullptr;
    std::vector<std::shared_ptr<GestureRecognizer>> recognizers;
};

// Main thread only, like the views. Entries of views that died are swept on every use, so their
// recognizers go soon after them and a new view at the same address never inherits a list.
std::vector<Entry>& table() {
    static std::vector<Entry> entries;
    std::erase_if(entries, [](const Entry& entry) { return entry.view.expired(); });
    return entries;
}

Entry* find(std::vector<Entry>& entries, const View& view) {
    auto found = std::ranges::find_if(entries, [&](const Entry& entry) { return entry.identity == &view; });
    return found == entries.end() ? nullptr : &*found;
}

} // namespace

void addGestureRecognizer(View& view, std::shared_ptr<GestureRecognizer> recognizer) {
    if (!recognizer) {
        return;
    }
    // A recognizer already on this view returns at once, so it is never listed twice; one on
    // another view is first removed through the normal path, which also notifies it.
    if (auto current = recognizer->view()) {
        if (current.get() == &view) {
            return;
        }
        removeGestureRecognizer(*current, recognizer);
    }
    auto& entries = table();
    Entry* entry = find(entries, view);
    if (!entry) {
        entries.push_back({view.weak_from_this(), &view, {}});
        // This pointer into the vector holds only until the table is next touched; nothing does so
        // before it is used below.
        entry = &entries.back();
    }
    entry->recognizers.push_back(recognizer);
    recognizer->didMoveToView(view.weak_from_this());
}

void removeGestureRecognizer(View& view, const std::shared_ptr<GestureRecognizer>& recognizer) {
    auto& entries = table();
    Entry* entry = find(entries, view);
    if (!entry || std::ranges::find(entry->recognizers, recognizer) == entry->recognizers.end()) {
        return;
    }
    // Holds the recognizer while it is erased: the list may own the last reference, and erasing it
    // would destroy the recognizer before it is told it has no view.
    const std::shared_ptr<GestureRecognizer> keep = recognizer;
    std::erase(entry->recognizers, recognizer);
    keep->didMoveToView({});
}

std::vector<std::shared_ptr<GestureRecognizer>> gestureRecognizers(const View& view) {
    auto& entries = table();
    const Entry* entry = find(entries, view);
    // A copy, so a caller can add or remove recognizers while iterating the result.
    return entry ? entry->recognizers : std::vector<std::shared_ptr<GestureRecognizer>>{};
}

} // namespace ui
