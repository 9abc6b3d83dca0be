#include "services/review/StoreReview.h"

#include <cerrno>

#include "foundation/Bundle.h"
#include "ui/Application.h"

namespace review {

namespace {

std::vector<foundation::Date>& recorded() {
    static std::vector<foundation::Date> requests;
    return requests;
}

std::weak_ptr<ReviewSheetController>& shown() {
    static std::weak_ptr<ReviewSheetController> sheet;
    return sheet;
}

std::shared_ptr<ui::ViewController> frontmostController() {
    auto top = ui::Application::shared().rootViewController();
    while (top && top->presentedViewController()) {
        top = top->presentedViewController();
    }
    return top;
}

} // namespace

void StoreReview::requestReview() {
    recorded().push_back(foundation::Date::now());
    if (visibleSheet()) {
        return;
    }
    const auto presenter = frontmostController();
    if (!presenter) {
        return;
    }
    auto sheet = ReviewSheetController::create(applicationName());
    if (presenter->present(sheet, true)) {
        shown() = sheet;
    }
}

const std::vector<foundation::Date>& StoreReview::requests() {
    return recorded();
}

void StoreReview::clearRequests() {
    recorded().clear();
}

std::shared_ptr<ReviewSheetController> StoreReview::visibleSheet() {
    auto sheet = shown().lock();
    if (sheet && !sheet->presentingViewController()) {
        return nullptr;
    }
    return sheet;
}

std::string StoreReview::applicationName() {
    const auto info = foundation::Bundle::main()->infoDictionary();
    for (const char* key : {"CFBundleDisplayName", "CFBundleName"}) {
        const auto found = info.find(key);
        if (found == info.end()) {
            continue;
        }
        if (const auto* name = found->second.asString(); name && !name->empty()) {
            return *name;
        }
    }
    return program_invocation_short_name;
}

} // namespace review
