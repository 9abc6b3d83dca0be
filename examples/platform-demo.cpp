/*
 * Sets up a demo application: it registers a storyboard "Main" whose initial scene is a pager,
 * then hands control to the device host with a delegate that adds nothing. When its view loads,
 * the pager builds three colour pages, acts as its own data source and opens on the middle page.
 * Only the middle page carries a text field and a button. The button presents a one-action alert
 * from that page.
 */
#include <memory>
#include <optional>
#include <vector>

#include "host/ApplicationHost.h"
#include "ui/AlertController.h"
#include "ui/Application.h"
#include "ui/Button.h"
#include "ui/PageViewController.h"
#include "ui/Storyboard.h"
#include "ui/TextField.h"

// Three coloured pages in a pager, a button that shows an alert and a text field, on the device host:
//     platform-demo [--device tablet] [--headless --snapshot demo.png] [--script FILE]
namespace {

class ColourPage final : public ui::ViewController {
public:
    static std::shared_ptr<ColourPage> create(gfx::Color colour, bool controls) {
        std::shared_ptr<ColourPage> page(new ColourPage());
        page->colour_ = colour;
        page->controls_ = controls;
        return page;
    }

protected:
    void viewDidLoad() override {
        view()->setBackgroundColor(colour_);
        if (!controls_) {
            return;
        }
        auto field = ui::TextField::create({{40, 200}, {313, 44}});
        field->setPlaceholder("Type here");
        field->setBackgroundColor(gfx::Color::white());
        view()->addSubview(field);
        auto button = ui::Button::create(ui::ButtonType::system, {{40, 280}, {313, 44}});
        button->setTitle("Show an alert");
        button->setBackgroundColor(gfx::Color::white());
        // The closure keeps only a weak reference, so the button, which lives in the page's view,
        // does not keep the page alive. A tap after the page is gone does nothing.
        std::weak_ptr<ColourPage> weak = std::static_pointer_cast<ColourPage>(shared_from_this());
        button->addAction(ui::ControlEvent::touchUpInside, [weak](ui::Control&) {
            if (auto self = weak.lock()) {
                auto alert = ui::AlertController::create("Hello", "A platform alert\nover two lines.",
                                                         ui::AlertControllerStyle::alert);
                alert->addAction(ui::AlertAction::create("Ok", ui::AlertActionStyle::defaultStyle));
                (void)self->present(alert, true);
            }
        });
        view()->addSubview(button);
    }

private:
    gfx::Color colour_;
    bool controls_ = false;
};

class DemoPager final : public ui::PageViewController, public ui::PageViewControllerDataSource {
public:
    static std::shared_ptr<DemoPager> create(const ui::Coder&) { return std::shared_ptr<DemoPager>(new DemoPager()); }

    std::shared_ptr<ui::ViewController> viewControllerBefore(ui::PageViewController&, ui::ViewController& page) override {
        const int i = indexOf(page);
        // At the first page (i 0) this gives nothing, so paging stops. From page 2 it gives
        // pages_[1].
        return i > 0 ? pages_[i - 1] : nullptr;
    }
    std::shared_ptr<ui::ViewController> viewControllerAfter(ui::PageViewController&, ui::ViewController& page) override {
        const int i = indexOf(page);
        // The bound 3 is the page count. An unknown page (-1) or the last page (2+1 < 3 fails)
        // gives nothing.
        return i >= 0 && i + 1 < 3 ? pages_[i + 1] : nullptr;
    }
    std::optional<int> presentationCount(ui::PageViewController&) override { return 3; }
    int presentationIndex(ui::PageViewController& pager) override {
        // An empty pager reports 0. A front page that is not one of ours (-1) is clamped to 0.
        return pager.viewControllers().empty() ? 0 : std::max(0, indexOf(*pager.viewControllers().front()));
    }

protected:
    void viewDidLoad() override {
        pages_ = {ColourPage::create(gfx::Color::rgb(0.9, 0.3, 0.3), false),
                  ColourPage::create(gfx::Color::rgb(0.3, 0.7, 0.4), true),
                  ColourPage::create(gfx::Color::rgb(0.3, 0.4, 0.9), false)};
        // shared_from_this works here because create hands the pager out as a shared_ptr.
        setDataSource(std::static_pointer_cast<DemoPager>(shared_from_this()));
        // The pages and the data source exist before the first page is set.
        setViewControllers({pages_[1]}, ui::PageDirection::forward, false);
    }

private:
    // Matches by address against the three pages built in viewDidLoad, and returns -1 when none
    // matches.
    int indexOf(const ui::ViewController& page) const {
        for (int i = 0; i < 3; ++i) {
            if (pages_[static_cast<std::size_t>(i)].get() == &page) {
                return i;
            }
        }
        return -1;
    }

    std::vector<std::shared_ptr<ui::ViewController>> pages_;
};

class DemoDelegate final : public ui::ApplicationDelegate {};

} // namespace

int main(int argc, char** argv) {
    // The scene named "pager" is made by DemoPager::create. It is registered before the host runs
    // the application.
    ui::Storyboard::registerStoryboard("Main", "pager", {{"pager", ui::Scene::of<DemoPager>()}});
    return device::runApplication(argc, argv, [] { return std::make_shared<DemoDelegate>(); });
}
