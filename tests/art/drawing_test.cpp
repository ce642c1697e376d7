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

fs::path drawInto(const std::string& name)
{
    const fs::path folder = fs::temp_directory_path() / (name + "-" + std::to_string(getpid()));
    fs::remove_all(folder);
    fs::create_directories(folder);
    const std::string command = std::string("'") + DRAW_ART + "' '" + folder.string() + "'";
    EXPECT_EQ(std::system(command.c_str()), 0) << command;
    return folder;
}

TEST(Drawing, SameSourcesGiveTheSameBytes)
{
    const fs::path first = drawInto("art-first"), second = drawInto("art-second");
    for (const char* name : outputs) {
        const Bytes a = readBytes((first / name).string());
        EXPECT_FALSE(a.empty()) << name;
        EXPECT_TRUE(a == readBytes((second / name).string())) << name;
        EXPECT_TRUE(a == artFile(name)) << name << " is out of date: redraw the art";
    }
    fs::remove_all(first);
    fs::remove_all(second);
}

} // namespace
