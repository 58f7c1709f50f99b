// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The program's icon, a closed book, as shapes on a 64 × 64 grid: the program draws
// it at start, and the build turns the same shapes into the icon files it installs.

namespace resources {

struct IconShape {
    double x, y, w, h, radius;  // a rectangle, rounded by radius
    unsigned rgb;               // 0xRRGGBB
};

inline constexpr int bookIconSize = 64;
inline constexpr IconShape bookIcon[] = {
    {14, 8, 42, 50, 3, 0xF2ECD8},   // the pages
    {8, 4, 42, 52, 4, 0x2E5C8A},    // the cover
    {8, 4, 8, 52, 0, 0x1F4063},     // the spine
    {22, 16, 22, 10, 0, 0xE8C56A},  // a label on the cover
};

}  // namespace resources
