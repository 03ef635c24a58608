#pragma once

// The windows are drawn for "MS Sans Serif" 8 pt. Where that font is missing
// a narrow sans-serif stands in, so the texts stay inside the boxes drawn
// for it.
class DesignFont
{
public:
    // Call before a window's design is set up, so that it is laid out once.
    static void install();
};
