#pragma once
// The "Picture" page: the picture file, the size of the picture box by one of three size modes
// (own pixel size, percentages, free size in millimetres), keeping the picture's proportion, and
// the effects (mirrors, black and white with a threshold). The size-mode buttons change the
// objects at once; the sheet's Cancel puts their modes back.
#include <map>
#include <string>

#include "platform/gdi/CSize.h"
#include "zelmark/properties/CPropertyPage.h"

class QAbstractButton;
class QLineEdit;

namespace zelmark {

class CImage;
class CLineNumberEdit;
class CShellDialogs;

// The file dialog of the picture page: one filter entry "(*.bmp)" listing all files.
class CImageFileDialog {
public:
    // The chosen path, or empty when the dialog was cancelled.
    static std::string choose(CShellDialogs& dialogs);
};

class CImageProperty : public CPropertyPage {
public:
    enum Control {
        IDC_FILE = 1358,
        IDC_SELECT = 1176,
        IDC_NATURAL = 1412,
        IDC_PROPORTIONAL = 1415,
        IDC_FIT = 1418,
        IDC_KEEP = 1420,
        IDC_HEIGHT_LABEL = 1117,
        IDC_WIDTH_LABEL = 1118,
        IDC_HEIGHT = 1177,
        IDC_HEIGHT_PERCENT = 1005,
        IDC_WIDTH = 1361,
        IDC_WIDTH_PERCENT = 1364,
        IDC_BLACK_WHITE = 1372,
        IDC_THRESHOLD = 1011,
        IDC_MIRROR_H = 1370,
        IDC_MIRROR_V = 1380,
    };

    // `dialogs` runs the program's file dialog.
    explicit CImageProperty(CShellDialogs& dialogs);

    int page_kind() const override { return kPicture; }
    int controller_kind() const override { return 5; }
    int apply(CCommand* step) override;
    void on_sheet_closing(bool ok_ran) override;

    void show_single();
    void show_several();
    void show_default();
    // The file chosen in the dialog (or given, for scripted runs).
    void select_image(const std::string& path);
    void on_natural_size();
    void on_proportional_size();
    void on_fit_frame();
    void on_keep_proportion();
    void on_percent_update(bool height);
    void on_mm_update(bool height);
    void on_black_white();

    QAbstractButton* button(int id) const;
    CLineNumberEdit* field(int id) const;
    const std::string& file_name() const { return m_file; }

protected:
    void DoDataExchange() override;
    bool OnInitDialog() override;

private:
    CShellDialogs* m_dialogs;
    double zoom() const;
    // The pictures the page edits: the selection, or the default picture in apply mode 0.
    std::vector<CImage*> pictures(std::uint32_t code) const;
    void set_mode_controls(int mode, const CImage* object, bool keep_values);
    void read_threshold();

    int m_initialised = -1;
    int m_count = 0;
    std::string m_file;
    int m_threshold = 128;
    platform::CSize m_picture;
    platform::CSize m_working;
    std::map<CImage*, int> m_recorded_modes;
};

} // namespace zelmark
