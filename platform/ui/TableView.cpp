/*
 * Implements a scrolling list of sectioned rows. It computes row geometry from the data source and
 * delegate, keeps cells only for rows that intersect the bounds, and returns the rest to pools
 * keyed by reuse identifier. measureIfNeeded caches each section's header, row tops, row heights
 * and footer in `sections_`; layoutSubviews uses them to size the content, place the visible cells
 * and pin section headers. Touches highlight and select rows, and a horizontal pan opens a delete
 * button on an editable row. deleteRows fades the removed cells over the display link before
 * finishDeletion renumbers the survivors and forces a fresh measure.
 */
#include "ui/TableView.h"

#include <algorithm>

#include "foundation/Clock.h"
#include "foundation/Console.h"
#include "ui/Appearance.h"
#include "ui/Button.h"
#include "ui/PanGestureRecognizer.h"

namespace ui {

namespace {

/// A swipe released faster than this (points per second) opens or closes the row whatever its offset.
constexpr double swipeFlickSpeed = 300.0;

gfx::Color deleteRed() { return gfx::Color::rgb(1.0, 0.23, 0.19); }

// The overlap test is strict: a row whose bottom is 100 against a shown top of 100 does not count
// as shown.
bool intersectsSpan(double top, double bottom, const gfx::Rect& shown) { return top < shown.maxY() && bottom > shown.minY(); }

} // namespace

std::shared_ptr<TableView> TableView::create(const gfx::Rect& frame) {
    std::shared_ptr<TableView> table(new TableView());
    table->setFrame(frame);
    // Setup runs after the shared_ptr exists because setUpTable uses shared_from_this, which
    // cannot be used inside a constructor.
    table->setUpScrolling();
    table->setUpTable();
    Appearance<TableView>::apply(*table);
    return table;
}

TableView::TableView() {
    setBackgroundColor(gfx::Color::white());
    setAlwaysBounceVertical(true);
}

TableView::~TableView() {
    if (fadeLink_) {
        // Invalidating the link stops further fade ticks once the table is gone.
        fadeLink_->invalidate();
    }
}

void TableView::setUpTable() {
    swipe_ = PanGestureRecognizer::create();
    // The weak capture keeps the recognizer's callback from owning the table that owns the
    // recognizer.
    swipe_->setShouldBegin([weak = std::weak_ptr(std::static_pointer_cast<TableView>(shared_from_this()))](GestureRecognizer&) {
        const auto self = weak.lock();
        return self && self->swipeShouldBegin();
    });
    swipe_->addTarget(std::static_pointer_cast<TableView>(shared_from_this()), &TableView::handleSwipe);
    addGestureRecognizer(swipe_);
}

void TableView::setDataSource(std::weak_ptr<TableViewDataSource> dataSource) {
    dataSource_ = std::move(dataSource);
    reloadData();
}

void TableView::setDelegate(std::weak_ptr<TableViewDelegate> delegate) {
    tableDelegate_ = delegate;
    // The same object also becomes the scroll view's delegate; locking converts it to the base
    // type, and a delegate that has already expired leaves none.
    ScrollView::setDelegate(std::weak_ptr<ScrollViewDelegate>(delegate.lock()));
    reloadData();
}

void TableView::setRowHeight(double height) {
    // A new row height marks the cached geometry stale as well as the layout.
    assignProperty(rowHeight_, height, Invalidation::layout, [this] { needsMeasure_ = true; });
}

void TableView::setSeparatorColor(gfx::Color color) {
    if (color == separatorColor_) {
        return;
    }
    separatorColor_ = color;
    // Only the shown cells are reconfigured here; any other cell is configured in showCell when
    // its row appears.
    for (const auto& [path, cell] : visible_) {
        configure(*cell);
    }
}

void TableView::setSeparatorStyle(TableViewSeparatorStyle style) {
    if (style == separatorStyle_) {
        return;
    }
    separatorStyle_ = style;
    for (const auto& [path, cell] : visible_) {
        configure(*cell);
    }
}

void TableView::configure(TableViewCell& cell) const {
    cell.setSeparatorColor(separatorStyle_ == TableViewSeparatorStyle::none ? gfx::Color::clear() : separatorColor_);
}

// MARK: Data

void TableView::reloadData() {
    // Everything tied to the old index paths is dropped: a running fade, a pending deletion, an
    // open swipe, the shown cells and headers, the selection and the highlight.
    if (fadeLink_) {
        fadeLink_->invalidate();
        fadeLink_.reset();
    }
    deletion_.reset();
    hideDeleteButton();
    recycleAll();
    selected_.reset();
    highlighted_.reset();
    needsMeasure_ = true;
    setNeedsLayout();
}

int TableView::numberOfSections() {
    measureIfNeeded();
    return static_cast<int>(sections_.size());
}

int TableView::numberOfRows(int section) {
    measureIfNeeded();
    // A section out of range reports zero rows rather than stopping the program.
    if (section < 0 || section >= static_cast<int>(sections_.size())) {
        return 0;
    }
    return static_cast<int>(sections_[static_cast<std::size_t>(section)].rowTops.size());
}

std::shared_ptr<TableViewCell> TableView::dequeueReusableCell(const std::string& identifier) {
    // operator[] creates an empty pool the first time an identifier is asked for.
    auto& pool = reusePool_[identifier];
    // A pooled cell is reused first, the most recently recycled one; failing that a registered
    // factory makes one, and failing that a basic cell carrying the identifier, so it can be
    // pooled later.
    if (!pool.empty()) {
        auto cell = std::move(pool.back());
        pool.pop_back();
        return cell;
    }
    if (const auto factory = factories_.find(identifier); factory != factories_.end()) {
        return factory->second();
    }
    return TableViewCell::create(TableViewCellStyle::basic, identifier);
}

void TableView::registerCell(const std::string& identifier, std::function<std::shared_ptr<TableViewCell>()> factory) {
    factories_[identifier] = std::move(factory);
}

void TableView::measureIfNeeded() {
    // The geometry stays cached until reloadData, setRowHeight or finishDeletion sets
    // `needsMeasure_`.
    if (!needsMeasure_) {
        return;
    }
    needsMeasure_ = false;
    sections_.clear();
    const auto source = dataSource();
    const auto delegate = tableDelegate();
    double y = 0.0;
    // With no data source the table has no sections and zero content height.
    const int count = source ? source->numberOfSections(*this) : 0;
    for (int section = 0; section < count; ++section) {
        SectionGeometry geometry;
        geometry.top = y;
        geometry.headerTitle = source->titleForHeader(*this, section);
        const bool hasFooter = source->titleForFooter(*this, section).has_value();
        const std::optional<double> header = delegate ? delegate->heightForHeader(*this, section) : std::nullopt;
        // A header takes the delegate's height if it gives one, else the default bar height when
        // the section has a title, else 0; the footer below follows the same rule with its title.
        geometry.headerHeight = header.value_or(geometry.headerTitle ? defaultSectionBarHeight : 0.0);
        y += geometry.headerHeight;
        const int rows = source->numberOfRows(*this, section);
        for (int row = 0; row < rows; ++row) {
            const std::optional<double> height = delegate ? delegate->heightForRow(*this, {section, row}) : std::nullopt;
            geometry.rowTops.push_back(y);
            // Negative heights become 0. A section at y 0 with a 28-point header and three
            // 44-point rows gets row tops 28, 72 and 116, and a bottom of 160 plus any footer.
            geometry.rowHeights.push_back(std::max(height.value_or(rowHeight_), 0.0));
            y += geometry.rowHeights.back();
        }
        const std::optional<double> footer = delegate ? delegate->heightForFooter(*this, section) : std::nullopt;
        geometry.footerHeight = footer.value_or(hasFooter ? defaultSectionBarHeight : 0.0);
        y += geometry.footerHeight;
        geometry.bottom = y;
        sections_.push_back(std::move(geometry));
    }
}

// MARK: Layout

void TableView::layoutSubviews() {
    ScrollView::layoutSubviews();
    if (deletion_) {
        // Skipping layout keeps the fading cells at their old frames and paths; finishDeletion
        // sets `needsMeasure_` and requests layout again.
        return; // frozen until the fade ends
    }
    measureIfNeeded();
    // The content height is the last section's bottom, or 0 with no sections.
    setContentSize({bounds().width(), sections_.empty() ? 0.0 : sections_.back().bottom});
    // Showing cells calls into the data source and delegate, which may release the table's last
    // owner; the weak pointer detects that, so headers are not laid out afterwards.
    const std::weak_ptr<View> weakSelf = weak_from_this();
    layoutVisibleRows();
    if (!weakSelf.expired()) {
        layoutHeaders();
    }
}

// Scrolling closes any open delete button and re-lays out so the newly uncovered rows get cells.
void TableView::contentOffsetDidChange() {
    hideDeleteButton();
    setNeedsLayout();
}

void TableView::layoutVisibleRows() {
    const gfx::Rect shown = bounds();
    std::vector<std::pair<IndexPath, gfx::Rect>> wanted;
    for (std::size_t s = 0; s < sections_.size(); ++s) {
        const SectionGeometry& section = sections_[s];
        // A section entirely outside the bounds is skipped without testing its rows.
        if (!intersectsSpan(section.top, section.bottom, shown)) {
            continue;
        }
        for (std::size_t r = 0; r < section.rowTops.size(); ++r) {
            const double top = section.rowTops[r];
            if (intersectsSpan(top, top + section.rowHeights[r], shown)) {
                wanted.push_back({{static_cast<int>(s), static_cast<int>(r)},
                                  {0.0, top, shown.width(), section.rowHeights[r]}});
            }
        }
    }
    // Unwanted cells are recycled before new rows are shown, so they are already in the pools when
    // the data source dequeues.
    for (auto it = visible_.begin(); it != visible_.end();) {
        const bool keep = std::ranges::any_of(wanted, [&](const auto& entry) { return entry.first == it->first; });
        if (keep) {
            ++it;
        } else {
            recycle(it->second);
            it = visible_.erase(it);
        }
    }
    const std::weak_ptr<View> weakSelf = weak_from_this();
    for (const auto& [path, frame] : wanted) {
        showCell(path, frame);
        // The same check as in layoutSubviews: stop if showing a cell released the table.
        if (weakSelf.expired()) {
            return;
        }
    }
}

void TableView::showCell(IndexPath path, const gfx::Rect& frame) {
    std::shared_ptr<TableViewCell> cell;
    // A row that already has a cell only gets its new frame; a new row gets its cell from the data
    // source, which is configured, framed, given its selection state and passed to
    // willDisplayCell.
    if (const auto found = visible_.find(path); found != visible_.end()) {
        cell = found->second;
    } else {
        const auto source = dataSource();
        cell = source ? source->cellForRow(*this, path) : nullptr;
        if (!cell) {
            // A data source that returns no cell for a visible row stops the program.
            foundation::fatalError("A table's data source gave no cell for a row in view.");
        }
        configure(*cell);
        visible_[path] = cell;
        // Inserting at index 0 keeps cells beneath the section headers, which are added on top
        // with addSubview.
        insertSubview(cell, 0);
        cell->setFrame(frame);
        cell->setSelected(selected_ == path);
        if (const auto delegate = tableDelegate()) {
            delegate->willDisplayCell(*this, *cell, path);
        }
        return;
    }
    cell->setFrame(frame);
}

// Plain tables keep a section's bar at the top while the section scrolls under it.
void TableView::layoutHeaders() {
    const gfx::Rect shown = bounds();
    for (std::size_t s = 0; s < sections_.size(); ++s) {
        const SectionGeometry& section = sections_[s];
        const int index = static_cast<int>(s);
        const bool shows = section.headerTitle && section.headerHeight > 0.0 && intersectsSpan(section.top, section.bottom, shown);
        auto found = headers_.find(index);
        if (!shows) {
            if (found != headers_.end()) {
                found->second->removeFromSuperview();
                headers_.erase(found);
            }
            continue;
        }
        if (found == headers_.end()) {
            auto header = TableViewHeaderFooterView::create();
            header->textLabel()->setText(*section.headerTitle);
            addSubview(header);
            found = headers_.emplace(index, std::move(header)).first;
        }
        // The bar's top is the scroll top clamped between the section's top and the last point
        // where the bar still fits above the section's bottom. For a section from 100 to 400 with
        // a 28-point bar, a scroll top of 250 gives 250 and one of 390 gives 372. The max keeps
        // the range valid when a section is shorter than its bar.
        const double top = std::clamp(shown.minY(), section.top, std::max(section.top, section.bottom - section.headerHeight));
        found->second->setFrame({0.0, top, shown.width(), section.headerHeight});
    }
}

void TableView::recycle(const std::shared_ptr<TableViewCell>& cell) {
    cell->removeFromSuperview();
    cell->prepareForReuse();
    // A cell with an empty reuse identifier is not pooled.
    if (!cell->reuseIdentifier().empty()) {
        reusePool_[cell->reuseIdentifier()].push_back(cell);
    }
}

void TableView::recycleAll() {
    // A copy of `visible_` is iterated, so nothing recycle triggers can disturb the loop.
    for (const auto& [path, cell] : std::map(visible_)) {
        recycle(cell);
    }
    visible_.clear();
    for (const auto& [section, header] : headers_) {
        header->removeFromSuperview();
    }
    headers_.clear();
}

// MARK: Rows on screen

std::vector<std::shared_ptr<TableViewCell>> TableView::visibleCells() {
    // Layout is brought up to date first, so the list matches the current bounds and data.
    layoutIfNeeded();
    std::vector<std::shared_ptr<TableViewCell>> cells;
    for (const auto& [path, cell] : visible_) {
        cells.push_back(cell);
    }
    return cells;
}

std::vector<IndexPath> TableView::indexPathsForVisibleRows() {
    layoutIfNeeded();
    std::vector<IndexPath> paths;
    for (const auto& [path, cell] : visible_) {
        paths.push_back(path);
    }
    return paths;
}

std::shared_ptr<TableViewCell> TableView::cellForRow(IndexPath indexPath) {
    // Only rows that currently have a cell are found, without forcing layout; any other row gives
    // null.
    const auto found = visible_.find(indexPath);
    return found == visible_.end() ? nullptr : found->second;
}

std::optional<IndexPath> TableView::indexPathForCell(const TableViewCell& cell) const {
    for (const auto& [path, shown] : visible_) {
        // Matches by object identity, not by content.
        if (shown.get() == &cell) {
            return path;
        }
    }
    return std::nullopt;
}

std::optional<IndexPath> TableView::indexPathForRow(gfx::Point point) {
    measureIfNeeded();
    for (std::size_t s = 0; s < sections_.size(); ++s) {
        const SectionGeometry& section = sections_[s];
        // upper_bound finds the first row starting below the point, so the row before it is the
        // only candidate, a hit only above its bottom. With tops 28 and 72 and height 44, y 80
        // gives row 1, since 80 < 116. Points on headers, footers or gaps match nothing.
        const auto after = std::ranges::upper_bound(section.rowTops, point.y);
        if (after == section.rowTops.begin()) {
            continue;
        }
        const auto row = static_cast<std::size_t>(after - section.rowTops.begin()) - 1;
        if (point.y < section.rowTops[row] + section.rowHeights[row]) {
            return IndexPath{static_cast<int>(s), static_cast<int>(row)};
        }
    }
    return std::nullopt;
}

gfx::Rect TableView::rectForRow(IndexPath indexPath) {
    measureIfNeeded();
    if (indexPath.section < 0 || indexPath.section >= static_cast<int>(sections_.size())) {
        // An index path out of range gives the null rect instead of stopping the program.
        return gfx::Rect::null();
    }
    const SectionGeometry& section = sections_[static_cast<std::size_t>(indexPath.section)];
    if (indexPath.row < 0 || indexPath.row >= static_cast<int>(section.rowTops.size())) {
        return gfx::Rect::null();
    }
    const auto row = static_cast<std::size_t>(indexPath.row);
    return {0.0, section.rowTops[row], bounds().width(), section.rowHeights[row]};
}

std::shared_ptr<TableViewHeaderFooterView> TableView::headerView(int section) {
    layoutIfNeeded();
    const auto found = headers_.find(section);
    return found == headers_.end() ? nullptr : found->second;
}

// MARK: Selection

void TableView::selectRow(std::optional<IndexPath> indexPath, Animated animated) {
    // Selecting the row already selected, or clearing an already empty selection, does nothing; no
    // delegate is told from here.
    if (indexPath == selected_) {
        return;
    }
    if (selected_) {
        // Only rows on screen update their cells; other rows pick up their state in showCell.
        if (const auto cell = cellForRow(*selected_)) {
            cell->setSelected(false, animated);
        }
    }
    selected_ = indexPath;
    if (selected_) {
        if (const auto cell = cellForRow(*selected_)) {
            cell->setSelected(true, animated);
        }
    }
}

void TableView::deselectRow(IndexPath indexPath, Animated animated) {
    if (selected_ == indexPath) {
        selectRow(std::nullopt, animated);
    }
}

void TableView::touchesBegan(const TouchSet& touches, const TouchEvent& /*event*/) {
    if (swipedRow_) {
        hideDeleteButton(); // the touch that closes a swipe selects nothing
        return;
    }
    if (!allowsSelection_ || touches.empty()) {
        return;
    }
    // A touch on a header, footer or gap highlights nothing, so the touch that ends it selects
    // nothing.
    highlighted_ = indexPathForRow(touches.front().location(this));
    if (highlighted_) {
        if (const auto cell = cellForRow(*highlighted_)) {
            cell->setHighlighted(true);
        }
    }
}

void TableView::touchesEnded(const TouchSet& /*touches*/, const TouchEvent& /*event*/) {
    // The highlight is cleared as it is read, so only one touch end can select the row.
    const std::optional<IndexPath> tapped = std::exchange(highlighted_, std::nullopt);
    if (!tapped) {
        return;
    }
    if (const auto cell = cellForRow(*tapped)) {
        cell->setHighlighted(false);
    }
    selectTappedRow(*tapped);
}

void TableView::touchesCancelled(const TouchSet& /*touches*/, const TouchEvent& /*event*/) {
    const std::optional<IndexPath> tapped = std::exchange(highlighted_, std::nullopt);
    if (tapped) {
        if (const auto cell = cellForRow(*tapped)) {
            cell->setHighlighted(false);
        }
    }
}

void TableView::selectTappedRow(IndexPath path) {
    const std::weak_ptr<View> weakSelf = weak_from_this();
    // The old selection is read before selectRow replaces it. The delegate hears didDeselectRow
    // only when a different row was selected, and tapping the selected row again still sends
    // didSelectRow.
    const std::optional<IndexPath> previous = selected_;
    selectRow(path, Animated::no);
    const auto delegate = tableDelegate();
    if (!delegate) {
        return;
    }
    if (previous && previous != path) {
        delegate->didDeselectRow(*this, *previous);
        // The delegate may have released the table; if so didSelectRow is not sent.
        if (weakSelf.expired()) {
            return;
        }
    }
    delegate->didSelectRow(*this, path);
}

// MARK: Deletion

void TableView::deleteRows(const std::vector<IndexPath>& indexPaths, TableViewRowAnimation animation) {
    if (indexPaths.empty()) {
        return;
    }
    // Any open swipe is closed before rows change their paths.
    hideDeleteButton();
    if (deletion_) {
        // The source has dropped the fading rows and these as well: measuring between the two would
        // count both, so both are applied at once, the fade cut short.
        finishDeletion(false);
        deletion_ = PendingDeletion{indexPaths, foundation::Clock::current().now()};
        finishDeletion();
        return;
    }
    if (needsMeasure_) {
        setNeedsLayout(); // never measured: the next layout reads the new counts anyway
        return;
    }
    // The counts are checked before any state changes.
    checkCountsAfterDeletion(indexPaths);
    deletion_ = PendingDeletion{indexPaths, foundation::Clock::current().now()};
    const bool anyShown = std::ranges::any_of(indexPaths, [&](IndexPath path) { return visible_.contains(path); });
    // With no animation, or no deleted row on screen, the deletion is applied at once.
    if (animation == TableViewRowAnimation::none || !anyShown) {
        finishDeletion();
        return;
    }
    // The weak capture lets the table go away while a fade is running.
    fadeLink_ = dispatch::DisplayLink::create([weak = weak_from_this()](double timestamp) {
        if (const auto self = std::static_pointer_cast<TableView>(weak.lock())) {
            self->fadeTick(timestamp);
        }
    });
    fadeLink_->add();
}

void TableView::checkCountsAfterDeletion(const std::vector<IndexPath>& rows) {
    const auto source = dataSource();
    const bool sectionsMatch = source && source->numberOfSections(*this) == static_cast<int>(sections_.size());
    for (std::size_t s = 0; sectionsMatch && s < sections_.size(); ++s) {
        const int section = static_cast<int>(s);
        // Each section must now report its old row count minus the deleted rows in it: 5 rows with
        // 2 deleted must give 3. A path listed twice counts as two removals.
        const auto removed = std::ranges::count_if(rows, [&](IndexPath path) { return path.section == section; });
        if (source->numberOfRows(*this, section) != static_cast<int>(sections_[s].rowTops.size() - static_cast<std::size_t>(removed))) {
            foundation::fatalError("A table was told to delete rows its data source still counts (or more than it had).");
        }
    }
    // Row counts are compared only when the section count is unchanged; otherwise this error stops
    // the program.
    if (!sectionsMatch) {
        foundation::fatalError("A table's data source changed its number of sections while rows were deleted.");
    }
}

void TableView::fadeTick(double timestamp) {
    if (!deletion_) {
        return;
    }
    const double elapsed = timestamp - deletion_->startTime;
    // Alpha falls linearly from 1 to 0: halfway through the fade it is 0.5.
    const double alpha = std::max(0.0, 1.0 - elapsed / deleteFadeDuration);
    for (IndexPath path : deletion_->rows) {
        if (const auto cell = cellForRow(path)) {
            cell->setAlpha(alpha);
        }
    }
    // The tick that reaches the duration sets alpha 0 and then applies the deletion.
    if (elapsed >= deleteFadeDuration) {
        finishDeletion();
    }
}

// The deleted rows' cells go back to the pool and the rows below them take their new index paths.
void TableView::finishDeletion(bool relayout) {
    if (!deletion_) {
        return;
    }
    if (fadeLink_) {
        // The link is stopped first, so no tick arrives after the deletion is applied.
        fadeLink_->invalidate();
        fadeLink_.reset();
    }
    const std::vector<IndexPath> rows = std::move(deletion_->rows);
    // The deletion is cleared before layout is requested, so layoutSubviews no longer skips.
    deletion_.reset();
    const auto shifted = [&rows](IndexPath path) -> std::optional<IndexPath> {
        // A deleted path maps to none; any other path moves up by the deleted rows above it in its
        // section, so deleting rows 1 and 3 moves row 2 to 1 and row 4 to 2.
        if (std::ranges::find(rows, path) != rows.end()) {
            return std::nullopt;
        }
        const auto before = std::ranges::count_if(rows, [&](IndexPath gone) { return gone.section == path.section && gone.row < path.row; });
        return IndexPath{path.section, path.row - static_cast<int>(before)};
    };
    std::map<IndexPath, std::shared_ptr<TableViewCell>> remaining;
    for (const auto& [path, cell] : visible_) {
        if (const auto moved = shifted(path)) {
            remaining[*moved] = cell;
        } else {
            recycle(cell);
        }
    }
    visible_ = std::move(remaining);
    // The selection follows its row, or is cleared if that row was deleted.
    selected_ = selected_ ? shifted(*selected_) : std::nullopt;
    highlighted_.reset();
    needsMeasure_ = true;
    setNeedsLayout();
    // With `relayout` false the measure and layout stay pending, as deleteRows needs when it
    // applies a second deletion straight after.
    if (relayout) {
        layoutIfNeeded();
    }
}

// MARK: Swipe to delete

bool TableView::swipeShouldBegin() {
    const auto source = dataSource();
    const gfx::Vector moved = swipe_->translation(this);
    // Only pans that are more horizontal than vertical begin, and none without a data source or
    // while a deletion fades.
    if (!source || std::abs(moved.dx) <= std::abs(moved.dy) || deletion_) {
        return false;
    }
    const gfx::Point now = swipe_->location(this);
    // Subtracting the translation from the current location gives where the pan started, which
    // picks the row.
    const std::optional<IndexPath> path = indexPathForRow({now.x - moved.dx, now.y - moved.dy});
    if (!path) {
        return false;
    }
    // The row already open may be swiped in either direction, so it can be dragged closed.
    if (swipedRow_ == path) {
        return true;
    }
    // A new swipe must start leftward on a row the data source lets the user edit.
    return moved.dx < 0.0 && source->canEditRow(*this, *path);
}

void TableView::handleSwipe(PanGestureRecognizer& pan) {
    const gfx::Vector moved = pan.translation(this);
    const gfx::Point now = pan.location(this);
    switch (pan.state()) {
    case GestureState::began: {
        const std::optional<IndexPath> path = indexPathForRow({now.x - moved.dx, now.y - moved.dy});
        // Swiping a different row closes the one that is open.
        if (swipedRow_ != path) {
            hideDeleteButton();
        }
        swipedRow_ = path;
        const auto cell = path ? cellForRow(*path) : nullptr;
        // The pan resumes from the cell's current offset, so an open row can be dragged further or
        // back.
        swipeStartOffset_ = cell ? cell->swipeOffset() : 0.0;
        break;
    }
    case GestureState::changed:
        if (swipedRow_) {
            // The offset grows as the finger moves left, from a start of 0 a dx of -40 gives 40,
            // and it is capped at three quarters of the width.
            setSwipe(*swipedRow_, std::clamp(swipeStartOffset_ - moved.dx, 0.0, bounds().width() * 0.75));
        }
        break;
    case GestureState::ended:
    case GestureState::cancelled: {
        const auto cell = swipedRow_ ? cellForRow(*swipedRow_) : nullptr;
        if (!cell) {
            break;
        }
        const double speed = pan.velocity(this).dx;
        // The row opens on a leftward flick faster than 300 points per second, or, unless flicked
        // right faster than that, when more than half the button shows; a cancelled pan always
        // closes it.
        const bool open = pan.state() == GestureState::ended &&
                          (speed < -swipeFlickSpeed || (speed <= swipeFlickSpeed && cell->swipeOffset() > deleteButtonWidth / 2.0));
        if (open) {
            setSwipe(*swipedRow_, deleteButtonWidth);
        } else {
            hideDeleteButton();
        }
        break;
    }
    case GestureState::possible:
    case GestureState::failed:
        break;
    }
}

void TableView::setSwipe(IndexPath path, double offset) {
    const auto cell = cellForRow(path);
    if (!cell) {
        return;
    }
    cell->setSwipeOffset({}, offset);
    // The button is made once per open swipe with the delegate's title or "Delete";
    // hideDeleteButton discards it, so the next swipe asks for the title again.
    if (!deleteButton_) {
        const auto delegate = tableDelegate();
        const std::optional<std::string> title = delegate ? delegate->titleForDeleteConfirmationButton(*this, path) : std::nullopt;
        deleteButton_ = Button::create(ButtonType::custom);
        deleteButton_->setTitle(title.value_or("Delete"));
        deleteButton_->setTitleColor(gfx::Color::white());
        deleteButton_->setBackgroundColor(deleteRed());
        deleteButton_->addAction(ControlEvent::touchUpInside, [weak = weak_from_this()](Control&) {
            if (const auto self = std::static_pointer_cast<TableView>(weak.lock())) {
                self->commitDelete();
            }
        });
    }
    // When a different row is swiped the button moves into that row's cell.
    if (deleteButton_->superview() != cell) {
        cell->addSubview(deleteButton_);
    }
    const gfx::Rect area = cell->bounds();
    // The button fills the strip the swipe uncovers at the right edge: a cell 320 wide at offset
    // 80 puts it at x 240, 80 wide.
    deleteButton_->setFrame({area.maxX() - offset, area.minY(), offset, area.height()});
}

void TableView::hideDeleteButton() {
    // The swiped row is cleared as it is read, so a later call finds nothing to close.
    const std::optional<IndexPath> row = std::exchange(swipedRow_, std::nullopt);
    if (row) {
        if (const auto cell = cellForRow(*row)) {
            cell->setSwipeOffset({}, 0.0);
        }
    }
    if (deleteButton_) {
        deleteButton_->removeFromSuperview();
        deleteButton_.reset();
    }
}

void TableView::commitDelete() {
    // The row is read before hideDeleteButton clears it; the data source then gets the remove
    // request for that row.
    const std::optional<IndexPath> row = swipedRow_;
    const auto source = dataSource();
    hideDeleteButton();
    if (row && source) {
        source->commitEditingStyle(*this, TableViewCellEditingStyle::remove, *row);
    }
}

} // namespace ui
