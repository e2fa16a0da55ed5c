#pragma once
// Sound for the alarm beep: a sound file played in the background, replacing
// one still playing. Where the machine has no player (or no sound device) it
// stays silent. Safe to call from any thread.

#include <functional>
#include <string>

namespace ovram::ui {

// Starts playing the file and returns at once; false when nothing plays
// (no player, no such file).
bool PlaySoundFile(const std::string& path);
// Stops the sound this process started, if any is still playing.
void StopSound();
// True when a player program was found on this machine.
bool HasSoundPlayer();

// Replaces the player (tests): gets each path asked to play, returns whether it plays.
using SoundPlayer = std::function<bool(const std::string& path)>;
void SetSoundPlayer(SoundPlayer player);

} // namespace ovram::ui
