#pragma once
// The colour-choice button of the property pages: shows the chosen colour (or "None") and opens
// the colour pop-up when clicked. It tells its owner about the pop-up through `notify`.
#include <QPointer>
#include <QPushButton>
#include <cstdint>
#include <string>

#include "platform/gdi/GdiDefs.h"
#include "zelmark/widgets/CColourPopup.h"

namespace zelmark {

class CColorButton : public QPushButton {
    Q_OBJECT
public:
    explicit CColorButton(QWidget* parent = nullptr);
    ~CColorButton() override;

    platform::COLORREF GetColor() const { return m_Color; }
    void SetColor(platform::COLORREF colour);
    platform::COLORREF GetDefaultColor() const { return m_DefaultColor; }
    void SetDefaultColor(platform::COLORREF colour) { m_DefaultColor = colour; }
    void SetDefaultText(const std::string& text) { m_strDefaultText = text; }
    void SetCustomText(const std::string& text) { m_strCustomText = text; }
    const std::string& default_text() const { return m_strDefaultText; }
    const std::string& custom_text() const { return m_strCustomText; }
    bool GetTrackSelection() const { return m_bTrackSelection != 0; }
    void SetTrackSelection(bool track) { m_bTrackSelection = track ? 1 : 0; }
    bool has_color() const { return m_bHasColor == 1; }
    // The state word: 0 "None" chosen, 1 a colour (at construction and after a colour was hovered
    // or chosen), 2 set by a property page for colours that differ (no swatch is shown).
    int get_color_state() const { return m_bHasColor; }
    void set_color_state(int state) { m_bHasColor = state; }
    void set_has_color(bool has) {
        m_bHasColor = has ? 1 : 0;
        update();
    }
    bool popup_active() const { return m_bPopupActive != 0; }
    CColourPopup* popup() const { return m_pPopup; }

    // A message of the pop-up (2025, 2028, 2029, 2030) with its colour. Answers TRUE.
    bool on_popup_message(unsigned message, platform::COLORREF colour);
    // The colour the field shows now (the default colour for CLR_DEFAULT).
    platform::COLORREF shown_color() const;

signals:
    // To the owner: message 2025 to 2029, the colour, the button's control id.
    void notify(unsigned message, platform::COLORREF colour, int control_id);

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    void on_clicked();
    void send(unsigned message, platform::COLORREF colour);

    platform::COLORREF m_Color = CLR_DEFAULT;
    platform::COLORREF m_DefaultColor = 0xFFFFFF;
    std::string m_strDefaultText;
    std::string m_strCustomText;
    int m_bPopupActive = 0;
    int m_bTrackSelection = 0;
    int m_bHasColor = 1;
    QPointer<CColourPopup> m_pPopup;
};

// Data exchange: saving reads the button's colour into `colour`, loading sets it.
void DDX_ColorButton(bool save, QWidget* dialog, int control_id, platform::COLORREF& colour);

} // namespace zelmark
