#pragma once
// The About box: product, version and rights lines over the background picture, with the
// service contact lines painted at the hidden anchor control.
#include <QDialog>
#include <QPointer>
#include <cstdint>
#include <string>
#include <vector>

namespace zelmark {

class CMyButton;

class CAboutDlg : public QDialog {
public:
    enum { IDD = 100, IDC_INFO = 1000, IDC_ANCHOR = 1181, IDC_VERSION = 1447, IDC_RIGHTS = 1448 };
    static constexpr int kLineSpacing = 30;

    explicit CAboutDlg(QWidget* parent = nullptr);

    // Fills the three texts for the program's language (0x804 Chinese, else English).
    void set_language(std::uint32_t language);
    // Base behaviour, the exchange both ways once, the translation of dialog 100.
    bool OnInitDialog();
    int DoModal();
    // The About command: the box filled for `language`, run modally.
    static void open(QWidget* parent, std::uint32_t language);

    // Member <-> control exchange: `save` reads the controls.
    void UpdateData(bool save);
    // The five contact lines, translated, in painting order.
    static std::vector<std::string> contact_lines();
    // Where the first contact line is painted.
    QPoint anchor() const;

    std::string m_strInfo;
    std::string m_strRights;
    std::string m_strVersion;

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    QPointer<QWidget> m_wndAnchor;
    QPointer<CMyButton> m_btnOK;
};

} // namespace zelmark
