#pragma once

namespace ui {

class View;
class Window;
class Renderer;
class VisualEffectView;
class Responder;
class GestureRecognizer;
class LayoutConstraint;
class LayoutAnchor;
class XAxisAnchor;
class YAxisAnchor;
class DimensionAnchor;
struct Mask;
struct PresentationOverrides;

/// A key only `T` can make: members that take a `Passkey<T>` are meant for `T` alone.
template <typename T>
class Passkey {
    friend T;
    Passkey() = default;
};

} // namespace ui
