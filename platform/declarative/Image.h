#pragma once

#include <string>

#include "declarative/AnyView.h"

namespace declarative {

/// A picture: a system symbol (a template, tinted with the foreground colour and sized by the font) or
/// an asset of the application's catalogue (a missing name is the empty image: no size, nothing
/// drawn). At its own size unless `resizable()`, which makes it take the size it is offered; add
/// `aspectRatio` to keep its proportions.
class Image : public AnyView {
public:
    /// The symbol of `name` from the symbol catalogue (an unknown name is the empty image).
    static Image system(std::string name);
    static Image asset(std::string name);

    /// Stretches the picture to the size offered.
    Image resizable() const;

private:
    Image(bool symbol, std::string name, bool resizable);

    bool symbol_;
    std::string name_;
    bool resizable_;
};

} // namespace declarative
