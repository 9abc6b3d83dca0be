#pragma once

#include <string>

#include "declarative/AnyView.h"

namespace declarative {

/// A text shown verbatim (never looked up as a localisation key, never markup), in the environment's
/// font, foreground colour and multiline alignment. It wraps at words to the width it is offered and
/// takes its whole height; offered no width, it stays on one line per line break.
class Text : public AnyView {
public:
    explicit Text(std::string text);
};

} // namespace declarative
