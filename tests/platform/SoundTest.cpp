/*
 * Checks that an empty path, a missing file and a folder all fail to play, then that an installed
 * player is handed the path as given.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Sound.h"

namespace ovram::ui {
namespace {

TEST(Sound, NothingPlaysWithoutAFileAndAReplacementPlayerGetsThePath)
{
    SetSoundPlayer(nullptr);
    EXPECT_FALSE(PlaySoundFile(""));
    EXPECT_FALSE(PlaySoundFile("/no/such/alarm.wav"));
    EXPECT_FALSE(PlaySoundFile("/tmp")) << "a folder is no sound";
    StopSound();
    std::vector<std::string> played;
    SetSoundPlayer([&](const std::string& path) {
        played.push_back(path);
        return true;
    });
    EXPECT_TRUE(PlaySoundFile("alarm.wav"));
    EXPECT_EQ(played, std::vector<std::string>{"alarm.wav"});
    // Removed before `played`, which the player captures by reference, goes out of scope.
    SetSoundPlayer(nullptr);
}

} // namespace
} // namespace ovram::ui
