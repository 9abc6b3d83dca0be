/*
 * Parameterised tests of control setters. They check that an unchanged value invalidates nothing,
 * while a changed one marks only what it affects. Each SetterCase builds a view holding a first
 * value. The single test places that view in a container in a window, settles everything with a
 * render, then applies setSame, setOther and setOther again. After each call it compares the
 * view's display and layout marks, the container's layout mark and the window's frame request with
 * a Staleness. Several cases set a value that normalises or clamps to the current one, which must
 * count as unchanged.
 */
#include <cctype>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "graphics/Color.h"
#include "ui/Label.h"
#include "ui/PageControl.h"
#include "ui/ScrollView.h"
#include "ui/SegmentedControl.h"
#include "ui/Slider.h"
#include "ui/StackView.h"
#include "ui/Switch.h"
#include "ui/TextField.h"
#include "ui/Window.h"

namespace {

/// What a setter left stale: the view's drawing, its own layout, its superview's layout (its intrinsic
/// size), and whether the window asked for a frame.
struct Staleness {
    // display records whether the setter flipped the view's needsDisplay mark, not whether the
    // mark is set, because the test compares against the mark from before the call.
    bool display = false;
    bool ownLayout = false;
    bool superviewLayout = false;
    bool frame = false;

    // The defaulted comparison covers all four fields for EXPECT_EQ, and operator<< below prints
    // them when a comparison fails.
    bool operator==(const Staleness&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Staleness& s) {
    return out << "{display " << s.display << ", own layout " << s.ownLayout << ", superview layout "
               << s.superviewLayout << ", frame " << s.frame << "}";
}

/// One setter: a view made with a first value, the same value set again, a different one, what the
/// different one must leave stale, and a check of any state the change callback keeps in step.
struct SetterCase {
    std::string name;
    std::function<std::shared_ptr<ui::View>()> make;
    std::function<void(ui::View&)> setSame;
    std::function<void(ui::View&)> setOther;
    Staleness changed;
    // The default does nothing, for setters whose change keeps no other state in step.
    std::function<void(ui::View&)> checkAfterChange = [](ui::View&) {};
};

// gtest prints the case by its name instead of its raw bytes.
void PrintTo(const SetterCase& setter, std::ostream* out) { *out << setter.name; }

// on<V> adapts a lambda taking V& to the View& signature with an unchecked static_cast, so V must
// be the type that the case's make builds.
template <typename V>
std::function<void(ui::View&)> on(std::function<void(V&)> call) {
    return [call](ui::View& view) { call(static_cast<V&>(view)); };
}

std::vector<SetterCase> setterCases() {
    // Every changed case asks the window for a frame. The AndSize variants also mark the
    // superview's layout, because the view's intrinsic size changes.
    const Staleness display{.display = true, .frame = true};
    const Staleness displayAndSize{.display = true, .superviewLayout = true, .frame = true};
    const Staleness layout{.ownLayout = true, .frame = true};
    const Staleness layoutAndSize{.ownLayout = true, .superviewLayout = true, .frame = true};
    return {
        {"Label text",
         [] {
             auto l = ui::Label::create();
             l->setText("Rain");
             return l;
         },
         on<ui::Label>([](auto& l) { l.setText("Rain"); }), on<ui::Label>([](auto& l) { l.setText("Sun"); }),
         displayAndSize},
        {"Label colour",
         [] {
             auto l = ui::Label::create();
             l->setText("Rain");
             return l;
         },
         on<ui::Label>([](auto& l) { l.setTextColor(gfx::Color::black()); }),
         on<ui::Label>([](auto& l) { l.setTextColor(gfx::Color::white()); }), display},
        {"Label line count, same once normalised",
         [] {
             auto l = ui::Label::create();
             l->setText("Rain");
             l->setNumberOfLines(0);
             return l;
         },
         on<ui::Label>([](auto& l) { l.setNumberOfLines(-3); }),
         on<ui::Label>([](auto& l) { l.setNumberOfLines(2); }), displayAndSize},
        {"Slider value, same once clamped",
         [] {
             auto s = ui::Slider::create({0, 0, 100, 30});
             s->setValue(1.0F);
             return s;
         },
         on<ui::Slider>([](auto& s) { s.setValue(5.0F); }), on<ui::Slider>([](auto& s) { s.setValue(0.5F); }),
         display},
        {"Slider minimum, which clamps the value",
         [] {
             auto s = ui::Slider::create({0, 0, 100, 30});
             s->setValue(0.2F);
             return s;
         },
         on<ui::Slider>([](auto& s) { s.setMinimumValue(0.0F); }),
         on<ui::Slider>([](auto& s) { s.setMinimumValue(0.5F); }), display,
         on<ui::Slider>([](auto& s) { EXPECT_EQ(s.value(), 0.5F); })},
        {"Switch tint", [] { return ui::Switch::create(); },
         on<ui::Switch>([](auto& s) { s.setOnTintColor(std::nullopt); }),
         on<ui::Switch>([](auto& s) { s.setOnTintColor(gfx::Color::red()); }), display},
        {"Page count, which clamps the current page",
         [] {
             auto p = ui::PageControl::create({0, 0, 100, 30});
             p->setNumberOfPages(5);
             p->setCurrentPage(4);
             return p;
         },
         on<ui::PageControl>([](auto& p) { p.setNumberOfPages(5); }),
         on<ui::PageControl>([](auto& p) { p.setNumberOfPages(2); }), displayAndSize,
         on<ui::PageControl>([](auto& p) { EXPECT_EQ(p.currentPage(), 1); })},
        {"Segment selection, same once out of range becomes none",
         [] {
             return ui::SegmentedControl::create({"Day", "Week"});
         },
         on<ui::SegmentedControl>([](auto& s) { s.setSelectedSegmentIndex(7); }),
         on<ui::SegmentedControl>([](auto& s) { s.setSelectedSegmentIndex(1); }), display},
        {"Text field font",
         [] {
             return ui::TextField::create({0, 0, 100, 30});
         },
         on<ui::TextField>([](auto& t) { t.setFont(t.font()); }),
         on<ui::TextField>([](auto& t) { t.setFont(gfx::Font::system(30)); }), displayAndSize},
        {"Scroll content size",
         [] {
             auto s = ui::ScrollView::create({0, 0, 100, 100});
             s->setContentSize({100, 300});
             return s;
         },
         on<ui::ScrollView>([](auto& s) {
             s.setContentSize({100, 300});
         }),
         on<ui::ScrollView>([](auto& s) {
             s.setContentSize({100, 400});
         }),
         layout},
        {"Stack spacing",
         [] {
             auto s = ui::StackView::create();
             s->setSpacing(8);
             return s;
         },
         on<ui::StackView>([](auto& s) { s.setSpacing(8); }),
         on<ui::StackView>([](auto& s) { s.setSpacing(12); }), layoutAndSize},
    };
}

class PropertySetters : public ::testing::TestWithParam<SetterCase> {};

TEST_P(PropertySetters, AnUnchangedValueInvalidatesNothingAndAChangedOneWhatItAffects) {
    const SetterCase& setter = GetParam();
    auto window = ui::Window::create({200, 200}, 1.0);
    auto container = ui::View::create();
    container->setFrame({0, 0, 200, 200});
    window->addSubview(container);
    const std::shared_ptr<ui::View> view = setter.make();
    view->setFrame({10, 10, 100, 40});
    container->addSubview(view);
    // settle renders and requires the window, the view and the container to be clean before each
    // comparison.
    const auto settle = [&] {
        window->renderIfNeeded();
        ASSERT_FALSE(window->needsFrame());
        ASSERT_FALSE(view->needsLayout());
        ASSERT_FALSE(container->needsLayout());
    };
    // A display mark that was already set and stays set counts as no change.
    const auto staleness = [&](bool drewBefore) {
        return Staleness{view->needsDisplay() != drewBefore, view->needsLayout(), container->needsLayout(),
                         window->needsFrame()};
    };

    settle();
    // Views that draw nothing keep their redraw mark; what matters is whether the setter changed it.
    bool marked = view->needsDisplay();
    setter.setSame(*view);
    EXPECT_EQ(staleness(marked), Staleness{}) << "the same value again";

    setter.setOther(*view);
    Staleness expected = setter.changed;
    // A mark that was already set cannot be flipped by the change, so display is then expected
    // false.
    expected.display = expected.display && !marked;
    EXPECT_EQ(staleness(marked), expected) << "a different value";
    setter.checkAfterChange(*view);

    // After a fresh settle, the value from setOther is current, so setting it again must leave
    // nothing stale.
    settle();
    marked = view->needsDisplay();
    setter.setOther(*view);
    EXPECT_EQ(staleness(marked), Staleness{}) << "the different value again";
}

// Test names keep only the alphanumeric characters of the case name, so "Label text" becomes
// "Labeltext". The cast to unsigned char keeps std::isalnum defined for negative char values.
INSTANTIATE_TEST_SUITE_P(Controls, PropertySetters, ::testing::ValuesIn(setterCases()),
                         [](const ::testing::TestParamInfo<SetterCase>& info) {
                             std::string name;
                             for (const char c : info.param.name) {
                                 if (std::isalnum(static_cast<unsigned char>(c))) {
                                     name += c;
                                 }
                             }
                             return name;
                         });

} // namespace
