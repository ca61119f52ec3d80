/*
 * Draws a CGridModel in a scrolling viewport and turns mouse and tooltip events into model calls
 * and signals. Most setters pass straight to the model and then recompute the scroll ranges or
 * queue a repaint. The scroll bar values are the scroll offset that every geometry query
 * (CellFromPoint, CellRect) and the paint context pass to the model. Hover, selection and
 * sort-mark changes repaint only the affected row or title cell. Tooltips first ask the optional
 * tip source, then fall back to the full text of a clipped cell.
 */
#include "ui/grid/CGridCtrl.h"

#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QToolTip>
#include <algorithm>

#include "ui/grid/GridPainter.h"

namespace lumicord {

CGridCtrl::CGridCtrl(QWidget* parent) : QAbstractScrollArea(parent) {
    setFrameShape(QFrame::NoFrame);
    viewport()->setMouseTracking(true);
    // Every paint fills the whole area it redraws, so Qt need not clear the viewport first.
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
}

bool CGridCtrl::SetItemText(int row, int column, const QString& text) {
    return m_model.SetItemText(row, column, text);
}

bool CGridCtrl::SetItemImage(int row, int column, int image) {
    // Kept so that if the model's call changes the sort column, the old sort column's title cell
    // (row 0) is redrawn without its mark.
    const int oldSort = m_model.GetSortColumn();
    if (!m_model.SetItemImage(row, column, image))
        return false;
    if (m_model.GetSortColumn() != oldSort)
        UpdateCell(0, oldSort);
    return true;
}

bool CGridCtrl::SetRowCount(int count) {
    const bool done = m_model.SetRowCount(count);
    ResetScrollBars();
    viewport()->update();
    return done;
}

bool CGridCtrl::SetColumnCount(int count) {
    const bool done = m_model.SetColumnCount(count);
    ResetScrollBars();
    viewport()->update();
    return done;
}

bool CGridCtrl::SetFixedRowCount(int count) {
    const bool done = m_model.SetFixedRowCount(count);
    ResetScrollBars();
    viewport()->update();
    return done;
}

int CGridCtrl::InsertRow(const QString& heading) {
    const int row = m_model.InsertRow(heading);
    ResetScrollBars();
    viewport()->update();
    return row;
}

void CGridCtrl::DeleteNonFixedRows() {
    m_model.DeleteNonFixedRows();
    ResetScrollBars();
    viewport()->update();
}

bool CGridCtrl::SetColumnWidth(int column, int width) {
    if (!m_model.SetColumnWidth(column, width))
        return false;
    ResetScrollBars();
    return true;
}

bool CGridCtrl::SetRowHeight(int row, int height) {
    if (!m_model.SetRowHeight(row, height))
        return false;
    ResetScrollBars();
    return true;
}

// Example: viewport 300 high, fixed rows 25, total height 525. The visible body is 275, the body
// is 500, the range is 0..225 and the page step is 275. Horizontally, a total width of 400 in a
// 300-wide viewport gives 0..100.
void CGridCtrl::ResetScrollBars() {
    const QSize view = viewport()->size();
    // Only the body scrolls vertically, so the fixed rows' height is taken out of both the view
    // and the content.
    const int bodyView = std::max(0, view.height() - m_model.FixedRowsHeight());
    const int bodyHeight = m_model.TotalHeight() - m_model.FixedRowsHeight();
    verticalScrollBar()->setRange(0, std::max(0, bodyHeight - bodyView));
    verticalScrollBar()->setPageStep(std::max(1, bodyView));
    const int firstBody = m_model.GetFixedRowCount();
    verticalScrollBar()->setSingleStep(
        std::max(1, firstBody < m_model.GetRowCount() ? m_model.GetRowHeight(firstBody) : 20));
    horizontalScrollBar()->setRange(0, std::max(0, m_model.TotalWidth() - view.width()));
    horizontalScrollBar()->setPageStep(std::max(1, view.width()));
    horizontalScrollBar()->setSingleStep(20);
}

void CGridCtrl::SetImageList(const CGridImageList* images) {
    m_images = images;
    viewport()->update();
}

void CGridCtrl::EnableSelection(bool enable) {
    m_model.EnableSelection(enable);
    viewport()->update();
}

void CGridCtrl::SetGridLines(GridLines lines) {
    m_model.m_gridLines = lines;
    // Skips the repaint while updates are disabled; the model still takes the new setting.
    if (updatesEnabled())
        viewport()->update();
}

void CGridCtrl::SetModified(int row, int column) {
    const int oldSort = m_model.GetSortColumn();
    // The model returns true only when it cleared the sort column, so the old column's title loses
    // its mark.
    if (m_model.SetModified(row, column))
        UpdateCell(0, oldSort);
}

void CGridCtrl::SetSortColumn(int column) {
    const int oldSort = m_model.GetSortColumn();
    m_model.SetSortColumn(column);
    // Both title cells are redrawn: the old one loses the mark and the new one gains it.
    UpdateCell(0, oldSort);
    UpdateCell(0, column);
}

void CGridCtrl::SetSortAscending(bool ascending) {
    m_model.SetSortAscending(ascending);
    UpdateCell(0, m_model.GetSortColumn());
}

// The scroll offset in pixels, passed to every model geometry call.
QPoint CGridCtrl::Scroll() const {
    return QPoint(horizontalScrollBar()->value(), verticalScrollBar()->value());
}

GridCellId CGridCtrl::CellFromPoint(QPoint point) const {
    return m_model.CellFromPoint(point, Scroll());
}

QRect CGridCtrl::CellRect(int row, int column) const {
    return m_model.CellRect(row, column, Scroll());
}

void CGridCtrl::UpdateRow(int row) {
    // Out-of-range rows, such as the -1 that TrackMouse reports when there was no hover row, are
    // ignored.
    if (row < 0 || row >= m_model.GetRowCount())
        return;
    const QRect first = CellRect(row, 0);
    // The whole viewport width is invalidated because the hover background changes every cell of
    // the row, not just column 0.
    viewport()->update(QRect(0, first.top(), viewport()->width(), first.height()));
}

void CGridCtrl::UpdateCell(int row, int column) {
    const QRect rect = CellRect(row, column);
    if (!rect.isEmpty())
        viewport()->update(rect);
}

GridPaintContext CGridCtrl::PaintContext() const {
    return GridPaintContext{m_model, m_images, font(), palette(), Scroll()};
}

void CGridCtrl::paintEvent(QPaintEvent* event) {
    QPainter painter(viewport());
    PaintGrid(painter, PaintContext(), event->rect());
}

QString CGridCtrl::CellTip(int row, int column) const {
    // The tip source is consulted only for cells that exist, so it never sees out-of-range
    // coordinates.
    return m_tipSource && m_model.GetCell(row, column) != nullptr ? m_tipSource(row, column)
                                                                  : QString();
}

bool CGridCtrl::ShowCellTip(const QHelpEvent& event) {
    const GridCellId id = CellFromPoint(event.pos());
    const QString tip = CellTip(id.row, id.column);
    if (tip.isEmpty())
        return ShowTitleTip(event);
    QToolTip::showText(event.globalPos(), tip, viewport(), CellRect(id.row, id.column));
    return true;
}

bool CGridCtrl::ShowTitleTip(const QHelpEvent& event) {
    const GridCellId id = CellFromPoint(event.pos());
    const CGridCell* cell = m_model.GetCell(id.row, id.column);
    if (cell == nullptr || cell->GetText().isEmpty())
        return false;
    const QRect rect = CellRect(id.row, id.column);
    const QRect textRect = CellTextRect(PaintContext(), id.row, id.column, rect);
    const QFontMetrics metrics(cell->GetFont().value_or(font()));
    // The zero height lets boundingRect grow downward to the height the wrapped or single-line
    // text needs at the text rectangle's width. The font matches the one DrawCell uses: the cell's
    // own, else the widget's.
    const QRect needed = metrics.boundingRect(QRect(textRect.topLeft(), QSize(textRect.width(), 0)),
                                              GridTextFlags(cell->GetFormat()), cell->GetText());
    // Text that fits in both directions is not clipped, so no tip is shown.
    if (needed.width() <= textRect.width() && needed.height() <= textRect.height())
        return false;
    QToolTip::showText(event.globalPos(), cell->GetText(), viewport(), rect);
    return true;
}

bool CGridCtrl::viewportEvent(QEvent* event) {
    if (event->type() == QEvent::ToolTip) {
        // The tooltip event is always consumed here. When there is nothing to show, any visible
        // tip is hidden and the event is marked ignored.
        if (!ShowCellTip(static_cast<const QHelpEvent&>(*event))) {
            QToolTip::hideText();
            event->ignore();
        }
        return true;
    }
    return QAbstractScrollArea::viewportEvent(event);
}

void CGridCtrl::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    // The scroll ranges depend on the viewport size, so they are recomputed after the base class
    // resizes it.
    ResetScrollBars();
}

void CGridCtrl::scrollContentsBy(int, int) {
    // The whole viewport is repainted rather than shifting pixels, because the fixed rows stay in
    // place while the body scrolls.
    viewport()->update();
}

void CGridCtrl::mouseMoveEvent(QMouseEvent* event) {
    int oldHover = -1;
    const int before = m_model.GetHoverRow();
    const bool hand = m_model.TrackMouse(CellFromPoint(event->position().toPoint()), &oldHover);
    // TrackMouse writes the previous hover row into oldHover. Both the old and new rows are
    // redrawn only when the hover row actually moved.
    if (m_model.GetHoverRow() != before) {
        UpdateRow(oldHover);
        UpdateRow(m_model.GetHoverRow());
    }
    viewport()->setCursor(hand ? Qt::PointingHandCursor : Qt::ArrowCursor);
    QAbstractScrollArea::mouseMoveEvent(event);
}

void CGridCtrl::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        const GridCellId cell = CellFromPoint(event->position().toPoint());
        // Selection reacts to the left button only; the signal fires only when the model reports a
        // change.
        if (m_model.SelectCell(cell)) {
            viewport()->update();
            emit selectionChanged();
        }
    }
    // Accepted in every case, so presses never propagate to the parent.
    event->accept();
}

void CGridCtrl::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        // The cell is taken at the release point, which may differ from the cell that was pressed.
        // A release outside any cell emits nothing.
        const GridCellId cell = CellFromPoint(event->position().toPoint());
        if (m_model.IsValid(cell.row, cell.column))
            emit clicked(cell.row, cell.column);
    }
    event->accept();
}

void CGridCtrl::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        const GridCellId cell = CellFromPoint(event->position().toPoint());
        if (m_model.IsValid(cell.row, cell.column))
            emit doubleClicked(cell.row, cell.column);
    }
    event->accept();
}

} // namespace lumicord
