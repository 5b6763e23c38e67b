#pragma once
// The "Font" page: face, style, size, strike-out, underline, white on black, width scale (texts
// only), colours and script of text objects and of the readable line of barcodes, with a live
// sample. OK writes them into the selected texts and barcodes or into the default object
// (apply) and refits each text's box.
#include <QFont>
#include <QPushButton>
#include <string>

#include "platform/gdi/GdiDefs.h"
#include "zelmark/properties/CPropertyPage.h"

class QAbstractButton;
class QComboBox;

namespace zelmark {

class CBarcodeBase;
class CColorButton;
class CText;
class CZelmarkDoc;

class CFontProperty : public CPropertyPage {
public:
    enum Control {
        IDC_FACE = 5004,
        IDC_STYLE = 5005,
        IDC_SIZE = 5006,
        IDC_STRIKE_OUT = 5001,
        IDC_UNDERLINE = 5002,
        IDC_WHITE_ON_BLACK = 5008,
        IDC_EFFECT_GROUP = 5010,
        IDC_SAMPLE_GROUP = 5011,
        IDC_SAMPLE = 5003,
        IDC_SCRIPT_LABEL = 5009,
        IDC_SCRIPT = 5007,
        IDC_SCALE_LABEL = 1695,
        IDC_SCALE = 1018,
        IDC_COLOR_GROUP = 1123,
        IDC_TEXT_COLOR = 1125,
        IDC_BACK_COLOR = 1126,
    };
    static constexpr int kItalicBit = 0x10000000;

    // The owner-drawn sample: the text in its colours on its background, drawn in one block.
    class CPreviewButton : public QPushButton {
    public:
        explicit CPreviewButton(QWidget* parent = nullptr) : QPushButton(parent) {}
        void set_colors(platform::COLORREF text, platform::COLORREF background) {
            m_text = text;
            m_background = background;
        }
        platform::COLORREF text_color() const { return m_text; }
        platform::COLORREF background_color() const { return m_background; }

    protected:
        void paintEvent(QPaintEvent* e) override;

    private:
        platform::COLORREF m_text = 0;
        platform::COLORREF m_background = 0xFFFFFF;
    };

    CFontProperty();

    int page_kind() const override { return kFont; }
    void set_kind_controllers(const std::vector<CCtrlDrawBase*>& controllers) override;
    bool serves_kind(int kind_code) const override;
    int apply(CCommand* step) override;

    void fill_font_lists();
    void on_face_changed();
    void add_synthetic_styles(const std::string& face);
    void fill_from_object(CDrawBase* object);
    void fill_from_selection();
    void update_preview();
    // Data Matrix, Micro QR Code, PDF417, QR Code and MaxiCode show no readable line.
    static bool lacks_readable_text(const CDrawBase* barcode);
    int count_readable_barcodes() const;
    // The size snapped to a list of ascending sizes (device fonts).
    static int snap_size(int size, const std::vector<int>& sizes);

    // The font the page applies (face, height in pixels, weight, italic, underline, strike-out,
    // character set) as the sample shows it.
    const platform::LOGFONT& page_font() const { return m_font; }
    int page_charset() const { return m_charset; }
    const std::string& scale_text() const { return m_scale_text; }

    QComboBox* face_list() const { return m_face; }
    QComboBox* style_list() const { return m_style; }
    QComboBox* size_list() const { return m_size; }
    QComboBox* script_list() const { return m_script; }
    QComboBox* scale_list() const { return m_scale; }
    QAbstractButton* strike_out_box() const { return m_strike_out; }
    QAbstractButton* underline_box() const { return m_underline; }
    QAbstractButton* white_on_black_box() const { return m_white_on_black; }
    CColorButton* text_colour() const { return m_text_button; }
    CColorButton* background_colour() const { return m_back_button; }
    CPreviewButton* sample() const { return m_sample; }

    // The user's actions.
    void on_face_edited(const QString& text);
    void on_style_edited(const QString& text);
    void on_size_selected();
    void on_size_edited(const QString& text);
    void on_scale_selected();
    void on_scale_edited();
    void on_white_on_black();
    void on_colour_chosen();

protected:
    void DoDataExchange() override;
    bool OnInitDialog() override;
    void OnDestroyWindow() override;

private:
    CZelmarkDoc* document() const;
    // The object whose readable font or text the page edits in apply mode 0.
    CDrawBase* default_object() const;
    void write_barcode(CBarcodeBase& b, bool selected_mode);
    void write_text(CText& t, bool selected_mode);
    void refit_text(CText& t, bool selected_mode);
    void show_colours(int text_state, platform::COLORREF text, int back_state, platform::COLORREF back);
    // Chooses the entry of the face list the stored `face` is drawn with: the face itself, else
    // the family the font matching draws it with, else the first one it begins (a face name cut
    // to 31 bytes). A face shown for another remains the stored one while the entry is kept.
    void show_face(const platform::LOGFONT& font);
    // The face a write stores: the stored face while its shown family is left as it is.
    std::string face_to_store() const;
    // The style entry of a weight and slant.
    void show_style(int weight, bool italic);

    CCtrlDrawBase* m_barcodes = nullptr;
    CCtrlDrawBase* m_texts = nullptr;
    platform::LOGFONT m_font;
    bool m_font_made = false;
    int m_charset = 1;
    platform::COLORREF m_sample_text = 0;
    platform::COLORREF m_sample_back = 0xF0F0F0;
    std::string m_last_size, m_last_style;
    std::string m_stored_face; // the face of the objects when the list shows another for it
    QString m_shown_for_stored;
    int m_layout_mode = -1;
    platform::COLORREF m_back = 0xFFFFFF, m_fore = 0;
    int m_count = 0;
    int m_white_on_black_flag = 0, m_strike_out_flag = 0, m_underline_flag = 0;
    int m_opened = -1;
    std::string m_scale_text;

    QComboBox* m_face = nullptr;
    QComboBox* m_style = nullptr;
    QComboBox* m_size = nullptr;
    QComboBox* m_script = nullptr;
    QComboBox* m_scale = nullptr;
    QAbstractButton* m_strike_out = nullptr;
    QAbstractButton* m_underline = nullptr;
    QAbstractButton* m_white_on_black = nullptr;
    CColorButton* m_text_button = nullptr;
    CColorButton* m_back_button = nullptr;
    CPreviewButton* m_sample = nullptr;
};

} // namespace zelmark
