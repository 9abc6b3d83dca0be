#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "ui/ViewController.h"

namespace ui {

class Button;
class Label;


/// The in-app browser: a bar with "Done", the page's address (its host) and a button that opens the page
/// in the desktop's browser, over a plain page showing the whole address. Web pages are not drawn in
/// the app; the desktop's browser shows them. "Done" dismisses the controller. The presenter chooses
/// the presentation style (full screen by default). Main thread only.
class BrowserViewController : public ViewController {
public:
    /// A browser for `url`; none, with a system-log line, unless `accepts(url)`.
    static std::shared_ptr<BrowserViewController> create(std::string url);
    /// An http or https URL with a host, without spaces or control characters.
    static bool accepts(std::string_view url);

    const std::string& url() const { return url_; }
    /// What the bar shows: the URL's host, without any user name, password or port.
    std::string displayedAddress() const;

    /// The bar's buttons (load the view).
    std::shared_ptr<ui::Button> doneButton();
    std::shared_ptr<ui::Button> openInBrowserButton();

protected:
    explicit BrowserViewController(std::string url);
    void loadView() override;
    void viewWillLayoutSubviews() override;

private:
    std::string url_;
    std::shared_ptr<ui::View> bar_;
    std::shared_ptr<ui::Button> done_;
    std::shared_ptr<ui::Label> address_;
    std::shared_ptr<ui::Button> openInBrowser_;
    std::shared_ptr<ui::Label> page_;
};

} // namespace ui
