#pragma once
// The quick-menu bar of the side bar "ToolBar Box": alignment, zoom, drawing and text-format
// buttons in rows, with a vertical caption band "Quick Menu" at its left edge.
#include <QBrush>
#include <QPointer>
#include <QWidget>
#include <cstdint>
#include <vector>

#include "zelmark/shell/ToolBarButtons.h"

class QToolButton;

namespace zelmark {

class CToolbarExtend : public QWidget {
public:
    static constexpr int kBarId = 0xE800;
    static constexpr int kCaptionWidth = 20;
    // Where the bar sits: its buttons start this far right of its left edge.
    enum class Dock { Top, Bottom, Left, Right, Floating };

    explicit CToolbarExtend(QWidget* parent = nullptr);

    // Fills the bar with the buttons of resource 333 (see CReToolBar::LoadToolBar).
    void LoadToolBar(const CommandLookup& lookup = {}, const CommandHandler& handler = {});
    QAction* find_button(std::uint32_t command_id) const;
    QToolButton* button_widget(std::uint32_t command_id) const;
    // Puts `widget` in place of button `command_id`, `width` pixels wide (the font boxes); the
    // widget gets the command id as its control id. False when the bar has no such button.
    bool place_widget(std::uint32_t command_id, QWidget* widget, int width);

    // The bar's docking side (the frame creates it docked at the left).
    void set_dock(Dock dock);
    Dock dock() const { return m_dock; }
    // The distance of the buttons from the left edge for the current docking.
    int client_offset() const;
    // With rows kept, a bar docked at the left or right keeps its rows instead of one column.
    bool keeps_rows() const { return m_bKeepRows != 0; }
    void set_keep_rows(bool keep);
    // The caption text, translated.
    QString caption_text() const;

    static const std::vector<ToolBarButton>& buttons();

    QSize sizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    void relayout();

    int m_bKeepRows = 1;
    Dock m_dock = Dock::Left;
    QBrush m_brCaption;
    class FlowLayout* m_layout = nullptr;
    std::vector<std::pair<std::uint32_t, QPointer<QWidget>>> m_items; // buttons and placed widgets
};

} // namespace zelmark
