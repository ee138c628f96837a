// Where the Win32 test game shows its two pictures, shared by the game and the run that drives
// the program beside it. Screen pixels; the game's window is a borderless popup at a fixed place.
#pragma once

namespace spotwise::wine_e2e {

constexpr int kPictureWidth = 200;
constexpr int kPictureHeight = 150;
constexpr int kPicture1Left = 60;
constexpr int kPicture1Top = 420;
constexpr int kPicture2Left = kPicture1Left + kPictureWidth + 40;
constexpr int kPicture2Top = kPicture1Top;
constexpr int kMargin = 10;
constexpr int kGameLeft = kPicture1Left - kMargin;
constexpr int kGameTop = kPicture1Top - kMargin;
constexpr int kGameWidth = kPicture2Left + kPictureWidth + kMargin - kGameLeft;
constexpr int kGameHeight = kPictureHeight + 2 * kMargin;

}  // namespace spotwise::wine_e2e
