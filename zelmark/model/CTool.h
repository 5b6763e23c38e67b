#pragma once
// A small utility of the picture object: the screen's resolution and proportional sizes.
namespace zelmark {

class CTool {
public:
    virtual ~CTool() = default;
    // Horizontal and vertical dots per inch of the screen.
    void get_screen_resolution(int* x, int* y) const;
    // The height h0 x w / w0 of a size (w0, h0) scaled to the width w; 0 for a width w0 of 0.
    int proportional_height(int w0, int h0, int w) const;
};

} // namespace zelmark
