#pragma once
// A grid of text cells with fixed (header) rows and columns at the top and left, edited in place.
// Row and column indices count the fixed ones: row 0 is the first header row. The cells' text,
// image, data, state, colours, format, font and margin are set through GV_ITEM records.
#include <QFont>
#include <QTableWidget>
#include <cstdint>
#include <string>

#include "platform/gdi/GdiDefs.h"

namespace zelmark {

enum : unsigned {
    GVIF_TEXT = 0x1,
    GVIF_IMAGE = 0x2,
    GVIF_PARAM = 0x4,
    GVIF_STATE = 0x8,
    GVIF_BKCLR = 0x10,
    GVIF_FGCLR = 0x20,
    GVIF_FORMAT = 0x40,
    GVIF_FONT = 0x80,
    GVIF_MARGIN = 0x100,
    GVIF_ALL = 0x1FF,
};
// Horizontal text formats of a cell.
enum : unsigned { DT_LEFT = 0x0, DT_CENTER = 0x1, DT_RIGHT = 0x2 };

struct GV_ITEM {
    int row = 0, col = 0;
    unsigned mask = 0;
    unsigned nState = 0;
    unsigned nFormat = 0;
    int iImage = -1;
    platform::COLORREF crBkClr = platform::CLR_INVALID;
    platform::COLORREF crFgClr = platform::CLR_INVALID;
    std::intptr_t lParam = 0;
    QFont lfFont;
    unsigned nMargin = 0;
    std::string strText;
};

struct CCellID {
    int row = -1, col = -1;
    bool IsValid() const { return row >= 0 && col >= 0; }
};

class CGridCtrl : public QTableWidget {
public:
    static constexpr std::uint32_t kInvalidCell = 0xE40000D7u;

    explicit CGridCtrl(QWidget* parent = nullptr);
    ~CGridCtrl() override;

    bool SetRowCount(int rows);
    bool SetColumnCount(int cols);
    int GetRowCount() const { return rowCount(); }
    int GetColumnCount() const { return columnCount(); }
    bool SetFixedRowCount(int rows);
    bool SetFixedColumnCount(int cols);
    int GetFixedRowCount() const { return m_nFixedRows; }
    int GetFixedColumnCount() const { return m_nFixedCols; }
    bool IsValid(int row, int col) const { return row >= 0 && row < rowCount() && col >= 0 && col < columnCount(); }

    // A new row before `before` (-1: at the end) whose first cell is `heading`; its index.
    int InsertRow(const std::string& heading, int before = -1);
    bool DeleteRow(int row);

    virtual bool SetItemText(int row, int col, const std::string& text);
    std::string GetItemText(int row, int col) const;
    // Sets the parts of a cell named by the mask. An item outside the grid throws kInvalidCell.
    virtual bool SetItem(const GV_ITEM* item);
    // Reads the parts named by item->mask.
    bool GetItem(GV_ITEM* item) const;

    CCellID GetFocusCell() const;
    void SetFocusCell(int row, int col);
    void Redraw() { viewport()->update(); }

    // The in-place editor of a cell: the edit box of the grid; `first_char` is the key that
    // started the editing (0 for a mouse start).
    virtual QWidget* CreateInPlaceEditControl(QWidget* parent, const QRect& rect, unsigned style, int id, int row,
                                              int col, const std::string& text, int first_char);

protected:
    // Applies the fixed rows' and columns' look and flags to every cell.
    void refresh_fixed();
    QTableWidgetItem* cell(int row, int col);

private:
    int m_nFixedRows = 0;
    int m_nFixedCols = 0;
};

} // namespace zelmark
