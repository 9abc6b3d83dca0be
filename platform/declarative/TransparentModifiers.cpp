/*
 * Implements the AnyView modifiers by wrapping the view in a one-child transparent content that
 * overrides a single ViewContent hook: the environment or traits handed down, the explicit
 * identity, the animation override, the test identifier, or the appear and disappear hooks. Each
 * wrapper keeps exactly one child, so a modifier around a group or section still stands for
 * several. Chained modifiers nest, and the last one applied is outermost.
 */
#include "declarative/AnyView.h"
#include "declarative/TransparentContent.h"
#include "declarative/ViewNode.h"
#include "dispatch/Queue.h"

namespace declarative {

namespace {

using detail::TransparentContent;
using detail::ViewNode;

// The node copies its environment, runs `change_` on the copy and hands the copy only to its
// children. Outer modifiers run first, so the innermost wins: in `text.font(a).font(b)`, b is set
// and then overwritten by a, and the text gets a.
class EnvironmentModifier final : public TransparentContent {
public:
    EnvironmentModifier(AnyView content, std::function<void(EnvironmentValues&)> change)
        : TransparentContent({std::move(content)}), change_(std::move(change)) {}
    void adjustEnvironment(EnvironmentValues& values) const override { change_(values); }

private:
    std::function<void(EnvironmentValues&)> change_;
};

// Adjusts the traits the container sees for the views below. As with the environment, traits are
// copied for each child, and an inner change overrides an outer one.
class TraitModifier final : public TransparentContent {
public:
    TraitModifier(AnyView content, std::function<void(ViewTraits&)> change)
        : TransparentContent({std::move(content)}), change_(std::move(change)) {}
    void adjustTraits(ViewTraits& traits) const override { change_(traits); }

private:
    std::function<void(ViewTraits&)> change_;
};

// The id becomes part of the key by which the parent's reconcile matches this node to the node it
// had before.
class IdModifier final : public TransparentContent {
public:
    IdModifier(AnyView content, ExplicitId id) : TransparentContent({std::move(content)}), id_(id) {}
    std::optional<ExplicitId> explicitId() const override { return id_; }

private:
    ExplicitId id_;
};

// The outer optional is always set, so this view always replaces the animation its subtree
// inherits; an empty `animation_` turns animation off there.
class AnimationModifier final : public TransparentContent {
public:
    AnimationModifier(AnyView content, std::optional<observation::Animation> animation)
        : TransparentContent({std::move(content)}), animation_(animation) {}
    std::optional<std::optional<observation::Animation>> animationOverride() const override { return animation_; }

private:
    std::optional<observation::Animation> animation_;
};

// findIdentifier finds this node by the string. It returns the node's own view, or the first view
// of its laid-out children.
class IdentifierModifier final : public TransparentContent {
public:
    IdentifierModifier(AnyView content, std::string identifier)
        : TransparentContent({std::move(content)}), identifier_(std::move(identifier)) {}
    std::optional<std::string> accessibilityIdentifier() const override { return identifier_; }

private:
    std::string identifier_;
};

// Runs once each time the node appears. After a disappearance it runs again on the next
// appearance.
class AppearModifier final : public TransparentContent {
public:
    AppearModifier(AnyView content, std::function<void()> action)
        : TransparentContent({std::move(content)}), action_(std::move(action)) {}
    void didAppear(ViewNode& /*node*/) const override { action_(); }

private:
    std::function<void()> action_;
};

class DisappearModifier final : public TransparentContent {
public:
    DisappearModifier(AnyView content, std::function<void()> action)
        : TransparentContent({std::move(content)}), action_(std::move(action)) {}
    void didDisappear(ViewNode& /*node*/) const override { action_(); }

private:
    std::function<void()> action_;
};

class TaskModifier final : public TransparentContent {
public:
    TaskModifier(AnyView content, std::function<void(CancellationToken)> work)
        : TransparentContent({std::move(content)}), work_(std::move(work)) {}
    // The work runs on a later main-loop turn, not inside the update. It captures a copy of
    // `work_` and the token the node made for this appearance. If the node disappears or is
    // destroyed first, that token is cancelled and the work is skipped. The same token reaches the
    // work, which can check it later.
    void didAppear(ViewNode& node) const override {
        dispatch::main().async([work = work_, token = node.taskToken()] {
            if (!token.isCancelled()) {
                work(token);
            }
        });
    }

private:
    std::function<void(CancellationToken)> work_;
};

// Wraps a copy of `view` as the modifier's only child. The result is a new description; `view`
// itself is unchanged.
template <typename Modifier, typename... Arguments>
AnyView wrap(const AnyView& view, Arguments&&... arguments) {
    return AnyView(std::make_shared<const Modifier>(view, std::forward<Arguments>(arguments)...));
}

} // namespace

// Each environment modifier below is a transformEnvironment that sets one field.
AnyView AnyView::transformEnvironment(std::function<void(EnvironmentValues&)> change) const {
    return wrap<EnvironmentModifier>(*this, std::move(change));
}

AnyView AnyView::foregroundColor(gfx::Color color) const {
    return transformEnvironment([color](EnvironmentValues& values) { values.foregroundColor = color; });
}

AnyView AnyView::font(Font font) const {
    return transformEnvironment([font](EnvironmentValues& values) { values.font = font; });
}

AnyView AnyView::multilineTextAlignment(TextAlignment alignment) const {
    return transformEnvironment([alignment](EnvironmentValues& values) { values.multilineTextAlignment = alignment; });
}

AnyView AnyView::colorScheme(ColorScheme scheme) const {
    return transformEnvironment([scheme](EnvironmentValues& values) { values.colorScheme = scheme; });
}

AnyView AnyView::buttonStyle(ButtonStyle style) const {
    return transformEnvironment([style](EnvironmentValues& values) { values.buttonStyle = style; });
}

AnyView AnyView::pickerStyle(PickerStyle style) const {
    return transformEnvironment([style](EnvironmentValues& values) { values.pickerStyle = style; });
}

AnyView AnyView::listStyle(ListStyle style) const {
    return transformEnvironment([style](EnvironmentValues& values) { values.listStyle = style; });
}

// Each list-row modifier below is a transformTraits that sets one field.
AnyView AnyView::transformTraits(std::function<void(ViewTraits&)> change) const {
    return wrap<TraitModifier>(*this, std::move(change));
}

AnyView AnyView::listRowBackground(gfx::Color color) const {
    return transformTraits([color](ViewTraits& traits) { traits.listRowBackground = color; });
}

AnyView AnyView::listRowSeparator(Visibility visibility) const {
    return transformTraits([visibility](ViewTraits& traits) { traits.listRowSeparator = visibility; });
}

AnyView AnyView::listSectionSeparator(Visibility visibility) const {
    return transformTraits([visibility](ViewTraits& traits) { traits.listSectionSeparator = visibility; });
}

AnyView AnyView::listRowInsets(gfx::EdgeInsets insets) const {
    return transformTraits([insets](ViewTraits& traits) { traits.listRowInsets = insets; });
}

AnyView AnyView::identified(ExplicitId id) const {
    return wrap<IdModifier>(*this, id);
}

AnyView AnyView::onAppear(std::function<void()> action) const {
    return wrap<AppearModifier>(*this, std::move(action));
}

AnyView AnyView::onDisappear(std::function<void()> action) const {
    return wrap<DisappearModifier>(*this, std::move(action));
}

AnyView AnyView::task(std::function<void(CancellationToken)> work) const {
    return wrap<TaskModifier>(*this, std::move(work));
}

AnyView AnyView::animation(std::optional<observation::Animation> animation) const {
    return wrap<AnimationModifier>(*this, animation);
}

AnyView AnyView::accessibilityIdentifier(std::string identifier) const {
    return wrap<IdentifierModifier>(*this, std::move(identifier));
}

} // namespace declarative
