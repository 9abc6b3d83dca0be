/*
 * Exercises AnimationToken and the list runners by building steps that set a view's alpha over 0.1
 * s and log their name and completion time, with every clock read and advance going through
 * dispatch::TestDriver. A token created with steps runs nothing while it is held and starts them
 * when its last shared_ptr is released. That is why each test scopes its token in braces or uses a
 * temporary. runInSequence and runInParallel instead start a whole list at once and call a single
 * completion. The tests cover ordering, invalid, empty or null tokens, and the final state each
 * VYAnimation constructor leaves on a view.
 */
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "dispatch/TestDriver.h"

#include "backgrounds/AnimationToken.h"

namespace {

using vayuna::AnimationMode;
using vayuna::AnimationToken;
using vayuna::VYAnimation;

class AnimationSteps : public ::testing::Test {
protected:
    // Each step records its name and the time its completion ran, relative to the start.
    VYAnimation step(const std::string& name, double alpha) {
        // Every step lasts 0.1 s and logs its time as driver.now() - start, so a test resets start
        // just before release to measure from that moment.
        return VYAnimation::custom([alpha](ui::View& v) { v.setAlpha(alpha); }, 0.1,
                                   [this, name] { log.emplace_back(name, driver.now() - start); });
    }

    // Hands `tokens` to the parallel or the sequence runner, lets a second pass and returns when (from
    // `start`) the completion came, or -1 when it never did.
    double runList(const std::vector<std::shared_ptr<AnimationToken>>& tokens, bool parallel) {
        // -1 stays only if the completion never runs. The full second advanced below outlasts
        // every list these tests build, so finished is set before it is read.
        double finished = -1;
        const auto done = [&] { finished = driver.now() - start; };
        if (parallel) {
            vayuna::runInParallel(tokens, done);
        } else {
            vayuna::runInSequence(tokens, done);
        }
        driver.advance(1);
        return finished;
    }

    dispatch::TestDriver driver;
    // Declared after driver, so driver already exists when now() is read here. Reordering these
    // members would read an unconstructed driver.
    double start = driver.now();
    std::shared_ptr<ui::View> view = ui::View::create({0, 0, 10, 10});
    std::vector<std::pair<std::string, double>> log;
};

TEST_F(AnimationSteps, AReleasedTokenRunsItsStepsInSequenceOrTogether) {
    struct Case {
        AnimationMode mode;
        std::vector<double> ends;
    };
    // Three 0.1 s steps end at 0.1, 0.2 and 0.3 when run one after another, and all at 0.1 when
    // run together.
    for (const auto& c : {Case{AnimationMode::inSequence, {0.1, 0.2, 0.3}},
                          Case{AnimationMode::inParallel, {0.1, 0.1, 0.1}}}) {
        SCOPED_TRACE(c.mode == AnimationMode::inSequence ? "in sequence" : "in parallel");
        log.clear();
        start = driver.now();
        view->setAlpha(1);
        {
            auto token =
                AnimationToken::create(view, {step("a", 0.8), step("b", 0.5), step("c", 0.2)}, c.mode);
            // 0.2 s passes with the token still in scope, so any early start would already have
            // logged a step.
            driver.advance(0.2);
            EXPECT_TRUE(log.empty()) << "nothing runs while the token is held";
            // Restarting the clock here makes the logged times count from the release at the
            // closing brace.
            start = driver.now();
        }
        // In sequence only a's target of 0.8 has been applied so far. In parallel all three
        // targets are applied at once and c's 0.2 is the last.
        EXPECT_EQ(view->alpha(), c.mode == AnimationMode::inSequence ? 0.8 : 0.2)
            << "only the first step has begun";
        // 0.5 s is more than the 0.3 s the longest case needs.
        driver.advance(0.5);
        ASSERT_EQ(log.size(), 3u);
        for (std::size_t index = 0; index < 3; ++index) {
            EXPECT_EQ(log[index].first, std::string(1, static_cast<char>('a' + index)));
            EXPECT_NEAR(log[index].second, c.ends[index], 1e-5);
        }
        EXPECT_EQ(view->alpha(), 0.2);
    }
}

TEST_F(AnimationSteps, AnInvalidatedOrEmptyTokenRunsNothing) {
    {
        auto token = AnimationToken::inSequence(view, {step("a", 0.5)});
        // Marking the token invalid before its release is expected to stop its step from running
        // at all.
        token->setValid(false);
    }
    { auto empty = AnimationToken::inParallel(view, {}); }
    // Neither the cancelled step nor an empty parallel token may log anything or change the alpha
    // from its starting 1.0.
    driver.advance(1);
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(view->alpha(), 1.0);
}

TEST_F(AnimationSteps, ListRunnersSkipInvalidTokensAndStillComplete) {
    for (const bool parallel : {false, true}) {
        SCOPED_TRACE(parallel ? "in parallel" : "in sequence");
        log.clear();
        start = driver.now();
        // The cancelled token sits in the middle of the list, so a runner must step past it to
        // reach c.
        auto cancelled = AnimationToken::inSequence(view, {step("cancelled", 0.1)});
        cancelled->setValid(false);
        std::vector<std::shared_ptr<AnimationToken>> tokens{
            AnimationToken::inSequence(view, {step("a", 0.5), step("b", 0.4)}), cancelled,
            AnimationToken::inParallel(view, {step("c", 0.3)})};
        // In sequence a and b take 0.2 s, the cancelled token is skipped and c adds 0.1, giving
        // 0.3. In parallel the longest token, a then b, ends at 0.2, so b is logged last.
        const double finished = runList(tokens, parallel);
        for (const auto& token : tokens) {
            // Running a token leaves it invalid, which is why releasing the list afterwards runs
            // no step a second time.
            EXPECT_FALSE(token->isValid());
        }
        tokens.clear(); // released after running: nothing runs twice
        driver.advance(1);
        ASSERT_EQ(log.size(), 3u);
        EXPECT_EQ(log[2].first, parallel ? "b" : "c");
        EXPECT_NEAR(finished, parallel ? 0.2 : 0.3, 1e-5);
    }
}

TEST_F(AnimationSteps, StepsWithoutAChangeAndNullEntriesNeitherCrashNorHoldUpTheCompletion) {
    for (const bool parallel : {false, true}) {
        SCOPED_TRACE(parallel ? "in parallel" : "in sequence");
        start = driver.now();
        // A default VYAnimation with only a 0.2 s duration changes nothing and has no completion
        // of its own. Its duration alone must still decide when the list completes.
        VYAnimation bare;
        bare.duration = 0.2;
        std::vector<std::shared_ptr<AnimationToken>> tokens{nullptr, AnimationToken::inSequence(view, {bare}),
                                                            nullptr};
        const double finished = runList(tokens, parallel);
        EXPECT_NEAR(finished, 0.2, 1e-5);
    }
}

TEST_F(AnimationSteps, TheConstructorsChangeWhatTheySay) {
    struct Case {
        const char* name;
        VYAnimation step;
        std::function<bool(const ui::View&)> holds;
    };
    // Each case pairs a constructor with the state it must leave. The target starts at origin (5,
    // 6), alpha 0.5 and a 0.3 rotation, so every change is visible, and scale and move must
    // replace the rotation rather than add to it.
    const Case cases[] = {
        {"fade in", VYAnimation::fadeIn(0.1), [](const ui::View& v) { return v.alpha() == 1.0; }},
        {"fade out", VYAnimation::fadeOut(0.1), [](const ui::View& v) { return v.alpha() == 0.0; }},
        {"resize", VYAnimation::resize(40, 30, 0.1),
         [](const ui::View& v) { return v.bounds() == gfx::Rect{5, 6, 40, 30}; }},
        {"scale", VYAnimation::scale(2, 0.1),
         [](const ui::View& v) { return v.transform() == gfx::AffineTransform::scale(2, 2); }},
        {"move", VYAnimation::move(7, -3, 0.1),
         [](const ui::View& v) { return v.transform() == gfx::AffineTransform::translation(7, -3); }},
        {"reset", VYAnimation::resetTransform(0.1), [](const ui::View& v) { return v.transform().isIdentity(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto target = ui::View::create({0, 0, 10, 10});
        target->setBounds({5, 6, 10, 10}); // a bounds origin that resizing keeps
        target->setAlpha(0.5);
        target->setTransform(gfx::AffineTransform::rotation(0.3));
        int completions = 0;
        // A copy, so the completion counter can be attached without changing the const case.
        auto step = c.step;
        step.completion = [&] { ++completions; };
        { AnimationToken::inParallel(target, {step}); }
        driver.advance(0.2);
        EXPECT_TRUE(c.holds(*target));
        EXPECT_EQ(completions, 1);
    }
}

TEST_F(AnimationSteps, TheUniformTintFadeTakesAQuarterOfASecond) {
    { AnimationToken::inSequence(view, {VYAnimation::fadeOut(0.25)}); }
    EXPECT_EQ(view->alpha(), 0.0);
    driver.advance(0.15);
    EXPECT_GT(view->presentationAlpha(), 0.2);
    EXPECT_LT(view->presentationAlpha(), 0.8);
    driver.advance(0.1);
    EXPECT_EQ(view->presentationAlpha(), 0.0);
}

} // namespace
