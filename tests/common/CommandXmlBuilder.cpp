#include "tests/common/CommandXmlBuilder.h"

#include <sstream>

#include "platform/text/CBase64.h"

namespace pttest {

std::string base64(const std::string& bytes) { return platform::text::CBase64::encode(bytes); }

std::string Source::counter(int type, int direction, int step, int every, int unit, int rollover,
                            const std::string& limit, const std::string& reset, int keep, int copies,
                            const std::string& custom) {
    auto f = [](int v) { return "[" + std::to_string(v) + "]"; };
    return "[1]" + f(type) + f(direction) + f(step) + f(every) + f(unit) + f(rollover) + "[" + limit + "][" + reset +
           "]" + f(keep) + f(copies) + "[1][" + custom + "]";
}

Source screen(const std::string& value, std::string sequence) {
    return {"[ScreenData][" + base64(value) + "]", std::move(sequence)};
}
Source database_field(const std::string& reference) { return {"[DataBase][" + reference + "]"}; }
Source date(const std::string& settings) { return {"[Date][" + settings + "]"}; }
Source time_of_day(const std::string& settings) { return {"[Time][" + settings + "]"}; }
Source label_object(const std::string& name) { return {"[LabelString][" + name + "]"}; }

CommandXml::CommandXml(std::string width, std::string height, std::string dpi, std::string same, std::string sequence,
                       std::string language, std::string direction) {
    root_ = doc_.append_child("ZelFormat");
    add(root_, "Header");
    add(root_, "Width", width);
    add(root_, "Height", height);
    add(root_, "PrinterDPI", dpi);
    add(root_, "PrinterSameLabel", same);
    add(root_, "PrinterSequenceNum", sequence);
    add(root_, "PrinterCtrlType", "0");
    add(root_, "LabelLanguage", language);
    add(root_, "LabelDirection", direction);
    statics_ = add(root_, "StaticArray");
    dynamics_ = add(root_, "DynamicArray");
    pugi::xml_node db = object(false, 1, "DataBase", "DataBase", {}, false);
    add(db.child("Detail"), "AllDataBase");
}

pugi::xml_node CommandXml::add(pugi::xml_node parent, const char* name, const std::string& text) {
    pugi::xml_node n = parent.append_child(name);
    if (!text.empty()) n.text().set(text.c_str());
    return n;
}

pugi::xml_node CommandXml::object(bool dynamic, int id, const std::string& name, const std::string& type,
                                  const std::string& sub_type, bool with_sub_type) {
    pugi::xml_node e = add(dynamic ? dynamics_ : statics_, dynamic ? "Dynamic" : "Static");
    e.append_attribute("ID").set_value(id);
    add(e, "Number", std::to_string(id));
    add(e, "Name", name);
    for (const char* n : {"StartX", "StartY", "Width", "Hight"}) add(e, n);
    add(e, "Type", type);
    if (with_sub_type) add(e, "SubType", sub_type);
    add(e, "Detail");
    return e;
}

void CommandXml::whole_bitmap(const std::string& file_bytes) {
    pugi::xml_node e = statics_.prepend_child("Static");
    e.append_attribute("ID").set_value(0);
    add(e, "Number", "0");
    add(e, "Name", "WholeBitmap");
    for (const char* n : {"StartX", "StartY", "Width", "Hight"}) add(e, n);
    add(e, "Type", "Wholebitmap");
    add(add(e, "Detail"), "Content", base64(file_bytes));
}

pugi::xml_node CommandXml::database_detail() {
    return statics_.find_child_by_attribute("Static", "ID", "1").child("Detail");
}

void CommandXml::cross_join(const std::string& text) {
    pugi::xml_node j = add(database_detail().child("AllDataBase"), "Joincondition", text);
    j.append_attribute("ID").set_value(cross_joins_++);
}

std::string CommandXml::add_database(const std::string& type, const std::string& sub_type, const std::string& source,
                                     const std::vector<std::string>& joins, const std::vector<std::string>& sorts) {
    const int k = databases_++;
    pugi::xml_node d = add(database_detail(), "EachDataBase");
    d.append_attribute("ID").set_value(k);
    add(d, "Type", type);
    add(d, "SubType", sub_type);
    add(d, "CustomerSQL");
    add(d, "Source", source);
    pugi::xml_node j = add(d, "Join");
    for (std::size_t i = 0; i < joins.size(); ++i)
        add(j, "JoinCondition", joins[i]).append_attribute("ID").set_value(static_cast<int>(i));
    pugi::xml_node s = add(d, "Sort");
    for (std::size_t i = 0; i < sorts.size(); ++i)
        add(s, "SortCondition", sorts[i]).append_attribute("ID").set_value(static_cast<int>(i));
    return std::to_string(k);
}

void CommandXml::add_table(const std::string& database_id, const std::string& content,
                           const std::vector<std::string>& searches, const std::vector<std::string>& fields) {
    pugi::xml_node d = database_detail().find_child_by_attribute("EachDataBase", "ID", database_id.c_str());
    int t = 0;
    for (pugi::xml_node n = d.child("EachTable"); n; n = n.next_sibling("EachTable")) ++t;
    pugi::xml_node tn = add(d, "EachTable");
    tn.append_attribute("ID").set_value(t);
    add(tn, "Content", content);
    pugi::xml_node q = add(tn, "Query");
    for (std::size_t i = 0; i < searches.size(); ++i)
        add(q, "SearchCondition", searches[i]).append_attribute("ID").set_value(static_cast<int>(i));
    for (std::size_t i = 0; i < fields.size(); ++i) {
        pugi::xml_node f = add(tn, "EachField");
        f.append_attribute("ID").set_value(static_cast<int>(i));
        add(f, "Content", fields[i]);
    }
}

void CommandXml::add_line(const std::vector<std::string>& v) {
    pugi::xml_node d = object(false, static_id_++, "Line", "Line", {}).child("Detail");
    const char* keys[] = {"StartX1", "StartY1", "StartX2", "StartY2", "EndX1", "EndY1", "EndX2", "EndY2"};
    for (std::size_t i = 0; i < v.size() && i < 8; ++i) add(d, keys[i], v[i]);
}

void CommandXml::add_rectangle(const std::string& row, const std::string& column, const std::string& line_width,
                               const std::string& h_width, const std::string& v_width) {
    pugi::xml_node d = object(false, static_id_++, "Rectangle", "Rectangle", {}).child("Detail");
    add(d, "StartPointRowAddress", row);
    add(d, "StartPointColumnAddress", column);
    add(d, "LineWidth", line_width);
    add(d, "HWidth", h_width);
    add(d, "VWidth", v_width);
}

void CommandXml::add_ellipse(const std::string& row, const std::string& column, const std::string& radius) {
    pugi::xml_node d = object(false, static_id_++, "Ellipse", "Ellipse", {}).child("Detail");
    add(d, "CenterPointRowAddress", row);
    add(d, "CenterPointColumnAddress", column);
    add(d, "Radius", radius);
}

void CommandXml::add_static(const std::string& type) { object(false, static_id_++, type, type, {}); }

void CommandXml::sources(pugi::xml_node detail, const std::vector<Source>& list) {
    pugi::xml_node pd = add(detail, "PrintData");
    for (std::size_t k = 0; k < list.size(); ++k) {
        pugi::xml_node s = add(pd, "DataSource");
        s.append_attribute("ID").set_value(static_cast<int>(k));
        add(s, "DataSource", list[k].settings);
        add(add(s, "ExtraOption"), "SequenceSetup", list[k].sequence);
    }
}

void CommandXml::add_text(const TextSpec& t) {
    pugi::xml_node d = object(true, dynamic_id_++, base64(t.name), "Text", {}).child("Detail");
    add(d, "RotationAngle", t.rotation);
    add(d, "FontName", base64(t.font));
    add(d, "FontCharSet", t.charset);
    add(d, "IsReverse", t.reverse);
    add(d, "IsUnderLine", t.underline);
    add(d, "IsStrikeOut", t.strike);
    add(d, "Hexp", t.hexp);
    add(d, "Vexp", t.vexp);
    add(d, "FontSize", t.size);
    add(d, "FontWidth", t.width);
    add(d, "ReadableRowAddress", t.row);
    add(d, "ReadableColumnAddress", t.column);
    add(d, "ReadableCenterRowAddress", t.centre_row);
    add(d, "ReadableCenterColumnAddress", t.centre_column);
    add(d, "ReadableOrigMsg", "0");
    add(d, "ReadableOrigMsgNum", "0");
    add(d, "HasJudgeDirection", t.judge);
    add(d, "ReadableOrigMsg", "0");
    add(d, "ReadableOrigMsgNum", "0");
    add(d, "PrintDataPrefix", t.prefix);
    sources(d, t.sources);
}

void CommandXml::add_barcode(const BarcodeSpec& b, const TextSpec* font) {
    const std::string name = base64(b.name);
    pugi::xml_node d = object(true, dynamic_id_++, name, "Barcode", b.sub_type).child("Detail");
    add(d, "RotationAngle", b.rotation);
    add(d, "BarcodeType", b.type);
    add(d, "WideBarWidth", b.wide);
    add(d, "NarrowBarWidth", b.narrow);
    add(d, "BarcodeHeight", b.height);
    add(d, "RowAddress", b.row);
    add(d, "ColumnAddress", b.column);
    add(d, "HasJudgeDirection", b.judge);
    add(d, "Special", b.special);
    sources(d, b.sources);
    if (b.readable) {
        add(d, "ReadablePosition", b.position);
        if (!b.align.empty()) add(d, "ReadableAlign", b.align);
        add(d, "ReadableHOffset", b.h_offset);
        add(d, "ReadableVOffset", b.v_offset);
        add(d, "ReadableFontName", b.font_name);
        add(d, "ReadableFontSize", b.font_size);
        add(d, "ReadableTemplate", b.templ);
        add(d, "IsUnderLine", b.underline);
        add(d, "IsStrikeOut", b.strike);
        add(d, "IsReverse", b.reverse);
    }
    if (!font) return;
    pugi::xml_node e = add(dynamics_, "Dynamic");
    const int id = dynamic_id_++;
    e.append_attribute("ID").set_value(id);
    add(e, "Number", std::to_string(id));
    add(e, "Name", "BarcodeFont");
    for (const char* n : {"StartX", "StartY", "Width", "Hight"}) add(e, n);
    add(e, "Type", "BarcodeFont");
    add(e, "SubType", b.sub_type);
    add(e, "RelationBarcodeName", name);
    pugi::xml_node fd = add(e, "Detail");
    add(fd, "RotationAngle", font->rotation);
    add(fd, "FontName", base64(font->font));
    add(fd, "FontCharSet", font->charset);
    add(fd, "IsUnderLine", font->underline);
    add(fd, "IsStrikeOut", font->strike);
    add(fd, "IsReverse", font->reverse);
    add(fd, "Hexp", font->hexp);
    add(fd, "Vexp", font->vexp);
    add(fd, "FontSize", font->size);
    add(fd, "FontWidth", font->width);
    add(fd, "ReadableRowAddress", font->row);
    add(fd, "ReadableColumnAddress", font->column);
    add(fd, "ReadableCenterRowAddress", font->centre_row);
    add(fd, "ReadableCenterColumnAddress", font->centre_column);
    add(fd, "ReadableOrigMsg", "0");
    add(fd, "ReadableOrigMsgNum", "0");
    add(fd, "HasJudgeDirection", font->judge);
    add(fd, "PrintDataPrefix", font->prefix);
    sources(fd, b.sources);
}

std::string CommandXml::str() const {
    std::ostringstream s;
    doc_.save(s);
    return s.str();
}

void CommandXml::save(const std::string& path) const { doc_.save_file(path.c_str()); }

} // namespace pttest
