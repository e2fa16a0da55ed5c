#pragma once
// A static splitter: a fixed grid of one row of columns or one column of
// rows, each pane holding one window (a view made as a child of the frame),
// with a bar between panes that the person can drag. Each row or column has
// an ideal size and a minimum; the layout gives every pane but the last its
// ideal size and the last the rest, and a pane whose size falls below its
// minimum is hidden (size 0), as the classic splitter does.

#include <memory>
#include <vector>

namespace ovram::ui {

class FrameWindow;
class Window;

class Splitter {
public:
    Splitter();
    ~Splitter();
    Splitter(const Splitter&) = delete;
    Splitter& operator=(const Splitter&) = delete;

    // Fills the frame's view area. Only 1 x n or n x 1 grids (n >= 1).
    [[nodiscard]] bool Create(FrameWindow& frame, int rows, int columns);
    // Fills a pane of another splitter; border draws a sunken edge round it.
    [[nodiscard]] bool CreateInPane(Splitter& parent, int row, int column, int rows, int columns,
                                    bool border);
    bool Exists() const;
    void Destroy();

    int Rows() const { return rows_; }
    int Columns() const { return columns_; }

    // Puts a window into a pane (the one there before is taken out, not
    // destroyed); null empties the pane. False outside the grid.
    bool SetPane(int row, int column, Window* window);
    Window* GetPane(int row, int column) const;

    // Ideal size and minimum of a column or row; the current size is what
    // the layout gave it. Out of range: nothing.
    void SetColumnInfo(int column, int ideal, int minimum);
    void GetColumnInfo(int column, int& current, int& minimum) const;
    void SetRowInfo(int row, int ideal, int minimum);
    void GetRowInfo(int row, int& current, int& minimum) const;
    // Applies the ideal sizes and minimums to the panes.
    void RecalcLayout();

    struct Impl;

private:
    bool Build(void* parentWidget, int rows, int columns, bool border);
    // A column of a one-row splitter or a row of a one-column one.
    bool HoldsLine(bool column, int index) const;
    void SetLine(bool column, int index, int ideal, int minimum);
    void GetLine(bool column, int index, int& current, int& minimum) const;
    std::unique_ptr<Impl> d_;
    int rows_ = 0;
    int columns_ = 0;
};

} // namespace ovram::ui
