#include "picture_compare.h"
#include "picture_file.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

const char* const outputs[] = { "background.bmp", "released-button.bmp", "pressed-button.bmp", "background@2x.bmp",
    "released-button@2x.bmp", "pressed-button@2x.bmp", "mainicon.ico", "mainicon-16.png", "mainicon-32.png",
    "mainicon-64.png", "mainicon-48.png", "mainicon-128.png", "mainicon-256.png" };

// What one processor's rounding may move a sample by; a change to the drawing moves more.
constexpr int roundingTolerance = 2;

fs::path drawInto(const std::string& name)
{
    fs::path folder = fs::temp_directory_path() / (name + "-" + std::to_string(getpid()));
    fs::remove_all(folder);
    fs::create_directories(folder);
    const std::string command = std::string("'") + DRAW_ART + "' '" + folder.string() + "'";
    EXPECT_EQ(std::system(command.c_str()), 0) << command;
    return folder;
}

class Drawing : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        first = drawInto("art-first");
        second = drawInto("art-second");
    }
    static void TearDownTestSuite()
    {
        fs::remove_all(first);
        fs::remove_all(second);
    }
    static Bytes drawn(const char* name) { return readBytes((first / name).string()); }

    static inline fs::path first, second;
};

TEST_F(Drawing, SameSourcesGiveTheSameBytes)
{
    for (const char* name : outputs) {
        const Bytes a = drawn(name);
        EXPECT_FALSE(a.empty()) << name;
        EXPECT_TRUE(a == readBytes((second / name).string())) << name;
    }
}

// Committed art drawn on another processor may differ by rounding; art left undrawn differs more.
TEST_F(Drawing, CommittedArtIsUpToDate)
{
    for (const char* name : outputs) {
        const std::string difference = pictureDifference(name, drawn(name), artFile(name), roundingTolerance);
        EXPECT_TRUE(difference.empty()) << difference << ": redraw the art";
    }
}

} // namespace
