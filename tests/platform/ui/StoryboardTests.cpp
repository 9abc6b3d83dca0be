#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "ui/Button.h"
#include "ui/NibRegistry.h"
#include "ui/Storyboard.h"
#include "ui/View.h"

namespace {

/// A page made only with an extra argument, as the product's pages are.
class Page : public ui::ViewController {
public:
    static std::shared_ptr<Page> create(const ui::Coder& coder, int manager = 0) {
        std::shared_ptr<Page> page(new Page());
        page->scene = coder.identifier();
        page->manager = manager;
        return page;
    }
    std::string scene;
    int manager = 0;
    bool built = false;
};

class StoryboardTest : public ::testing::Test {
protected:
    StoryboardTest() {
        ui::Storyboard::registerStoryboard(
            "Pages", "second",
            {{"first", ui::Scene::of<Page>([](Page& p) { p.built = true; })},
             {"second", ui::Scene::of<Page>()}});
    }
};

TEST_F(StoryboardTest, ACreatorReceivesTheCoderAndPassesItsOwnArguments) {
    auto storyboard = ui::Storyboard::named("Pages");
    auto page = storyboard->instantiateViewController<Page>(
        "first", [](const ui::Coder& coder) { return Page::create(coder, 42); });
    EXPECT_EQ(page->scene, "first");
    EXPECT_EQ(page->manager, 42);
    EXPECT_TRUE(page->built);
    EXPECT_EQ(page->storyboard(), storyboard);

    auto initial = std::dynamic_pointer_cast<Page>(storyboard->instantiateInitialViewController());
    ASSERT_TRUE(initial);
    EXPECT_EQ(initial->scene, "second");
    EXPECT_NE(storyboard->instantiateViewController("second"), initial);
}

using StoryboardDeathTest = StoryboardTest;

TEST_F(StoryboardDeathTest, MissingNamesAndWrongClassesStopTheProgram) {
    EXPECT_DEATH(ui::Storyboard::named("Nowhere"), "Could not find a storyboard named 'Nowhere'");
    auto storyboard = ui::Storyboard::named("Pages");
    EXPECT_DEATH(storyboard->instantiateViewController("third"), "does not contain a view controller with identifier 'third'");
    EXPECT_DEATH(storyboard->instantiateViewController<ui::ViewController>(
                     "first", [](const ui::Coder&) { return ui::ViewController::create(); }),
                 "wrong class");
}

/// An owner with one required outlet and one action.
class MenuOwner final : public ui::NibOwner {
public:
    bool setOutlet(std::string_view name, std::shared_ptr<ui::View> view) override {
        if (name != "button") {
            return false;
        }
        button = std::dynamic_pointer_cast<ui::Button>(view);
        return true;
    }
    std::function<void(ui::Control&)> action(std::string_view name) override {
        if (name != "pressed") {
            return {};
        }
        return [this](ui::Control&) { ++presses; };
    }
    std::vector<std::string> requiredOutlets() const override { return {"button"}; }

    std::shared_ptr<ui::Button> button;
    int presses = 0;
};

TEST(NibRegistryTest, LoadingWiresOutletsAndActionsToTheOwner) {
    ui::NibRegistry::registerNib("Menu", [](ui::NibConnections& c) {
        auto root = ui::View::create({{0, 0}, {100, 100}});
        auto button = ui::Button::create();
        root->addSubview(button);
        c.outlet("button", button);
        c.action(*button, ui::ControlEvent::touchUpInside, "pressed");
        return std::vector<std::shared_ptr<ui::View>>{root};
    });
    MenuOwner owner;
    auto objects = ui::NibRegistry::loadNib("Menu", owner);
    ASSERT_EQ(objects.size(), 1u);
    ASSERT_TRUE(owner.button);
    EXPECT_EQ(owner.button->superview(), objects[0]);
    owner.button->sendActions(ui::ControlEvent::touchUpInside);
    EXPECT_EQ(owner.presses, 1);
}

TEST(NibRegistryDeathTest, MissingNibsWrongNamesAndUnconnectedOutletsStopTheProgram) {
    MenuOwner owner;
    EXPECT_DEATH(ui::NibRegistry::loadNib("Absent", owner), "Could not load a nib named 'Absent'");
    ui::NibRegistry::registerNib("WrongOutlet", [](ui::NibConnections& c) {
        c.outlet("label", ui::View::create());
        return std::vector<std::shared_ptr<ui::View>>{};
    });
    EXPECT_DEATH(ui::NibRegistry::loadNib("WrongOutlet", owner), "no outlet named 'label'");
    ui::NibRegistry::registerNib("WrongAction", [](ui::NibConnections& c) {
        auto button = ui::Button::create();
        c.outlet("button", button);
        c.action(*button, ui::ControlEvent::touchUpInside, "missing");
        return std::vector<std::shared_ptr<ui::View>>{button};
    });
    EXPECT_DEATH(ui::NibRegistry::loadNib("WrongAction", owner), "no action named 'missing'");
    ui::NibRegistry::registerNib("Unwired", [](ui::NibConnections&) {
        return std::vector<std::shared_ptr<ui::View>>{ui::View::create()};
    });
    EXPECT_DEATH(ui::NibRegistry::loadNib("Unwired", owner), "left the required outlet 'button' unconnected");
}

} // namespace
