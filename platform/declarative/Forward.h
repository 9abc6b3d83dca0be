/*
 * Forward declarations of the declarative view types, so headers can name them without including
 * their definitions.
 */
#pragma once

namespace declarative {

class AnyView;
class Context;
struct EnvironmentValues;
class Font;
class HostingController;
class Image;
class LayoutChild;
class LayoutContext;
class Primitive;
class Text;
template <typename T>
class Binding;
template <typename T>
class State;
template <typename O>
class ObservedObject;
template <typename T>
class Environment;

} // namespace declarative
