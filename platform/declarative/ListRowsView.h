#pragma once

#include <map>
#include <memory>
#include <optional>
#include <typeindex>
#include <utility>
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
///
/// Rows are evaluated lazily: a row put away keeps the height it last took, and one never shown takes
/// the mean height of the rows of its kind measured so far (44 points before any), and is asked for when it
/// comes within the window the list gives; a row far outside it is put away.
class ListRowsView final : public ui::View {
public:
    static constexpr double minimumRowHeight = 44.0;
    static constexpr gfx::EdgeInsets defaultRowInsets{11.0, 16.0, 11.0, 16.0};

    /// The stretch, in this view's space, where rows are shown; rows wholly outside `keep` are put away.
    struct Window {
        double showTop = 0.0;
        double showBottom = 0.0;
        double keepTop = 0.0;
        double keepBottom = 0.0;
        Window shifted(double by) const {
            return {showTop + by, showBottom + by, keepTop + by, keepBottom + by};
        }
    };
    /// The mean height of the rows measured so far, per kind of row, shared by a list and its sections.
    struct Estimate {
        double total = 0.0;
        double rows = 0.0;
    };
    using Estimates = std::map<std::type_index, Estimate>;

    static std::shared_ptr<ListRowsView> create();

    /// The height the children take at `width` (the first one a header when `firstIsHeader`). With
    /// `place` it places them, and in a placing pass gives `view` its rows and decorations and asks for
    /// the rows its window needs.
    static double layoutRows(double width, const LayoutContext& context, bool firstIsHeader, bool place,
                             ListRowsView* view);
    /// The rows view the children's views are in; null before it is made.
    static ListRowsView* containerOf(const LayoutContext& context);

    /// What the section this view lays out says to all its rows (its own traits in the list).
    void setInheritedTraits(const ViewTraits& traits) { inheritedTraits_ = traits; }
    void setWindow(std::optional<Window> window) { window_ = window; }
    void setEstimates(std::shared_ptr<Estimates> estimates) { estimates_ = std::move(estimates); }

    /// The content of the first shown row (inside sections too) reaching below `y`, in this space.
    std::shared_ptr<ui::View> rowBelow(double y) const;

    std::shared_ptr<ui::View> hitTest(gfx::Point point) override;

private:
    struct Row {
        gfx::Rect frame;
        std::weak_ptr<ButtonView> button;
        std::weak_ptr<ui::View> content;
        std::weak_ptr<ListRowsView> section;
    };

    ListRowsView() = default;
    void setRows(std::vector<Row> rows, std::vector<std::shared_ptr<ui::View>> decorations);
    double estimatedHeight(const LayoutChild& row) const;
    void recordHeight(const LayoutChild& row, double height);

    ViewTraits inheritedTraits_;
    std::optional<Window> window_;
    std::shared_ptr<Estimates> estimates_ = std::make_shared<Estimates>();
    std::vector<Row> rows_;
    std::vector<std::shared_ptr<ui::View>> decorations_;
};

} // namespace declarative::detail
