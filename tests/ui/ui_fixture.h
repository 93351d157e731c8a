/*
 * Gives each test its own start and shutdown of the shared engine runtime. SetUp builds a folder
 * tree, points the engine's folders at it and only then starts the runtime; TearDown shuts the
 * runtime down before deleting the tree. The search helpers walk the display tree, and tap turns a
 * found object into a touch at its centre, so tests need not know where the layout put it.
 */
#pragma once
// A headless 960 x 640 runtime over fresh folders, with helpers to find display objects and to
// touch them where they are on screen.

#include "engine/display/display.h"
#include "engine/platform/folders.h"
#include "engine/runtime.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

namespace fs = std::filesystem;

class UiTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Process id and test name keep test processes that run side by side out of each other's
        // folders.
        root = fs::temp_directory_path() /
               ("brindle-ui-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(root);
        for (auto folder : {"documents", "temporary", "resources/html", "resources/fonts"})
            fs::create_directories(root / folder);
        engine::setFolder(engine::Folder::Documents, root / "documents");
        engine::setFolder(engine::Folder::Temporary, root / "temporary");
        engine::setFolder(engine::Folder::Resource, root / "resources");
        std::string error;
        // A failure here makes GoogleTest skip the test body, but TearDown still runs.
        ASSERT_TRUE(engine::runtime().start(
            {.headless = true, .pixelWidth = 960, .pixelHeight = 640}, error))
            << error;
    }

    void TearDown() override {
        engine::runtime().shutdown();
        fs::remove_all(root);
    }

    void writeFile(const fs::path& relative, const std::string& text) {
        fs::create_directories((root / "resources" / relative).parent_path());
        // The temporary stream closes at the end of the statement, so the text is on disk when the
        // call returns.
        std::ofstream(root / "resources" / relative, std::ios::binary) << text;
    }

    static void advance(engine::Millis ms) { engine::runtime().advance(ms); }

    // The first object below `group` (depth first) that satisfies `wanted`.
    static engine::DisplayObject*
    find(const engine::Group& group,
         const std::function<bool(const engine::DisplayObject&)>& wanted) {
        for (auto& child : group.children()) {
            if (wanted(*child)) return child.get();
            if (child->kind() == engine::DisplayObject::Kind::Group)
                if (auto* found = find(static_cast<const engine::Group&>(*child), wanted))
                    return found;
        }
        return nullptr;
    }

    // The cast is sound because the predicate accepts only the Text kind; a null result passes
    // through unchanged.
    static engine::Text* findText(const engine::Group& group, const std::string& contains) {
        return static_cast<engine::Text*>(find(group, [&](const engine::DisplayObject& o) {
            return o.kind() == engine::DisplayObject::Kind::Text &&
                   static_cast<const engine::Text&>(o).text().find(contains) != std::string::npos;
        }));
    }

    // The centre of an object's bounds in content units.
    static engine::Point centre(const engine::DisplayObject& object) {
        // Starts from half the size in the object's own coordinates, so a 400 x 300 object gives
        // (200, 150) before its matrix places it on screen.
        auto m = object.worldMatrix();
        return m.apply({object.width / 2, object.height / 2});
    }

    // The tap goes to a point on screen, not to the object, so whatever takes touches there
    // receives it.
    static void tap(const engine::DisplayObject& object) {
        auto p = centre(object);
        engine::runtime().tap(p.x, p.y);
    }

    fs::path root;
};
