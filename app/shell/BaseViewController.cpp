#include "shell/BaseViewController.h"

#include "ui/NibRegistry.h"
#include "ui/View.h"

#include "backgrounds/ImageMenu.h"

namespace vayuna {

void BaseViewController::loadLayout(ui::NibOwner& owner, const std::string& nib) {
    auto root = makeRootView();
    setView(root);
    for (const auto& content : ui::NibRegistry::loadNib(nib, owner)) {
        root->addSubview(content);
        content->setFrame(root->bounds());
        content->pinEdges(*root);
    }
    // Hosted views are measured against their containers as soon as they are embedded.
    root->layoutIfNeeded();
}

void BaseViewController::viewWillAppear(bool animated) {
    ui::ViewController::viewWillAppear(animated);
    if (const auto menu = weakImageMenu.lock()) {
        menu->refreshControls();
    }
}

} // namespace vayuna
