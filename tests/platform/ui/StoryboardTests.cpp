/*
 * Checks two mechanisms: storyboards, which build view controllers from registered scenes, and nib
 * loading, which wires a nib's views to an owner and to objects the nib declares. The fixture
 * registers the "Pages" storyboard before each test, with "second" as its initial scene and a
 * configure step on "first" that marks a page built. Each nib builder receives NibConnections,
 * declares outlets and actions on it, and returns the top-level views. loadNib runs the builder
 * against the given owner and stops the program on any name that the owner or a declared object
 * refuses, on required outlets left unconnected, and on connections to undeclared objects.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "ui/Button.h"
#include "ui/NibRegistry.h"
#include "ui/Slider.h"
#include "ui/Storyboard.h"
#include "ui/View.h"

namespace {

/// A page made only with an extra argument, as the product's pages are.
class Page : public ui::ViewController {
public:
    // Takes the coder's identifier as the scene name, so a test can tell which scene built the
    // page. manager is the extra argument that a creator may pass.
    static std::shared_ptr<Page> create(const ui::Coder& coder, int manager = 0) {
        std::shared_ptr<Page> page(new Page());
        page->scene = coder.identifier();
        page->manager = manager;
        return page;
    }
    std::string scene;
    int manager = 0;
    // Set only by the configure function registered for the "first" scene.
    bool built = false;
};

class StoryboardTest : public ::testing::Test {
protected:
    // Registration runs in the constructor, so every test using this fixture starts with "Pages"
    // in place.
    StoryboardTest() {
        ui::Storyboard::registerStoryboard(
            "Pages", "second",
            {{"first", ui::Scene::of<Page>([](Page& p) { p.built = true; })},
             {"second", ui::Scene::of<Page>()}});
    }
};

TEST_F(StoryboardTest, ACreatorReceivesTheCoderAndPassesItsOwnArguments) {
    auto storyboard = ui::Storyboard::named("Pages");
    // The creator receives the scene's coder, builds the page itself and passes 42. The scene's
    // configure step still runs on the result, as built shows.
    auto page = storyboard->instantiateViewController<Page>(
        "first", [](const ui::Coder& coder) { return Page::create(coder, 42); });
    EXPECT_EQ(page->scene, "first");
    EXPECT_EQ(page->manager, 42);
    EXPECT_TRUE(page->built);
    // The storyboard records itself on the controller it instantiated.
    EXPECT_EQ(page->storyboard(), storyboard);

    // The initial controller comes back as a ViewController, so the cast recovers the Page made
    // from the "second" scene.
    auto initial = std::dynamic_pointer_cast<Page>(storyboard->instantiateInitialViewController());
    ASSERT_TRUE(initial);
    EXPECT_EQ(initial->scene, "second");
    // A fresh instantiation of "second" is a different object from the initial controller.
    EXPECT_NE(storyboard->instantiateViewController("second"), initial);
}

using StoryboardDeathTest = StoryboardTest;

TEST_F(StoryboardDeathTest, MissingNamesAndWrongClassesStopTheProgram) {
    EXPECT_DEATH(ui::Storyboard::named("Nowhere"), "Could not find a storyboard named 'Nowhere'");
    auto storyboard = ui::Storyboard::named("Pages");
    EXPECT_DEATH(storyboard->instantiateViewController("third"), "does not contain a view controller with identifier 'third'");
    // "first" is registered as a Page scene, so a creator that returns a plain ViewController is
    // rejected as the wrong class.
    EXPECT_DEATH(storyboard->instantiateViewController<ui::ViewController>(
                     "first", [](const ui::Coder&) { return ui::ViewController::create(); }),
                 "wrong class");
}

/// An owner with one required outlet and one action.
class MenuOwner final : public ui::NibOwner {
public:
    // Accepts only "button". Returning false for any other name is what stops a load with "has no
    // outlet named", as the WrongOutlet nib shows.
    bool setOutlet(std::string_view name, std::shared_ptr<ui::View> view) override {
        if (name != "button") {
            return false;
        }
        // The cast leaves button null if the view is not a Button.
        button = std::dynamic_pointer_cast<ui::Button>(view);
        return true;
    }
    // An empty function means there is no action by that name; "pressed" counts presses on this
    // owner.
    std::function<void(ui::Control&)> action(std::string_view name) override {
        if (name != "pressed") {
            return {};
        }
        return [this](ui::Control&) { ++presses; };
    }
    // Loading stops unless the nib connects "button" to this owner, as the Unwired nib shows.
    std::vector<std::string> requiredOutlets() const override { return {"button"}; }

    std::shared_ptr<ui::Button> button;
    int presses = 0;
};

/// One of a file's own objects: a panel whose outlets are its own controls.
class Panel final : public ui::View, public ui::NibOwner {
public:
    // The constructor is private, so create is the only way to build a Panel.
    static std::shared_ptr<Panel> create() { return std::shared_ptr<Panel>(new Panel()); }

    // Takes "slider" and "button" and refuses any other name. Only "slider" is required, so a nib
    // that declares a panel must connect it.
    bool setOutlet(std::string_view name, std::shared_ptr<ui::View> view) override {
        if (name == "slider") {
            slider = std::dynamic_pointer_cast<ui::Slider>(view);
        } else if (name == "button") {
            button = std::dynamic_pointer_cast<ui::Button>(view);
        } else {
            return false;
        }
        return true;
    }
    // Answers only "moved", so an action named "pressed" that targets a panel stops the load.
    std::function<void(ui::Control&)> action(std::string_view name) override {
        if (name != "moved") {
            return {};
        }
        return [this](ui::Control&) { ++moves; };
    }
    std::vector<std::string> requiredOutlets() const override { return {"slider"}; }

    std::shared_ptr<ui::Slider> slider;
    std::shared_ptr<ui::Button> button;
    int moves = 0;

private:
    Panel() = default;
};

// The builder runs inside loadNib. c.owner() is the owner passed there, and c.object registers the
// panel under "Panel" and returns it, so its outlets and actions can be wired and checked.
TEST(NibRegistryTest, LoadingWiresOutletsAndActionsToTheOwnerAndTheFilesOwnObjects) {
    ui::NibOwner* seenOwner = nullptr;
    ui::NibRegistry::registerNib("Menu", [&](ui::NibConnections& c) {
        seenOwner = &c.owner();
        auto panel = c.object("Panel", Panel::create());
        auto slider = ui::Slider::create();
        auto own = ui::Button::create();
        auto button = ui::Button::create();
        for (const auto& view : std::vector<std::shared_ptr<ui::View>>{slider, own, button}) {
            panel->addSubview(view);
        }
        c.outlet(*panel, "slider", slider);
        // The same outlet name on two targets goes to each.
        c.outlet(*panel, "button", own);
        // With no target given, the outlet goes to the owner.
        c.outlet("button", button);
        c.action(*slider, ui::ControlEvent::valueChanged, *panel, "moved");
        // With no target given, the action goes to the owner. The next line names the owner
        // explicitly and reaches the same place.
        c.action(*button, ui::ControlEvent::touchUpInside, "pressed");
        c.action(*own, ui::ControlEvent::touchUpInside, c.owner(), "pressed");
        // Only the panel is returned; the controls reach the caller as its subviews.
        return std::vector<std::shared_ptr<ui::View>>{panel};
    });
    MenuOwner owner;
    auto objects = ui::NibRegistry::loadNib("Menu", owner);
    EXPECT_EQ(seenOwner, &owner);
    ASSERT_EQ(objects.size(), 1u);
    auto panel = std::dynamic_pointer_cast<Panel>(objects[0]);
    ASSERT_TRUE(panel && panel->slider && panel->button && owner.button);
    // The two buttons wired under the same outlet name are different objects.
    EXPECT_NE(panel->button, owner.button);
    EXPECT_EQ(owner.button->superview(), panel);

    panel->slider->sendActions(ui::ControlEvent::valueChanged);
    owner.button->sendActions(ui::ControlEvent::touchUpInside);
    panel->button->sendActions(ui::ControlEvent::touchUpInside);
    EXPECT_EQ(panel->moves, 1);
    // Two buttons lead to the owner's "pressed": the one wired with no target, and the panel's own
    // button wired to c.owner(). So presses is 2, while the slider's single move goes to the
    // panel.
    EXPECT_EQ(owner.presses, 2);
}

// Each nib fails one check in turn: no nib is registered, the owner refuses an outlet, the owner
// refuses an action after its outlet is wired, and nothing is wired at all.
TEST(NibRegistryDeathTest, MissingNibsWrongNamesAndUnconnectedOutletsStopTheProgram) {
    MenuOwner owner;
    EXPECT_DEATH(ui::NibRegistry::loadNib("Absent", owner), "Could not load a nib named 'Absent'");
    ui::NibRegistry::registerNib("WrongOutlet", [](ui::NibConnections& c) {
        c.outlet("label", ui::View::create());
        return std::vector<std::shared_ptr<ui::View>>{};
    });
    EXPECT_DEATH(ui::NibRegistry::loadNib("WrongOutlet", owner), "The nib's owner has no outlet named 'label'");
    ui::NibRegistry::registerNib("WrongAction", [](ui::NibConnections& c) {
        auto button = ui::Button::create();
        // Wires the required outlet so that only the missing action can stop the load.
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

TEST(NibRegistryDeathTest, AnObjectsWrongNamesUnconnectedOutletsAndUndeclaredObjectsStopTheProgram) {
    // Each builder wires the owner fully, so only the object's fault can stop the load.
    const auto nib = [](std::function<void(ui::NibConnections&, ui::View& root)> wire) {
        return [wire](ui::NibConnections& c) {
            auto root = ui::View::create();
            auto button = ui::Button::create();
            root->addSubview(button);
            c.outlet("button", button);
            wire(c, *root);
            return std::vector<std::shared_ptr<ui::View>>{root};
        };
    };
    // The panel's button is wired, but its required slider is not.
    ui::NibRegistry::registerNib("PanelUnwired", nib([](ui::NibConnections& c, ui::View& root) {
        auto panel = c.object("Panel", Panel::create());
        auto button = ui::Button::create();
        c.outlet(*panel, "button", button);
        root.addSubview(panel);
    }));
    ui::NibRegistry::registerNib("PanelDeclaredOnly", nib([](ui::NibConnections& c, ui::View&) {
        c.object("Panel", Panel::create()); // kept alive by the declaration, and still checked
    }));
    ui::NibRegistry::registerNib("PanelWrongOutlet", nib([](ui::NibConnections& c, ui::View&) {
        auto panel = c.object("Panel", Panel::create());
        c.outlet(*panel, "label", ui::View::create());
    }));
    // "pressed" is the owner's action name, not the panel's, which answers only "moved".
    ui::NibRegistry::registerNib("PanelWrongAction", nib([](ui::NibConnections& c, ui::View&) {
        auto panel = c.object("Panel", Panel::create());
        c.action(*ui::Button::create(), ui::ControlEvent::touchUpInside, *panel, "pressed");
    }));
    // The panel is never passed to c.object, so wiring its outlet names an undeclared object, even
    // though Panel accepts "slider".
    ui::NibRegistry::registerNib("PanelUndeclared", nib([](ui::NibConnections& c, ui::View&) {
        auto panel = Panel::create();
        c.outlet(*panel, "slider", ui::Slider::create());
    }));
    MenuOwner owner;
    EXPECT_DEATH(ui::NibRegistry::loadNib("PanelUnwired", owner),
                 "The nib 'PanelUnwired' left the required outlet 'slider' of 'Panel' unconnected");
    EXPECT_DEATH(ui::NibRegistry::loadNib("PanelDeclaredOnly", owner), "required outlet 'slider' of 'Panel'");
    EXPECT_DEATH(ui::NibRegistry::loadNib("PanelWrongOutlet", owner),
                 "The nib's object 'Panel' has no outlet named 'label'");
    EXPECT_DEATH(ui::NibRegistry::loadNib("PanelWrongAction", owner),
                 "The nib's object 'Panel' has no action named 'pressed'");
    EXPECT_DEATH(ui::NibRegistry::loadNib("PanelUndeclared", owner),
                 "The nib 'PanelUndeclared' connects to an object it has not declared");
}

} // namespace
