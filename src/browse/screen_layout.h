// Where the browser's screen puts things, and in which colours: the top and
// bottom boxes, the list box with its close mark and scroll bar, the page of
// names and the bar. Screen cells, 1-based.
#pragma once

#include <cstdint>

namespace tq::browse::layout {

// Light grey on black: the top and bottom boxes, the path and the counts.
inline constexpr uint8_t kBoxAttr = 0x07;
// White on blue: the list box and its names.
inline constexpr uint8_t kListAttr = 0x17;
inline constexpr uint8_t kListFrameAttr = 0x19;
// Bright white on cyan: the selected entry.
inline constexpr uint8_t kBarAttr = 0x3F;
inline constexpr uint8_t kScrollBarAttr = 0x47;
inline constexpr uint8_t kCloseMarkAttr = 0x1B;

// The search path on the top box's first inner row, the path line on the
// bottom box's.
inline constexpr int kPathRow = 2;
inline constexpr int kEditRow = 24;
inline constexpr int kLineFirst = 2, kLineLast = 78;

// The list box, its frame one column narrower: the scroll bar takes the
// box's last column.
inline constexpr int kBoxLeft = 30, kBoxTop = 3, kBoxRight = 50, kBoxBottom = 22;
inline constexpr int kFrameRight = 49;
inline constexpr int kScrollColumn = 50;

// The page: 18 rows of names, the bar across the box's inside.
inline constexpr int kFirstRow = 4, kLastRow = 21;
inline constexpr int kPageRows = kLastRow - kFirstRow + 1;
inline constexpr int kBarLeft = 31, kBarRight = 48;
inline constexpr int kNameColumn = 32;

// "<", a small square, ">" on the box's top line; a press on the middle
// cell closes the browser.
inline constexpr int kCloseMarkColumn = 31;
inline constexpr int kCloseColumn = 32;

}  // namespace tq::browse::layout
