/*
 * Checks the rules of the View hierarchy: subview ordering, the order of move notifications, tint
 * inheritance, ownership (superviews hold subviews, back pointers are weak), depth-first tag
 * search, clamped values against presentation overrides, Window state and re-rendering after a
 * resize, and the abort on cycles. LoggingView writes each hook it receives, and its destruction,
 * into a vector owned by the test. That lets the tests assert the exact order of callbacks and the
 * moment a view dies.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ui/View.h"
#include "ui/Window.h"

namespace {

using gfx::Color;

/// Logs its hierarchy and tint notifications, and its destruction.
class LoggingView : public ui::View {
public:
    // The constructor is private, so the factory builds the object with new.
    static std::shared_ptr<LoggingView> create(std::string name, std::vector<std::string>& log) {
        return std::shared_ptr<LoggingView>(new LoggingView(std::move(name), log));
    }
    // Logging in the destructor shows exactly when the last owner let go.
    ~LoggingView() override { log_.push_back(name_ + " destroyed"); }

protected:
    void tintColorDidChange() override { log_.push_back(name_ + " tint"); }
    void didAddSubview(View& /*subview*/) override { log_.push_back(name_ + " added a subview"); }
    void willRemoveSubview(View& /*subview*/) override { log_.push_back(name_ + " removes a subview"); }
    // A null new superview means the view is being removed rather than moved.
    void willMoveToSuperview(View* newSuperview) override {
        log_.push_back(name_ + (newSuperview ? " will move" : " will leave"));
    }
    void didMoveToSuperview() override { log_.push_back(name_ + " moved"); }
    // window() is read after the move, so the entry gives the view's new state.
    void didMoveToWindow() override { log_.push_back(name_ + (window() ? " in a window" : " out of the window")); }

private:
    LoggingView(std::string name, std::vector<std::string>& log) : name_(std::move(name)), log_(log) {}
    std::string name_;
    // The log is held by reference, so the vector must outlive every view that writes to it.
    std::vector<std::string>& log_;
};

// Returns the tags in subview order. The last entry is the frontmost, as the "bring to front" case
// shows.
std::vector<int> tags(const ui::View& view) {
    std::vector<int> result;
    for (const auto& subview : view.subviews()) {
        result.push_back(subview->tag());
    }
    return result;
}

struct OrderCase {
    const char* name;
    // The operation gets all four views, but only the first three are subviews, so views[3] is a
    // stranger unless the case inserts it.
    std::function<void(ui::View& parent, const std::vector<std::shared_ptr<ui::View>>& views)> operation;
    std::vector<int> expected;
};

TEST(ViewTests, SubviewOrderOperations) {
    using Views = std::vector<std::shared_ptr<ui::View>>;
    // Insert indexes past the end are clamped to an append. Moving an existing subview takes it
    // out of its old place first: with {1,2,3}, putting 1 above 3 gives {2,3,1}. Bring-to-front
    // and send-to-back ignore a view that is not a subview.
    const OrderCase cases[] = {
        {"add appends", [](ui::View&, const Views&) {}, {1, 2, 3}},
        {"insert at an index", [](ui::View& p, const Views& v) { p.insertSubview(v[3], 1); }, {1, 4, 2, 3}},
        {"insert past the end appends", [](ui::View& p, const Views& v) { p.insertSubview(v[3], 99); }, {1, 2, 3, 4}},
        {"insert below", [](ui::View& p, const Views& v) { p.insertSubviewBelow(v[3], v[0]); }, {4, 1, 2, 3}},
        {"insert above", [](ui::View& p, const Views& v) { p.insertSubviewAbove(v[3], v[1]); }, {1, 2, 4, 3}},
        {"move an existing subview above another", [](ui::View& p, const Views& v) { p.insertSubviewAbove(v[0], v[2]); },
         {2, 3, 1}},
        {"move an existing subview below another", [](ui::View& p, const Views& v) { p.insertSubviewBelow(v[2], v[0]); },
         {3, 1, 2}},
        {"re-adding moves to the front", [](ui::View& p, const Views& v) { p.addSubview(v[0]); }, {2, 3, 1}},
        {"bring to front", [](ui::View& p, const Views& v) { p.bringSubviewToFront(v[0]); }, {2, 3, 1}},
        {"send to back", [](ui::View& p, const Views& v) { p.sendSubviewToBack(v[2]); }, {3, 1, 2}},
        {"front/back of a stranger does nothing", [](ui::View& p, const Views& v) { p.sendSubviewToBack(v[3]); },
         {1, 2, 3}},
        {"remove", [](ui::View&, const Views& v) { v[1]->removeFromSuperview(); }, {1, 3}},
    };
    for (const OrderCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case starts from a new parent and new views, so no case sees another's order.
        auto parent = ui::View::create();
        Views views;
        for (int tag = 1; tag <= 4; ++tag) {
            views.push_back(ui::View::create());
            views.back()->setTag(tag);
        }
        for (int i = 0; i < 3; ++i) {
            parent->addSubview(views[i]);
        }
        c.operation(*parent, views);
        EXPECT_EQ(tags(*parent), c.expected);
        // Each remaining subview must still point back at the parent after the operation, not only
        // appear in its list.
        for (const auto& subview : parent->subviews()) {
            EXPECT_EQ(subview->superview(), parent);
        }
    }
}

TEST(ViewTests, MovingBetweenSuperviewsNotifiesInOrder) {
    std::vector<std::string> log;
    auto window = ui::Window::create({100, 100}, 1);
    auto first = LoggingView::create("first", log);
    auto second = LoggingView::create("second", log);
    auto child = LoggingView::create("child", log);
    auto grandchild = LoggingView::create("grandchild", log);
    window->addSubview(first);
    // Grandchild is attached before child enters the window, so it receives its window
    // notification only when child does.
    child->addSubview(grandchild);
    first->addSubview(second);
    log.clear();

    // Entering the window notifies child and then grandchild, both before the new superview's
    // didAddSubview.
    first->addSubview(child);
    // Second is in the same window, so this move sends no window notifications: will move, old
    // superview removes, moved, new superview adds.
    second->addSubview(child);
    EXPECT_EQ(child->superview(), second);
    EXPECT_TRUE(first->subviews().size() == 1);
    // Removal sends no "added" entry, and the window-leaving notices again go from child down to
    // grandchild.
    child->removeFromSuperview();
    EXPECT_EQ(log, (std::vector<std::string>{
                       "child will move", "child moved", "child in a window", "grandchild in a window",
                       "first added a subview",
                       // From one superview to another in the same window: no window change.
                       "child will move", "first removes a subview", "child moved", "second added a subview",
                       "child will leave", "second removes a subview", "child moved", "child out of the window",
                       "grandchild out of the window"}));
}

TEST(ViewTests, TintIsInheritedUntilAViewSetsItsOwn) {
    std::vector<std::string> log;
    auto root = LoggingView::create("root", log);
    auto middle = LoggingView::create("middle", log);
    auto leaf = LoggingView::create("leaf", log);
    root->addSubview(middle);
    middle->addSubview(leaf);
    EXPECT_EQ(leaf->tintColor(), Color::rgb(0, 122.0 / 255.0, 1)); // the system default
    log.clear();

    // Setting root's tint notifies root, middle and leaf, since all three inherit it.
    root->setTintColor(Color::red());
    EXPECT_EQ(leaf->tintColor(), Color::red());
    middle->setTintColor(Color::green());
    EXPECT_EQ(leaf->tintColor(), Color::green());
    EXPECT_EQ(root->tintColor(), Color::red());
    // Only root is notified, because middle's own green hides the change from middle and leaf.
    root->setTintColor(Color::blue()); // middle and leaf keep green: no notification for them
    // Clearing middle's own tint makes it and leaf inherit root's blue, and both are notified.
    middle->setTintColor(std::nullopt);
    EXPECT_EQ(leaf->tintColor(), Color::blue());
    // Setting the same colour again sends no notification; the log ends with the entries from the
    // line above.
    root->setTintColor(Color::blue());  // unchanged
    EXPECT_EQ(log, (std::vector<std::string>{"root tint", "middle tint", "leaf tint", "middle tint", "leaf tint",
                                             "root tint", "middle tint", "leaf tint"}));

    // Moving under another tint is a change too.
    log.clear();
    auto other = ui::View::create();
    other->setTintColor(Color::orange());
    // Leaf moves from middle to a plain View with orange tint. Other logs nothing, and neither
    // view is in a window, so the only entries are the move and the tint change.
    other->addSubview(leaf);
    EXPECT_EQ(leaf->tintColor(), Color::orange());
    EXPECT_EQ(log, (std::vector<std::string>{"leaf will move", "middle removes a subview", "leaf moved", "leaf tint"}));
}

TEST(ViewTests, SuperviewsOwnSubviewsAndBackPointersAreWeak) {
    std::vector<std::string> log;
    std::weak_ptr<ui::View> weakChild;
    {
        auto parent = LoggingView::create("parent", log);
        auto child = LoggingView::create("child", log);
        parent->addSubview(child);
        weakChild = child;
        // After the reset the parent is the child's only owner.
        child.reset();
        EXPECT_EQ(parent->subviews().front().get(), weakChild.lock().get());
    }
    EXPECT_TRUE(weakChild.expired());
    EXPECT_EQ(log, (std::vector<std::string>{"child will move", "child moved", "parent added a subview",
                                             "parent destroyed", "child destroyed"}));

    // Removing the last owner's reference destroys the view at once.
    log.clear();
    auto parent = ui::View::create();
    // The parent holds the only reference to the new view.
    parent->addSubview(LoggingView::create("orphan", log));
    // Removal releases the last owner, and the log shows the view destroyed right after its final
    // "moved" notification.
    parent->subviews().front()->removeFromSuperview();
    EXPECT_EQ(log, (std::vector<std::string>{"orphan will move", "orphan moved", "orphan will leave", "orphan moved",
                                             "orphan destroyed"}));
}

TEST(ViewTests, FindsViewsByTagDepthFirst) {
    auto root = ui::View::create();
    auto a = ui::View::create();
    auto b = ui::View::create();
    auto deep = ui::View::create();
    a->setTag(7);
    deep->setTag(7);
    b->setTag(3);
    root->addSubview(b);
    // Deep is found before a because b, which holds it, was added first. The search finishes a
    // subview's subtree before moving to the next sibling.
    b->addSubview(deep);
    root->addSubview(a);
    EXPECT_EQ(root->viewWithTag(7), deep);
    EXPECT_EQ(root->viewWithTag(3), b);
    // A tag no view has gives nullptr.
    EXPECT_EQ(root->viewWithTag(42), nullptr);
}

TEST(ViewTests, ValuesAreClampedAndReadBackAsModelValues) {
    auto view = ui::View::create();
    // Alpha is clamped to the range 0 to 1. The shadow opacity of 2 below is likewise cut to 1.
    view->setAlpha(1.5);
    EXPECT_EQ(view->alpha(), 1.0);
    view->setAlpha(-1);
    EXPECT_EQ(view->alpha(), 0.0);
    view->setShadowOpacity(2);
    EXPECT_EQ(view->shadowOpacity(), 1.0);
    ui::PresentationOverrides overrides;
    overrides.center = gfx::Point{5, 5};
    overrides.scalars["effectAmount"] = 0.25;
    view->setPresentationOverrides(overrides);
    // Overrides change only the presentation readers: center() still reads the model value.
    EXPECT_EQ(view->center(), gfx::Point::zero());
    EXPECT_EQ(view->presentationCenter(), (gfx::Point{5, 5}));
    EXPECT_EQ(view->presentationScalar("effectAmount", 1.0), 0.25);
    // A key the overrides do not hold returns the fallback that was passed in.
    EXPECT_EQ(view->presentationScalar("other", 1.0), 1.0);
}

TEST(ViewTests, AWindowIsTheRootOfItsTreeWithKeyAndVisibleState) {
    auto first = ui::Window::create({390, 844}, 3);
    auto second = ui::Window::create({100, 100}, 0); // a bad scale falls back to 1
    EXPECT_EQ(first->frame(), (gfx::Rect{0, 0, 390, 844}));
    EXPECT_EQ(second->scale(), 1.0);
    auto view = ui::View::create();
    EXPECT_EQ(view->window(), nullptr);
    auto container = ui::View::create();
    container->addSubview(view);
    first->addSubview(container);
    // The window is found through the intermediate container.
    EXPECT_EQ(view->window(), first);

    EXPECT_FALSE(first->isVisible());
    first->makeKeyAndVisible();
    EXPECT_TRUE(first->isKeyWindow());
    EXPECT_TRUE(first->isVisible());
    // Only one window is key at a time; making second key takes it from first.
    second->makeKeyAndVisible();
    EXPECT_FALSE(first->isKeyWindow());
    EXPECT_EQ(ui::Window::keyWindow(), second);
    // Dropping the last reference to second also clears keyWindow(), so the key window is not kept
    // alive through that accessor.
    second.reset();
    EXPECT_EQ(ui::Window::keyWindow(), nullptr);

    // A new size repaints the whole window at the new size.
    first->renderIfNeeded();
    first->setSize({844, 390});
    const std::optional<ui::WindowFrame> frame = first->renderIfNeeded();
    ASSERT_TRUE(frame);
    EXPECT_EQ(frame->dirtyRect, (gfx::Rect{0, 0, 844, 390}));
    // The pixel width is 844 points times scale 3.
    EXPECT_EQ(frame->image.pixelWidth(), 844 * 3);
}

TEST(ViewTests, AddingAViewBelowItselfIsAProgrammingError) {
    auto parent = ui::View::create();
    auto child = ui::View::create();
    parent->addSubview(child);
    // Both an indirect cycle (a parent under its own child) and adding a view to itself abort with
    // a message containing "subview of itself".
    EXPECT_DEATH(child->addSubview(parent), "subview of itself");
    EXPECT_DEATH(parent->addSubview(parent), "subview of itself");
}

} // namespace
