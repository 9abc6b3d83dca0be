#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "foundation/PropertyList.h"
#include "graphics/Rect.h"
#include "ui/Forward.h"

namespace ui {

class DocumentInteractionController;

/// Hears what a document interaction controller does with its document.
class DocumentInteractionControllerDelegate {
public:
    virtual ~DocumentInteractionControllerDelegate() = default;
    /// The document is about to go to `application` (the desktop entry's id, "org.gnome.Loupe.desktop").
    virtual void willBeginSendingToApplication(DocumentInteractionController& /*controller*/,
                                               const std::string& /*application*/) {}
};

/// Hands a local file to another application. On this desktop the application is the desktop's default
/// one for the file's type, asked of `xdg-mime` (argument vectors through `device::Spawner`, never a
/// shell), and it opens the file through `xdg-open`; no menu is drawn, and the annotation stays with the
/// controller (desktop programs take no such dictionary). Main thread only.
class DocumentInteractionController {
public:
    /// A controller for the file at `url` (an absolute path).
    static std::shared_ptr<DocumentInteractionController> create(std::filesystem::path url);

    const std::filesystem::path& url() const { return url_; }
    void setURL(std::filesystem::path url) { url_ = std::move(url); }
    /// The type identifier ("public.jpeg", "com.instagram.exclusivegram"); empty: unknown.
    const std::string& uti() const { return uti_; }
    void setUTI(std::string uti) { uti_ = std::move(uti); }
    const foundation::PropertyList::Dictionary& annotation() const { return annotation_; }
    void setAnnotation(foundation::PropertyList::Dictionary annotation) { annotation_ = std::move(annotation); }
    std::shared_ptr<DocumentInteractionControllerDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<DocumentInteractionControllerDelegate> delegate) { delegate_ = std::move(delegate); }

    /// The MIME type the desktop knows the document by: fixed for the public type identifiers
    /// (public.jpeg, public.png, public.plain-text), else what `xdg-mime query filetype FILE` says of
    /// the file; none when that says nothing usable.
    std::optional<std::string> mimeType() const;
    /// The desktop's default application for `mimeType()` (`xdg-mime query default MIME`); none when
    /// there is none.
    std::optional<std::string> defaultApplication() const;

    /// Offers the document to the applications that open it: here the default one opens it at once.
    /// Returns whether there was one (and it started); false, doing nothing, for a URL that is not an
    /// absolute path to a regular file. `rect` in `view` is where the platform's menu points.
    bool presentOpenInMenu(const gfx::Rect& rect, const std::shared_ptr<View>& view, bool animated);

private:
    explicit DocumentInteractionController(std::filesystem::path url) : url_(std::move(url)) {}

    bool isOpenableFile() const;

    std::filesystem::path url_;
    std::string uti_;
    foundation::PropertyList::Dictionary annotation_;
    std::weak_ptr<DocumentInteractionControllerDelegate> delegate_;
};

} // namespace ui
