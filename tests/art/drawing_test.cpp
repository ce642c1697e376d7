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

struct Drawn {
    fs::path folder;
    std::string command;
    int status = 0;
};

Drawn drawInto(const std::string& name)
{
    fs::path folder = fs::temp_directory_path() / (name + "-" + std::to_string(getpid()));
    fs::remove_all(folder);
    fs::create_directories(folder);
    std::string command = std::string("'") + DRAW_ART + "' '" + folder.string() + "'";
    const int status = std::system(command.c_str());
    return { std::move(folder), std::move(command), status };
}

// Both drawings are made once for the suite; a drawing that failed fails every test, since
// nothing was checked.
class Drawing : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        first = drawInto("art-first");
        second = drawInto("art-second");
    }
    static void TearDownTestSuite()
    {
        fs::remove_all(first.folder);
        fs::remove_all(second.folder);
    }
    void SetUp() override
    {
        for (const Drawn* drawing : { &first, &second })
            ASSERT_EQ(drawing->status, 0) << drawing->command << " could not draw (its message is above)";
    }
    static Bytes drawn(const char* name) { return readBytes((first.folder / name).string()); }

    static inline Drawn first, second;
};

TEST_F(Drawing, SameSourcesGiveTheSameBytes)
{
    for (const char* name : outputs) {
        const Bytes a = drawn(name);
        EXPECT_FALSE(a.empty()) << name;
        EXPECT_TRUE(a == readBytes((second.folder / name).string())) << name;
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
