#pragma once

#include <memory>
#include <optional>
#include <string>

namespace device {

/// The device's general pasteboard for text: copy puts text here, paste reads it. While a window host
/// runs it is the desktop's clipboard (through SDL); otherwise (headless, tests) a store inside the
/// process. Main thread only.
class Clipboard {
public:
    /// Where the text really lives.
    class Backend {
    public:
        virtual ~Backend() = default;
        virtual void setText(const std::string& text) = 0;
        /// None when the clipboard holds no text.
        virtual std::optional<std::string> text() const = 0;
    };

    Clipboard() = delete;

    /// Replaces the clipboard's contents with `text` (UTF-8).
    static void setText(const std::string& text);
    /// The text on the clipboard, if any.
    static std::optional<std::string> text();

    /// Installs `backend`; none goes back to the in-process store (emptied). Hosts call this.
    static void installBackend(std::shared_ptr<Backend> backend);
};

} // namespace device
