/*
 * Exercises helpers shared by the game's screens: removing display trees, stopping a screen's
 * tweens and timers, converting between numbers and bools, and testing for files. The tree and
 * stash tests put real objects on the stage's scenes layer. Time moves only through advance, so
 * the stash test can place its checks exactly between one timer's end and the next.
 */
#include "audio_fixture.h"

#include "engine/anim/tween.h"
#include "engine/display/display.h"

#include <functional>
#include <optional>

namespace {

using engine::DisplayRef;
using engine::Group;

// Every object of the tree, the root first.
void collect(const DisplayRef& object, std::vector<DisplayRef>& all) {
    // Holding shared pointers keeps the objects alive after removal, so each one can still be
    // asked for its state.
    all.push_back(object);
    if (object->kind() == engine::DisplayObject::Kind::Group)
        for (auto& child : static_cast<Group&>(*object).children())
            collect(child, all);
}

// A view of `groups` groups of `leaves` rectangles each, inside a chain of `depth` groups.
std::shared_ptr<Group> buildView(engine::Group& stageLayer, int groups, int leaves, int depth) {
    // The tree holds 1 + depth + groups * (1 + leaves) objects, for example 1 + 0 + 40 * 21 = 841.
    auto view = stageLayer.add<Group>();
    Group* inner = view.get();
    for (int d = 0; d < depth; ++d)
        inner = inner->add<Group>().get();
    for (int g = 0; g < groups; ++g) {
        auto group = inner->add<Group>();
        for (int l = 0; l < leaves; ++l)
            group->add<engine::Rect>(10, 10);
    }
    return view;
}

TEST_F(AudioTest, DeleteObjectRemovesTreesLargerThanTheWalkBoundOnEveryCall) {
    auto& layer = *engine::runtime().stage().scenes();
    // One wide tree, one deep chain, one small tree and one that is both wide and nested: 841,
    // 709, 16 and 941 objects.
    for (auto [groups, leaves, depth] : {std::tuple{40, 20, 0}, std::tuple{2, 3, 700},
                                         std::tuple{3, 4, 0}, std::tuple{30, 30, 10}}) {
        auto view = buildView(layer, groups, leaves, depth);
        std::vector<DisplayRef> all;
        // Collected before the removal, since the walk follows the child lists that deleting takes
        // apart.
        collect(view, all);
        deleteObject(view);
        EXPECT_EQ(view->parent(), nullptr);
        int left = 0;
        for (auto& object : all)
            left += !object->isRemoved();
        EXPECT_EQ(left, 0) << all.size() << " objects";
    }
    EXPECT_EQ(layer.numChildren(), 0);

    // This object was never on the stage, so it has no parent to be taken from.
    auto alone = std::make_shared<engine::Rect>(1, 1);
    deleteObject(alone);
    EXPECT_TRUE(alone->isRemoved());
    deleteObject(nullptr);
}

TEST_F(AudioTest, ClearingAScreensListStopsEveryTweenAndTimerItKept) {
    auto box = engine::runtime().stage().scenes()->add<engine::Rect>(10, 10);
    bool completed = false, fired = false;
    engine::Stash stash;
    stash.keep(engine::tweenTo(box, {.to = {{engine::Prop::X, 100}}, .time = 500}));
    stash.keep(engine::tweenTo(
        box,
        {.to = {{engine::Prop::Alpha, 0}}, .time = 500, .onComplete = [&] { completed = true; }}));
    stash.keep(engine::performWithDelay(300, [&] { fired = true; }));
    // Finished ones leave the list as new ones come in.
    stash.keep(engine::performWithDelay(50, [] {}));
    engine::runtime().advance(100);
    stash.keep(engine::performWithDelay(1000, [] {}));
    // Five were kept, but the 50 ms timer had finished by 100 ms and was dropped when the last one
    // came in, which leaves four.
    EXPECT_EQ(stash.running(), 4u);
    clearLocalTransitionsStash(stash);
    EXPECT_EQ(stash.running(), 0u);
    // The first tween has already run for 100 of its 500 ms, so only standing still from here on
    // counts, not a particular position.
    double x = box->x;
    engine::runtime().advance(1000);
    EXPECT_EQ(box->x, x);
    EXPECT_GT(box->alpha, 0);
    EXPECT_FALSE(completed);
    EXPECT_FALSE(fired);
    clearLocalTransitionsStash(stash); // twice is harmless
}

TEST(Converters, IntAndBool) {
    EXPECT_FALSE(getBoolFromInt(0));
    // The value 0.5 must count as true; cutting it to an integer first would make it 0.
    for (double n : {1.0, -1.0, 2.0, 0.5})
        EXPECT_TRUE(getBoolFromInt(n)) << n;
    EXPECT_EQ(getIntFromBool(false), 0);
    EXPECT_EQ(getIntFromBool(true), 1);
    // A missing value counts as true.
    EXPECT_EQ(getIntFromBool(std::nullopt), 1);
}

TEST_F(AudioTest, FileExistsOnlyForAReadableFile) {
    EXPECT_TRUE(fileExists("audio/clock.mp3", engine::Folder::Resource));
    EXPECT_FALSE(fileExists("audio/absent.mp3", engine::Folder::Resource));
    // The folder exists but is not a file.
    EXPECT_FALSE(fileExists("audio", engine::Folder::Resource));
    EXPECT_FALSE(fileExists("", engine::Folder::Resource));
}

} // namespace
