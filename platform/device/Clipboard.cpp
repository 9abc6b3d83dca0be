/*
 * Sends every static clipboard call to one process-wide backend. That backend is kept in a
 * function-local static and starts as an in-memory text store. Installing a backend swaps the
 * pointer, and installing null puts a fresh, empty in-memory store back.
 */
#include "device/Clipboard.h"

namespace device {

namespace {

class MemoryClipboard final : public Clipboard::Backend {
public:
    void setText(const std::string& text) override { text_ = text; }
    std::optional<std::string> text() const override { return text_; }

private:
    // Stays empty until text is first set, so text() reports no text until then.
    std::optional<std::string> text_;
};

std::shared_ptr<Clipboard::Backend>& installedBackend() {
    // Built on first use, so a store exists even if no host ever installs a backend.
    static std::shared_ptr<Clipboard::Backend> backend = std::make_shared<MemoryClipboard>();
    return backend;
}

} // namespace

void Clipboard::setText(const std::string& text) {
    installedBackend()->setText(text);
}

std::optional<std::string> Clipboard::text() {
    return installedBackend()->text();
}

void Clipboard::installBackend(std::shared_ptr<Backend> backend) {
    installedBackend() = backend ? std::move(backend) : std::make_shared<MemoryClipboard>();
}

} // namespace device
