// Faces of the labels that Linux does not have are drawn with installed faces; the stored name
// stays as it is.
#include <gtest/gtest.h>

#include <QFontInfo>
#include <algorithm>

#include "platform/gdi/FontFamilies.h"
#include "platform/gdi/QtFont.h"

using namespace platform;

TEST(FontSubstitution, MissingLabelFacesDrawWithInstalledFaces) {
    const std::pair<const char*, const char*> cases[] = {
        {"Zadorev CG Triumvirate", "Liberation Sans"},
        {"宋体", "WenQuanYi Micro Hei"},
        {"Zadorev Chinese GB", "WenQuanYi Micro Hei"},
    };
    for (auto [face, installed] : cases) {
        LOGFONT lf;
        set_face_name(lf, face);
        lf.lfHeight = -20;
        const gdi_detail::ResolvedFont& r = gdi_detail::resolve_font(lf);
        EXPECT_EQ(QFontInfo(r.font).family().toStdString(), installed) << face;
        EXPECT_STREQ(lf.lfFaceName, face);
    }
}

TEST(FontSubstitution, InstalledFamiliesWithStylesAndScripts) {
    const auto& families = installed_font_families();
    auto it =
        std::find_if(families.begin(), families.end(), [](const FontFamily& f) { return f.name == "DejaVu Sans"; });
    ASSERT_NE(it, families.end());
    EXPECT_TRUE(it->outline);
    EXPECT_NE(std::find(it->charsets.begin(), it->charsets.end(), ANSI_CHARSET), it->charsets.end());
    EXPECT_FALSE(it->styles.empty());
    EXPECT_EQ(charset_script_name(GB2312_CHARSET), "CHINESE_GB2312");
}
