/*
 * Checks that `type_current` and `world` pass through a JSON file in the documents folder. Keys
 * that are missing, malformed or of the wrong type must leave the globals as they were. A save
 * that fails must leave neither a stray file nor a console line.
 */
#include "storage_fixture.h"

#include "storage/saved_data.h"

namespace {

class SavedDataTest : public StorageTest {
  protected:
    fs::path savedFile() const { return documents / "data.txt"; }
};

TEST_F(SavedDataTest, RoundTripsBothKeysThroughAReplacedFile) {
    writeBytes(savedFile(), R"({"world":true,"type_current":"old"})");
    type_current = "score";
    world = false;
    saveData();
    // Saving over an old file must not leave a second one, such as a temporary, beside it.
    EXPECT_EQ(folderNames(documents), std::vector<std::string>{"data.txt"});
    type_current.reset();
    world.reset();
    loadData();
    EXPECT_EQ(type_current, "score");
    EXPECT_EQ(world, false);
}

TEST_F(SavedDataTest, UnsetGlobalsAreLeftOutOfTheFile) {
    world = true;
    saveData();
    EXPECT_EQ(fileBytes(savedFile()), R"({"world":true})");
}

TEST_F(SavedDataTest, KeyMissingFromTheFileLeavesItsGlobalAlone) {
    writeBytes(savedFile(), R"({"world":false})");
    type_current = "rating";
    world = true;
    loadData();
    EXPECT_EQ(world, false);
    EXPECT_EQ(type_current, "rating");
}

TEST_F(SavedDataTest, MissingOrUnreadableFileChangesNothing) {
    for (const char* content :
         {"", "{\"world\":", "[true]", R"({"world":"yes","type_current":3})"}) {
        SCOPED_TRACE(content);
        fs::remove(savedFile());
        // Content without characters is not written, so that case runs with no file at all; the
        // others are truncated JSON, an array instead of an object, and values of the wrong type.
        if (*content) writeBytes(savedFile(), content);
        type_current = "rating";
        world = true;
        loadData();
        EXPECT_EQ(world, true);
        EXPECT_EQ(type_current, "rating");
    }
}

TEST_F(SavedDataTest, FileThatCannotBeWrittenIsSkippedSilently) {
    // Neither opening a folder for writing nor renaming a file over it succeeds, even for root.
    fs::create_directory(savedFile()); // a folder stands where the file should go
    world = true;
    saveData();
    EXPECT_TRUE(fs::is_directory(savedFile()));
    EXPECT_EQ(folderNames(documents), std::vector<std::string>{"data.txt"});
    EXPECT_EQ(console, std::vector<std::string>{});
}

} // namespace
