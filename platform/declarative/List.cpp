#include "declarative/List.h"

#include <algorithm>

#include "declarative/ListRowsView.h"
#include "ui/ScrollView.h"

namespace declarative::detail {
namespace {

// The scrolling frame of a list; its rows view is the scrolled content.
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

private:
    ListView() : rows_(ListRowsView::create()) {}
    std::shared_ptr<ListRowsView> rows_;
};

double idealRowsWidth(const LayoutContext& context) {
    double width = 0.0;
    for (const auto& child : context.children()) {
        width = std::max(width, child.sizeThatFits({}).width);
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
        const double width = proposal.width.value_or(idealRowsWidth(context));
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
    ui::View& childContainer(ui::View& view) const override { return static_cast<ListView&>(view).rows(); }
    gfx::Size sizeThatFits(ProposedSize proposal, const LayoutContext& context) const override {
        const double width = proposal.width.value_or(idealRowsWidth(context));
        const double height = proposal.height ? *proposal.height
                                              : ListRowsView::layoutRows(width, context, false, false,
                                                                         ListRowsView::containerOf(context));
        return {width, height};
    }
    void placeChildren(gfx::Size size, const LayoutContext& context) const override {
        ListRowsView* rows = ListRowsView::containerOf(context);
        const double height = ListRowsView::layoutRows(size.width, context, false, true, rows);
        if (rows == nullptr || !context.isPlacing()) {
            return;
        }
        rows->setFrame({0, 0, size.width, height});
        if (auto* list = dynamic_cast<ui::ScrollView*>(rows->superview().get())) {
            list->setContentSize({size.width, height});
        }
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
