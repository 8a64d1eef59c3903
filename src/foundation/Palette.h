#pragma once
// Every colour the program draws or shows, each named once. A colour is a
// colour reference, blue * 65536 + green * 256 + red, the form the session
// file stores; Bgr makes one from its red, green and blue. Code that gives a
// colour a role names it after the role (kFrameColour = kBlue) and takes the
// value from here.

#include <cstdint>

namespace corvex {

using Colour = int32_t;

constexpr Colour Bgr(int red, int green, int blue) { return blue * 65536 + green * 256 + red; }

// Black, white and the greys, by their level.
inline constexpr Colour kBlack = Bgr(0, 0, 0);
// Colour 1, next to black: the start-up map's pen-up colour and the context
// map's region outline.
inline constexpr Colour kAlmostBlack = Bgr(1, 0, 0);
inline constexpr Colour kGrey15 = Bgr(15, 15, 15);
inline constexpr Colour kGrey17 = Bgr(17, 17, 17);
inline constexpr Colour kGrey64 = Bgr(64, 64, 64);
inline constexpr Colour kGrey136 = Bgr(136, 136, 136);
inline constexpr Colour kGrey153 = Bgr(153, 153, 153);
inline constexpr Colour kGrey204 = Bgr(204, 204, 204);
inline constexpr Colour kGrey221 = Bgr(221, 221, 221);
inline constexpr Colour kGrey239 = Bgr(239, 239, 239);
inline constexpr Colour kWhite = Bgr(255, 255, 255);

// The pure colours.
inline constexpr Colour kRed = Bgr(255, 0, 0);
inline constexpr Colour kGreen = Bgr(0, 255, 0);
inline constexpr Colour kBlue = Bgr(0, 0, 255);
inline constexpr Colour kCyan = Bgr(0, 255, 255);

// Reds, oranges and greens.
inline constexpr Colour kRed153 = Bgr(153, 0, 0);
inline constexpr Colour kRed170 = Bgr(170, 0, 0);
inline constexpr Colour kOrange = Bgr(255, 128, 0);
inline constexpr Colour kDarkOlive = Bgr(35, 48, 3);
inline constexpr Colour kDarkGreen = Bgr(17, 153, 17);
inline constexpr Colour kLightGreen = Bgr(192, 255, 192);
inline constexpr Colour kLightYellow = Bgr(255, 255, 192);

// Blues and cyans.
inline constexpr Colour kNavy = Bgr(0, 0, 128);
inline constexpr Colour kDarkNavy = Bgr(17, 17, 34);
inline constexpr Colour kSlate = Bgr(70, 70, 110);
inline constexpr Colour kDuskBlue = Bgr(136, 136, 204);
inline constexpr Colour kGreyBlue = Bgr(153, 153, 221);
inline constexpr Colour kTeal = Bgr(17, 204, 204);
inline constexpr Colour kAzure = Bgr(17, 153, 255);
inline constexpr Colour kVividBlue = Bgr(17, 17, 255);
inline constexpr Colour kSoftBlue = Bgr(68, 68, 255);
inline constexpr Colour kPaleBlue = Bgr(136, 136, 255);
inline constexpr Colour kPaleAzure = Bgr(221, 238, 255);
inline constexpr Colour kPaleGreyBlue = Bgr(225, 228, 240);
inline constexpr Colour kLightCyan = Bgr(192, 255, 255);
inline constexpr Colour kPaleCyan = Bgr(238, 255, 255);
inline constexpr Colour kWhiteCyan = Bgr(248, 255, 255);

}  // namespace corvex
