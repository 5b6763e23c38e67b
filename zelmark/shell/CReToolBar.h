#pragma once
// The main tool bar: the program's standard commands with 24 x 24 images over a tiled background.
#include <QBrush>
#include <QToolBar>
#include <cstdint>
#include <vector>

#include "zelmark/shell/ToolBarButtons.h"

namespace zelmark {

class CReToolBar : public QToolBar {
public:
    // The id of the background bitmap, shared by all main tool bars.
    static int s_nBackgroundBitmap;
    static constexpr int kBarId = 0xE800;

    explicit CReToolBar(QWidget* parent = nullptr);

    // Fills the bar with the buttons of resource 128: the frame's actions where `lookup` knows the
    // command, own ones calling `handler` otherwise.
    void LoadToolBar(const CommandLookup& lookup = {}, const CommandHandler& handler = {});
    // The action of a button, nullptr when the bar has no such button.
    QAction* find_button(std::uint32_t command_id) const;

    static const std::vector<ToolBarButton>& buttons();

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    QBrush m_brBackground;
};

} // namespace zelmark
