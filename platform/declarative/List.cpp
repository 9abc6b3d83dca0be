#include "declarative/List.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>

#include "declarative/ListRowsView.h"
#include "ui/ScrollView.h"

namespace declarative::detail {
namespace {

// The scrolling frame of a list; its rows view is the scrolled content. Scrolled far enough from where
// its rows were last laid out, it lays the tree out again, so the rows coming into sight are shown.
class ListView final : public ui::ScrollView {
public:
    static std::shared_ptr<ListView> create() {
        std::shared_ptr<ListView> list(new ListView());
        list->setUpScrolling();
        list->setAlwaysBounceVertical(true);
        list->addSubview(list->rows_);
        return list;
    }
    ListRowsView& rows() const { return *rows_; }

    // Rows are shown a quarter of a screen past each edge and kept to half a screen past.
    ListRowsView::Window window() const {
        const double top = contentOffset().y;
        const double height = bounds().height();
        return {top - height / 4, top + height * 5 / 4, top - height / 2, top + height * 3 / 2};
    }

    // Lays the rows out at `width` and keeps the row at the top of the screen where it was, or the end
    // of the list at the bottom when it rested there.
    void layOut(double width, const std::function<double()>& layoutRows) {
        const double top = contentOffset().y;
        const bool atEnd = top > 0.0 && std::abs(top - maximumContentOffset().y) <= 0.5;
        const auto anchor = anchor_.lock();
        const std::optional<double> anchorTop = anchor != nullptr ? topOf(*anchor) : std::nullopt;
        rows_->setWindow(window());
        const double height = layoutRows();
        rows_->setFrame({0, 0, width, height});
        setContentSize({width, height});
        std::optional<double> moved;
        if (atEnd) {
            moved = std::max(0.0, maximumContentOffset().y) - top;
        } else if (anchorTop && top > 0.0) {
            if (const auto now = topOf(*anchor)) {
                moved = *now - *anchorTop;
            }
        }
        if (moved && std::abs(*moved) > 1e-9) {
            shiftContentOffset({0.0, std::max(0.0, top + *moved) - top}); // a fling carries on
        }
        laidOutAt_ = contentOffset().y;
        anchor_ = rows_->rowBelow(contentOffset().y);
    }
    void setRelayout(std::function<void()> relayout) { relayout_ = std::move(relayout); }

protected:
    void contentOffsetDidChange() override {
        if (relayout_ && laidOutAt_ && std::abs(contentOffset().y - *laidOutAt_) >= bounds().height() / 8) {
            relayout_();
        }
    }

private:
    ListView() : rows_(ListRowsView::create()) {}

    // The top of a row's content in the rows' space, while it is still among them.
    std::optional<double> topOf(const ui::View& content) const {
        if (!content.isDescendant(*rows_)) {
            return std::nullopt;
        }
        return content.convertTo(gfx::Point{0, 0}, rows_.get()).y;
    }

    std::shared_ptr<ListRowsView> rows_;
    std::weak_ptr<ui::View> anchor_;
    std::optional<double> laidOutAt_;
    std::function<void()> relayout_;
};

double idealRowsWidth(const LayoutContext& context) {
    double width = 0.0;
    for (const auto& child : context.children()) {
        if (!child.isDeferred()) {
            width = std::max(width, child.sizeThatFits({}).width);
        }
    }
    return width + ListRowsView::defaultRowInsets.left + ListRowsView::defaultRowInsets.right;
}

} // namespace

class SectionPrimitive final : public Primitive {
public:
    SectionPrimitive(Children rows, std::optional<AnyView> header)
        : rows_(std::move(rows)), header_(std::move(header)) {}

    std::shared_ptr<ui::View> makeView(const Context& /*context*/) const override {
        return ListRowsView::create();
    }
    bool laysOutRowsLazily() const override { return true; }
    bool standsForSeveral() const override { return true; }
    Children children() const override {
        Children all;
        if (header_) {
            all.push_back(*header_);
        }
        all.insert(all.end(), rows_.begin(), rows_.end());
        return all;
    }
    // A modifier of a section applies to each of its rows.
    std::optional<AnyView>
    modifyingEach(const std::function<AnyView(const AnyView&)>& modify) const override {
        return SectionPrimitive(modifyEach(rows_, modify), header_);
    }
    gfx::Size sizeThatFits(ProposedSize proposal, const LayoutContext& context) const override {
        const double width = proposal.width ? *proposal.width : idealRowsWidth(context);
        return {width, ListRowsView::layoutRows(width, context, header_.has_value(), false,
                                                ListRowsView::containerOf(context))};
    }
    void placeChildren(gfx::Size size, const LayoutContext& context) const override {
        ListRowsView::layoutRows(size.width, context, header_.has_value(), true,
                                 ListRowsView::containerOf(context));
    }

private:
    Children rows_;
    std::optional<AnyView> header_;
};

bool isSection(const Primitive& primitive) {
    return dynamic_cast<const SectionPrimitive*>(&primitive) != nullptr;
}

namespace {

class ListPrimitive final : public Primitive {
public:
    explicit ListPrimitive(Children rows) : rows_(std::move(rows)) {}

    std::shared_ptr<ui::View> makeView(const Context& /*context*/) const override {
        return ListView::create();
    }
    Children children() const override { return rows_; }
    bool laysOutRowsLazily() const override { return true; }
    ui::View& childContainer(ui::View& view) const override { return static_cast<ListView&>(view).rows(); }
    gfx::Size sizeThatFits(ProposedSize proposal, const LayoutContext& context) const override {
        const double width = proposal.width ? *proposal.width : idealRowsWidth(context);
        const double height = proposal.height ? *proposal.height
                                              : ListRowsView::layoutRows(width, context, false, false,
                                                                         ListRowsView::containerOf(context));
        return {width, height};
    }
    void placeChildren(gfx::Size size, const LayoutContext& context) const override {
        ListRowsView* rows = ListRowsView::containerOf(context);
        auto* list = rows != nullptr ? dynamic_cast<ListView*>(rows->superview().get()) : nullptr;
        if (list == nullptr || !context.isPlacing()) {
            ListRowsView::layoutRows(size.width, context, false, true, rows);
            return;
        }
        list->setRelayout(context.relayout());
        list->layOut(size.width,
                     [&] { return ListRowsView::layoutRows(size.width, context, false, true, rows); });
    }

private:
    Children rows_;
};

} // namespace
} // namespace declarative::detail

namespace declarative {

AnyView List(Children rows) {
    return detail::ListPrimitive(std::move(rows));
}

AnyView Section(Children rows, std::optional<AnyView> header) {
    return detail::SectionPrimitive(std::move(rows), std::move(header));
}

} // namespace declarative
