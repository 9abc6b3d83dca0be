#pragma once

#include <memory>
#include <vector>

#include "declarative/Primitive.h"
#include "graphics/Color.h"
#include "graphics/Rect.h"
#include "ui/View.h"

namespace declarative::detail {

class ButtonView;

/// Whether `primitive` is a list `Section` (laid out full width, without row insets).
bool isSection(const Primitive& primitive);

/// Lays list rows out top to bottom in its own space and draws what lies behind and below them (row
/// backgrounds and separators, as subviews kept at the back). Touches in a row that holds a button and
/// land on no other control go to that button. The content of a `List` and each `Section` is one.
class ListRowsView final : public ui::View {
public:
    static constexpr double minimumRowHeight = 44.0;
    static constexpr gfx::EdgeInsets defaultRowInsets{11.0, 16.0, 11.0, 16.0};

    static std::shared_ptr<ListRowsView> create();

    /// The height the children take at `width` (the first one a header when `firstIsHeader`). With
    /// `place` it places them, and in a placing pass gives `view` its rows and decorations.
    static double layoutRows(double width, const LayoutContext& context, bool firstIsHeader, bool place,
                             ListRowsView* view);
    /// The rows view the children's views are in; null without children.
    static ListRowsView* containerOf(const LayoutContext& context);

    /// What the section this view lays out says to all its rows (its own traits in the list).
    void setInheritedTraits(const ViewTraits& traits) { inheritedTraits_ = traits; }

    std::shared_ptr<ui::View> hitTest(gfx::Point point) override;

private:
    struct Row {
        gfx::Rect frame;
        std::weak_ptr<ButtonView> button;
    };

    ListRowsView() = default;
    void setRows(std::vector<Row> rows, std::vector<std::shared_ptr<ui::View>> decorations);

    ViewTraits inheritedTraits_;
    std::vector<Row> rows_;
    std::vector<std::shared_ptr<ui::View>> decorations_;
};

} // namespace declarative::detail
