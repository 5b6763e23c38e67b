/*
 * Translates fixed interface texts between Chinese and English through one compile-time table that
 * serves both directions. The requested language decides which half of a pair is compared with the
 * input and which half is handed back. Lookup is a linear scan for a whole-string match, so the
 * order of the entries settles ties. Nothing is modified or cached, and calls share only the
 * constant table.
 */
#include "zelfeed/translation/BuiltinTexts.h"

namespace zelfeed::builtin_texts {

namespace {

// One text in both languages. Placeholders such as %s stay unfilled here, so a new entry needs the
// same number of them, in the same order, in both halves; the column-limit message, for example,
// has two on each side.
struct Pair {
    // Both views refer to string literals, so they stay valid for the whole run. Leading and
    // trailing spaces, tabs, & marks and full-width punctuation belong to the key: the printer
    // failure text is listed with and without surrounding spaces because neither form matches the
    // other.
    std::string_view chinese, english;
};

// Looked up from either side; where a text has two counterparts the first pair gives it.
constexpr Pair kPairs[] = {
    // The new-label wizard: its summary, printer list, sequence lists and messages.
    {"空", "Empty"},
    {"标签格式: %s", "Label format: %s"},
    {"打印机名称：%s", "Printer name: %s"},
    {"卷名：%s ", "Label stock: %s "},
    {"纸张大小：%s 毫米", "Paper size: %s mm"},
    {"标签大小：%s 毫米", "Label size: %s mm"},
    {"（默认）", "(Default)"},
    {"左上", "Top left"},
    {"右上", "Top right"},
    {"左下", "Bottom left"},
    {"右下", "Bottom right"},
    {"水平", "Horizontal"},
    {"垂直", "Vertical"},
    {"打开打印机失败", "Failed to open the printer"},
    {" 打开打印机失败 ", " Failed to open the printer "},
    {" 必须为sav文件! ", " Must be a sav file! "},
    {"不能打开文件", "Cannot open the file"},
    {"Start Point(S)：", "Start Point(S):"},
    // The layout preview's captions and refusals.
    {"标签直径的大小：%s  毫米", "Label diameter: %s mm"},
    {"您设置的标签尺寸太大", "The label size you set is too large"},
    {"无法显示", "to be shown."},
    {"标签高度乘以标签行数再加", "The label height times the rows"},
    {"上页面上下边距后大于纸张", "plus the top and bottom margins"},
    {"高度。", "exceeds the paper height."},
    {"标签宽度乘以标签列数再加", "The label width times the columns"},
    {"上页面左右边距后大于纸张", "plus the left and right margins"},
    {"宽度。", "exceeds the paper width."},
    {"宽度范围为%s", "Width range: %s"},
    {"高度范围为%s", "Height range: %s"},
    {"页面设置", "Page Setup"},
    // The text and font pages of the object property sheet.
    {"文本", "Text"},
    {"类型:", "Type:"},
    {"单行(&S)", "&Single line"},
    {"段落(&P)", "&Paragraph"},
    {"圆弧(&A)", "&Arc"},
    {"自动调整大小", "Fit size automatically"},
    {"字体大小", "Font size"},
    {"最小(&M):", "&Min:"},
    {"最大(&X):", "Ma&x:"},
    {"比例", "Scale"},
    {"对齐方式", "Alignment"},
    {"水平(&H):", "&Horizontal:"},
    {"垂直(&V):", "&Vertical:"},
    {"制表位(&T)", "&Tab stops"},
    {"默认制表位(&F)", "De&fault tab stop"},
    {"自定义(&C)", "&Custom"},
    {"设置(&S)", "&Set"},
    {"删除(&D)", "&Delete"},
    {"全部删除(&L)", "De&lete all"},
    {"读取顺序", "Reading order"},
    {"字体", "Font"},
    // The database dialogs and the database error dialogs.
    {"OLEDB提供程序", "OLE DB provider"},
    {"您选择的名字已经被使用，请重新选择!", "The name you chose is already in use, please choose another!"},
    {"创建本地数据库数据表%s失败!", "Failed to create the local database table %s!"},
    {"该数据表有%s列，本地数据库最多只能容纳%s列。", "The table has %s columns; the local database holds at most %s."},
    {"详细信息...", "Details..."},
    {"退出", "Exit"},
    {"来源:", "Source:"},
    {"SQL状态:", "SQL state:"},
    {"帮助文件:", "Help file:"},
    {"帮助上下文 :", "Help context:"},
    // The tool box: its caption, pages, objects, trees and their menus.
    {"工具箱", "ToolBox"},
    {"控制栏", "Control Bar"},
    {"对象", "Object"},
    {"组件", "Components"},
    {"数据源", "Datasource"},
    {"标准条码", "Standard barcode"},
    {"条码", "Barcode"},
    {"文本", "text"},
    {"直线", "Line"},
    {"矩形", "Rectangle"},
    {"椭圆", "Ellipse"},
    {"图片", "Picture"},
    {"日期", "Date"},
    {"时间", "Time"},
    {"屏幕数据", "Screen data"},
    {"数据库", "Database"},
    {"标签对象字符串", "Label object string"},
    {"重命名", "Rename"},
    {"删除", "Delete"},
    {"剪切", "Cut"},
    {"复制", "Copy"},
    {"粘贴", "Paste"},
    {"新建组件", "New groupware"},
    {"新建文件夹", "New folder"},
    {"刷新", "Fresh"},
    {"添加到标签", "AddToLabel"},
    {"属性", "Property"},
    // Refusals and messages: PDF417's capacity, the cache, Printalk's boxes, the value markers.
    {"数据超过最大容量!", "The data exceeds the maximum capacity of the symbol!"},
    {"数据超过设置的最大容量!", "The data exceeds the capacity of the set number of columns!"},
    {"格式不正确", "The format is not correct."},
    {"创建BMP失败", "Failed to create the label bitmap."},
    {"Doc CreateInstance 失败", "Doc CreateInstance failed."},
    {"<二进制>", "<Binary>"},
    {"<空>", "<Empty>"},
    // The new-label wizard's page titles.
    {"欢迎", "Welcome"},
    {"选择打印机\t指定用于标签格式的打印机", "Select Printer\tChoose the printer for the label format"},
    {"选择卷", "Select Label Stock"},
    {"侧边", "Side Margins"},
    {"设置标签形状", "Label Shape"},
    {"标签大小", "Label Size"},
    {"已完成", "Finished"},
    // The alignment tips of the quick-menu bar.
    {"左对齐(LeftAlign)", "Align Left"},
    {"右对齐(RightAlign)", "Align Right"},
    {"上对齐(TopAlign)", "Align Top"},
    {"下对齐(BottonAlin)", "Align Bottom"},
    {"水平居中(horizontalCentre)", "Center Horizontally"},
    {"垂直居中(VerticalCentre)", "Center Vertically"},
    {"在设计区域垂直居中(area vertical centre)", "Center Vertically in the Design Area"},
    {"在设计区域水平居中(area horizontal centre)", "Center Horizontally in the Design Area"},
};

} // namespace

// The language argument is the one wanted, not the one the text is in. The result views the
// table's own literal and does not depend on the lifetime of the argument.
std::optional<std::string_view> counterpart(std::string_view text, std::uint16_t language) {
    // Any language code other than these two ends here, before the table is scanned.
    if (text.empty() || (language != kEnglish && language != kChinese)) return std::nullopt;
    // Going front to back makes the earlier pair win: "文本" is listed with "Text" and later with
    // "text", so asking for English gives "Text". Reordering the groups could change that answer.
    for (const Pair& p : kPairs) {
        // Case and encoding must agree with the literal, as the comparison is exact.
        if (language == kEnglish && p.chinese == text) return p.english;
        // "Text" and "text" both lead to "文本", so translating "text" to Chinese and back yields
        // "Text".
        if (language == kChinese && p.english == text) return p.chinese;
    }
    // Also reached when the text is already in the requested language: "Empty" with kEnglish is
    // compared with the Chinese halves only and finds nothing.
    return std::nullopt;
}

} // namespace zelfeed::builtin_texts
