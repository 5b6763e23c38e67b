#pragma once
// The colour pop-up of CColorButton: a "None" box, a grid of colours and a button for more
// colours. It reports to its button: 2025 while the pointer moves over a colour, 2028 with the
// chosen colour, 2030 then 2028 for the "None" box, 2029 with the starting colour when cancelled.
#include <QFrame>
#include <functional>
#include <string>
#include <vector>

#include "platform/gdi/GdiDefs.h"

class QPushButton;

namespace zelmark {

// Messages between the button, its pop-up and its owner.
enum ColourMessage : unsigned {
    CPN_SELCHANGE = 2025,    // the selected colour changed
    CPN_DROPDOWN = 2026,     // the pop-up opened
    CPN_CLOSEUP = 2027,      // the pop-up closed
    CPN_SELENDOK = 2028,     // a colour was chosen
    CPN_SELENDCANCEL = 2029, // the pop-up was cancelled
    CPN_SELNONE = 2030,      // the pop-up's "None" box was chosen (pop-up to button only)
};

constexpr platform::COLORREF CLR_DEFAULT = 0xFF000000u;

class CColourPopup : public QFrame {
public:
    // Hands a message with its colour to the button.
    using Report = std::function<void(unsigned message, platform::COLORREF colour)>;

    // A pop-up of `owner` (its parent) at `at` that reports through `report`.
    CColourPopup(const QPoint& at, platform::COLORREF colour, QWidget* owner, Report report,
                 const std::string& default_text, const std::string& custom_text);

    static const std::vector<platform::COLORREF>& colours();
    // The rectangle of colour `index` in the grid, and of the "None" box.
    QRect cell_rect(int index) const;
    QRect default_box() const;
    QPushButton* custom_button() const { return m_pCustom; }

    // Ends the pop-up with a colour chosen, the "None" box, or cancelled.
    void choose(platform::COLORREF colour);
    void choose_none();
    void cancel();

protected:
    void paintEvent(QPaintEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void hideEvent(QHideEvent* e) override;

private:
    int cell_at(const QPoint& p) const;
    void report(unsigned message, platform::COLORREF colour);
    void more_colours();

    Report m_report;
    platform::COLORREF m_crInitial;
    std::string m_strDefault;
    int m_nHot = -2; // -1: the "None" box
    bool m_bEnded = false;
    bool m_bInDialog = false; // the colour dialog is open over the pop-up
    QPushButton* m_pCustom = nullptr;
};

} // namespace zelmark
