#pragma once

#include <concepts>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "declarative/CancellationToken.h"
#include "declarative/EnvironmentValues.h"
#include "declarative/ExplicitId.h"
#include "declarative/Font.h"
#include "declarative/Geometry.h"
#include "declarative/ViewTraits.h"
#include "graphics/Color.h"
#include "graphics/EdgeInsets.h"
#include "observation/Animation.h"

namespace declarative {

class AnyView;
class Primitive;

namespace detail {
class ViewContent;
template <typename V>
class CompositeContent;
} // namespace detail

/// A composite view: a copyable value whose `body()` says what it shows. Its C++ type, with its place in
/// its parent, is its identity; its `State`, `ObservedObject` and `Environment` members are bound to
/// that identity while it is on screen.
template <typename V>
concept CompositeView = !std::derived_from<std::remove_cvref_t<V>, AnyView> &&
                        !std::derived_from<std::remove_cvref_t<V>, Primitive> && std::copy_constructible<V> &&
                        requires(const V& view) {
    { view.body() } -> std::convertible_to<AnyView>;
};

/// The children of a container, in order (what a view builder lists).
using Children = std::vector<AnyView>;

/// Any view, as a value: a shared, immutable description that is cheap to copy. Made from every
/// primitive (`Text`, `VStack`, ...), from every composite view, or empty (`EmptyView()`: takes no room
/// and no spacing). The modifiers below each wrap the view in a new one.
class AnyView {
public:
    /// The empty view.
    AnyView();
    /// A composite view (copied).
    template <CompositeView V>
    AnyView(V view); // NOLINT(google-explicit-constructor): any view converts to AnyView implicitly.
    /// A primitive (copied).
    template <typename P>
    requires std::derived_from<P, Primitive> AnyView(P primitive) // NOLINT(google-explicit-constructor)
        : content_(std::make_shared<const P>(std::move(primitive))) {}
    /// The view, or the empty view for none.
    template <typename O>
    requires std::same_as<O, std::optional<AnyView>> AnyView(O view) // NOLINT(google-explicit-constructor)
        : AnyView(fromOptional(std::move(view))) {}
    explicit AnyView(std::shared_ptr<const detail::ViewContent> content);

    // MARK: Layout
    /// The default padding (16 points) on every edge.
    AnyView padding() const { return padding(Edges::all, std::nullopt); }
    AnyView padding(double length) const { return padding(Edges::all, length); }
    /// Padding on `edges`: `length` points (negative pulls the edges in), or the default 16.
    AnyView padding(Edges edges, std::optional<double> length = std::nullopt) const;
    AnyView padding(const gfx::EdgeInsets& insets) const;
    /// A fixed frame: each given dimension is exactly that; the others are the child's.
    AnyView frame(std::optional<double> width, std::optional<double> height,
                  Alignment alignment = Alignment::center()) const;
    /// A flexible frame: takes what it is offered within its bounds (see docs/platform/declarative.md).
    AnyView frame(const FlexibleFrame& frame) const;
    /// Offers the child no size in both dimensions, so it takes its ideal size.
    AnyView fixedSize() const { return fixedSize(true, true); }
    AnyView fixedSize(bool horizontal, bool vertical) const;
    /// Keeps a width-to-height ratio (the child's own when none) and fits or fills the offered space.
    AnyView aspectRatio(std::optional<double> ratio = std::nullopt,
                        ContentMode mode = ContentMode::fit) const;

    // MARK: Drawing
    /// Keeps the view's place but draws nothing and takes no touches.
    AnyView hidden() const;
    AnyView opacity(double opacity) const;
    /// `background` sized to this view and drawn behind it; with `ignoresSafeArea` it extends past the
    /// safe area on the sides where this view meets it.
    AnyView background(AnyView background, bool ignoresSafeArea = false) const;
    AnyView clipShape(RoundedRectangle shape) const;

    // MARK: Environment
    AnyView foregroundColor(gfx::Color color) const;
    AnyView font(Font font) const;
    AnyView multilineTextAlignment(TextAlignment alignment) const;
    AnyView colorScheme(ColorScheme scheme) const;
    AnyView buttonStyle(ButtonStyle style) const;
    AnyView pickerStyle(PickerStyle style) const;
    AnyView listStyle(ListStyle style) const;
    /// Changes any environment value for the subtree.
    AnyView transformEnvironment(std::function<void(EnvironmentValues&)> change) const;
    /// Sets a custom environment value (see `EnvironmentValues::set`).
    template <typename Key>
    AnyView environment(typename Key::Value value) const {
        return transformEnvironment([value](EnvironmentValues& values) { values.template set<Key>(value); });
    }

    // MARK: Traits read by containers
    AnyView listRowBackground(gfx::Color color) const;
    AnyView listRowSeparator(Visibility visibility) const;
    AnyView listSectionSeparator(Visibility visibility) const;
    AnyView listRowInsets(gfx::EdgeInsets insets) const;
    AnyView transformTraits(std::function<void(ViewTraits&)> change) const;

    // MARK: Identity, life cycle, animation
    /// A new identity: when the value changes, the view is a new one (its state starts afresh).
    template <typename T>
    AnyView id(const T& value) const {
        return identified(ExplicitId::of(value));
    }
    AnyView identified(ExplicitId id) const;
    /// Runs when the view comes on screen (after the update that showed it).
    AnyView onAppear(std::function<void()> action) const;
    /// Runs when the view leaves the screen.
    AnyView onDisappear(std::function<void()> action) const;
    /// Starts `work` on the main loop when the view comes on screen; its token is cancelled when the view
    /// leaves the screen (and the work should then store nothing).
    AnyView task(std::function<void(CancellationToken)> work) const;
    /// Replaces the animation of the changes inside this view: `std::nullopt` makes them immediate.
    AnyView animation(std::optional<observation::Animation> animation) const;
    /// A name tests find the view by (`HostingController::findIdentifier`).
    AnyView accessibilityIdentifier(std::string identifier) const;

    /// The description (for the evaluator and for primitives that hold children).
    const std::shared_ptr<const detail::ViewContent>& content() const { return content_; }

private:
    static AnyView fromOptional(std::optional<AnyView> view);

    std::shared_ptr<const detail::ViewContent> content_;
};

} // namespace declarative

#include "declarative/CompositeContent.h"

namespace declarative {

template <CompositeView V>
AnyView::AnyView(V view) : content_(std::make_shared<const detail::CompositeContent<V>>(std::move(view))) {}

} // namespace declarative
