/*
 * Drawing an unknown symbology key gives -1, even without a device context.
 */
#include <gtest/gtest.h>

#include "glyphcast/Glyphcast.h"

TEST(GlyphcastSmoke, UnknownKey) {
    glyphcast::_s_displaybarcode_param p;
    p.symbology_key = "z";
    EXPECT_EQ(glyphcast::draw(nullptr, &p), -1);
}
