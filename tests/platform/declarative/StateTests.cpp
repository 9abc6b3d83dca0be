/*
 * Tests how declarative view state is kept, reset and scheduled as a hosted tree is evaluated
 * again. Bodies read a shared Model, and tests write to it or to a counter's binding, then call
 * driver.runPending() so the host evaluates again. They then inspect the result through findText,
 * evaluationCount and presentation values. StateCounter hands out its binding through a Sink each
 * time its body runs, so a test can write state the way a control would. Later tests cover ForEach
 * identity, animation transactions, and the appear, disappear and task hooks.
 */
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "declarative/Declarative.h"
#include "dispatch/Queue.h"
#include "dispatch/TestDriver.h"
#include "observation/Published.h"
#include "observation/Transaction.h"

#include "HostingTestSupport.h"

namespace {

using namespace declarative;
using declarative::testing::frameOf;
using declarative::testing::host;

// Observable source read by the bodies below. Setting a published field schedules a new evaluation
// rather than running one, as AnnouncementsOfOneTurnGiveOneEvaluation shows.
class Model : public observation::ObservableObject {
public:
    observation::Published<int> mode{*this, 0};
    observation::Published<double> width{*this, 100};
    observation::Published<bool> showsExtra{*this, false};
    // Data for StateRows' ForEach, in which only id 2 is a counter row.
    observation::Published<std::vector<int>> ids{*this, {1, 2, 3}};
};

/// Where a counter hands out its state, so a test can write it as a control would.
using Sink = std::shared_ptr<std::optional<Binding<int>>>;

// Because count starts at 0 in every copy, a shown value other than 0 proves the host kept the
// stored state for this identity.
struct StateCounter {
    Sink sink;
    State<int> count{0};
    AnyView body() const {
        *sink = count.binding();
        return Text("count " + std::to_string(*count));
    }
};

struct StateScreen {
    ObservedObject<Model> model;
    Sink sink;
    AnyView body() const {
        // Mode 2 gives the counter a new explicit identity; mode 3 moves it to another position.
        switch (model->mode.get()) {
        case 2:
            return VStack({AnyView(StateCounter{sink}).id(2)});
        case 3:
            return VStack({Text("first"), StateCounter{sink}});
        default:
            return VStack({StateCounter{sink}});
        }
    }
};

// Members initialise in declaration order, so the driver, model and sink all exist before host()
// builds the controller from a StateScreen that copies model and sink.
struct StateFixture : ::testing::Test {
    dispatch::TestDriver driver;
    std::shared_ptr<Model> model = std::make_shared<Model>();
    Sink sink = std::make_shared<std::optional<Binding<int>>>();
    std::shared_ptr<HostingController> controller = host(StateScreen{model, sink});

    // A failed ASSERT returns only from this helper. Draining the queue after the write puts the
    // new text on screen before the caller checks it.
    void setCount(int value) {
        ASSERT_TRUE(sink->has_value());
        (*sink)->set(value);
        driver.runPending();
    }
    bool shows(const std::string& text) const { return controller->findText(text) != nullptr; }
};

TEST_F(StateFixture, StateSurvivesReevaluationAtTheSameIdentity) {
    setCount(5);
    EXPECT_TRUE(shows("count 5"));
    model->mode.set(1); // same structure: the new counter copy's initial 0 is ignored
    driver.runPending();
    EXPECT_TRUE(shows("count 5"));
}

// Each round starts from mode 0 with the count at 7, then switches mode. Mode 2 changes the
// explicit id and mode 3 changes the position. Going back to mode 0 must still show 0, because the
// state of the first identity was dropped when it left the tree.
TEST_F(StateFixture, StateStartsAfreshWhenTheIdentityChanges) {
    for (int mode : {2, 3}) {
        model->mode.set(0);
        driver.runPending();
        setCount(7);
        EXPECT_TRUE(shows("count 7"));
        model->mode.set(mode);
        driver.runPending();
        EXPECT_TRUE(shows("count 0")) << "mode " << mode;
        model->mode.set(0);
        driver.runPending();
        EXPECT_TRUE(shows("count 0")) << "the old identity's value went with it, mode " << mode;
    }
}

// Three writes in one turn (mode 1, mode 0, width 3) are merged into one evaluation. A second
// drain with nothing pending adds none, even though mode ended where it started.
TEST_F(StateFixture, AnnouncementsOfOneTurnGiveOneEvaluation) {
    const std::size_t before = controller->evaluationCount();
    model->mode.set(1);
    model->mode.set(0);
    model->width.set(3);
    EXPECT_EQ(controller->evaluationCount(), before) << "nothing is evaluated inside the announcements";
    driver.runPending();
    EXPECT_EQ(controller->evaluationCount(), before + 1);
    driver.runPending();
    EXPECT_EQ(controller->evaluationCount(), before + 1);
}

// Writing 4 over 4 schedules nothing, so the evaluation count stays the same.
TEST_F(StateFixture, WritingTheSameValueChangesNothing) {
    setCount(4);
    const std::size_t before = controller->evaluationCount();
    setCount(4);
    EXPECT_EQ(controller->evaluationCount(), before);
}

// kept is a copy taken from the sink after the first body ran. While its identity lives, writing
// through it updates the screen. After mode 2 replaces that identity, a write through it neither
// evaluates anything nor touches the new counter.
TEST_F(StateFixture, CopiesWriteAfterTheBodyRanAndStopWhenTheViewIsGone) {
    const Binding<int> kept = **sink;
    kept.set(9);
    driver.runPending();
    EXPECT_TRUE(shows("count 9"));
    model->mode.set(2);
    driver.runPending();
    kept.set(11); // the old identity is gone: nothing to show it
    const std::size_t before = controller->evaluationCount();
    driver.runPending();
    EXPECT_EQ(controller->evaluationCount(), before);
    EXPECT_TRUE(shows("count 0"));
}

struct StateRows {
    ObservedObject<Model> model;
    Sink sink;
    AnyView body() const {
        // The row builder captures this copy of the shared sink pointer rather than this.
        const Sink counterSink = sink;
        return VStack({ForEach(
            model->ids.get(), [](int id) { return id; },
            [counterSink](int id) {
                return id == 2 ? AnyView(StateCounter{counterSink}) : AnyView(Text("row " + std::to_string(id)));
            })});
    }
};

// Row 2 is the counter. Moving it within {0, 3, 2, 1} keeps its 6 and places row 3 above it.
// Removing id 2 and then bringing it back gives it fresh state.
TEST(StateIdentityTests, ForEachKeepsStateByIdWhenRowsMove) {
    dispatch::TestDriver driver;
    auto model = std::make_shared<Model>();
    auto sink = std::make_shared<std::optional<Binding<int>>>();
    auto controller = host(StateRows{model, sink});
    (*sink)->set(6);
    driver.runPending();
    model->ids.set({0, 3, 2, 1});
    driver.runPending();
    EXPECT_TRUE(controller->findText("count 6"));
    // Both frames are in host coordinates, so a smaller minY means row 3 is drawn above the moved
    // counter.
    EXPECT_LT(controller->frameInHost(*controller->findText("row 3")).minY(),
              controller->frameInHost(*controller->findText("count 6")).minY());
    model->ids.set({0, 1});
    driver.runPending();
    model->ids.set({2});
    driver.runPending();
    EXPECT_TRUE(controller->findText("count 0")) << "the id left and came back: a new view";
}

// A leading-aligned column with no spacing: a red bar 10 points high whose width comes from the
// model, and an "extra" text present only while showsExtra is true.
struct Bar {
    ObservedObject<Model> model;
    AnyView body() const {
        return VStack(HorizontalAlignment::leading, 0,
                      {Color(gfx::Color::red()).frame(model->width.get(), 10).accessibilityIdentifier("bar"),
                       model->showsExtra.get() ? AnyView(Text("extra")) : EmptyView()});
    }
};

// A write outside a transaction reaches the presentation at once. Inside a linear one-second
// animation, the model bounds jump to 100 while the presentation width moves from 200 to 100.
TEST(StateAnimationTests, ChangesInsideWithAnimationAnimateAndOthersApplyAtOnce) {
    dispatch::TestDriver driver;
    auto model = std::make_shared<Model>();
    auto controller = host(Bar{model});
    const auto bar = controller->findIdentifier("bar");
    ASSERT_NE(bar, nullptr);

    model->width.set(200);
    driver.runPending();
    EXPECT_EQ(bar->presentationBounds().width(), 200) << "no transaction: at once";

    observation::withAnimation(observation::Animation::linear(1.0), [&] { model->width.set(100); });
    driver.runPending();
    EXPECT_EQ(bar->bounds().width(), 100) << "the model value changes at once";
    driver.advance(0.5);
    // Halfway through the linear move: 200 + (100 - 200) * 0.5 = 150, with 2 points of tolerance.
    EXPECT_NEAR(bar->presentationBounds().width(), 150, 2);
    driver.advance(0.6);
    EXPECT_EQ(bar->presentationBounds().width(), 100);
}

// An insertion under animation fades from transparent, reaching about 0.5 alpha at half time. A
// removal drops the view from findText at once but keeps it attached until the fade ends. A later
// insertion without a transaction appears fully opaque.
TEST(StateAnimationTests, InsertedViewsFadeInAndRemovedOnesFadeOut) {
    dispatch::TestDriver driver;
    auto model = std::make_shared<Model>();
    auto controller = host(Bar{model});

    observation::withAnimation(observation::Animation::linear(1.0), [&] { model->showsExtra.set(true); });
    driver.runPending();
    const auto extra = controller->findText("extra");
    ASSERT_NE(extra, nullptr);
    driver.advance(0.5);
    EXPECT_NEAR(extra->presentationAlpha(), 0.5, 0.05);
    driver.advance(0.6);
    EXPECT_EQ(extra->presentationAlpha(), 1.0);

    observation::withAnimation(observation::Animation::linear(1.0), [&] { model->showsExtra.set(false); });
    driver.runPending();
    EXPECT_EQ(controller->findText("extra"), nullptr);
    driver.advance(0.5);
    EXPECT_NE(extra->superview(), nullptr) << "still fading out";
    EXPECT_NEAR(extra->presentationAlpha(), 0.5, 0.05);
    driver.advance(0.6);
    EXPECT_EQ(extra->superview(), nullptr);

    model->showsExtra.set(true);
    driver.runPending();
    const auto again = controller->findText("extra");
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->presentationAlpha(), 1.0) << "no transaction: shown at once";
}

// The modifier is outermost, so it strips the surrounding withAnimation from the frame beneath it,
// and the width 40 shows at once.
TEST(StateAnimationTests, AnimationModifierRemovesTheAnimationBelowIt) {
    dispatch::TestDriver driver;
    auto model = std::make_shared<Model>();
    struct Still {
        ObservedObject<Model> model;
        AnyView body() const {
            return Color(gfx::Color::red())
                .frame(model->width.get(), 10)
                .accessibilityIdentifier("bar")
                .animation(std::nullopt);
        }
    };
    auto controller = host(Still{model});
    observation::withAnimation(observation::Animation::linear(1.0), [&] { model->width.set(40); });
    driver.runPending();
    EXPECT_EQ(controller->findIdentifier("bar")->presentationBounds().width(), 40);
}

// The body is empty until showsExtra is true. The task schedules a block one second later on the
// main queue that logs whether its token was cancelled by then.
struct Lifecycle {
    ObservedObject<Model> model;
    std::shared_ptr<std::vector<std::string>> log;
    AnyView body() const {
        if (!model->showsExtra.get()) {
            return EmptyView();
        }
        auto events = log;
        return Text("shown")
            .onAppear([events] { events->push_back("appear"); })
            .onDisappear([events] { events->push_back("disappear"); })
            .task([events](CancellationToken token) {
                events->push_back("task");
                // The token is captured by value, so the delayed block can still read its
                // cancellation after the task closure has returned.
                dispatch::main().asyncAfter(1.0, [events, token] {
                    events->push_back(token.isCancelled() ? "cancelled" : "finished");
                });
            });
    }
};

// Showing the text logs appear and then task only after the queue is drained. Hiding it logs
// disappear, and one second later the delayed block finds its token cancelled.
TEST(StateLifecycleTests, AppearStartsTheTaskAndDisappearCancelsIt) {
    dispatch::TestDriver driver;
    auto model = std::make_shared<Model>();
    auto log = std::make_shared<std::vector<std::string>>();
    auto controller = host(Lifecycle{model, log});
    model->showsExtra.set(true);
    driver.runPending();
    EXPECT_EQ(*log, (std::vector<std::string>{"appear", "task"})) << "the task starts on the main loop";
    model->showsExtra.set(false);
    driver.runPending();
    driver.advance(1.0);
    EXPECT_EQ(*log, (std::vector<std::string>{"appear", "task", "disappear", "cancelled"}));
}

} // namespace
