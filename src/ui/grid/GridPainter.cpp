/*
 * Paints a CGridModel into a viewport area: PaintGrid paints the scrolled body rows first, clipped
 * below the fixed rows, then the fixed rows clipped to their own band. PaintRows walks rows and
 * columns, shrinks each cell by the grid line's pixel and draws the lines. DrawCell draws a cell's
 * background, image, text and sort mark. CellTextRect and GridTextFlags are shared with the
 * control's tooltip measurement, so tips and drawing agree on layout.
 */
#include "ui/grid/GridPainter.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPolygon>
#include <algorithm>

#include "ui/grid/CGridImageList.h"
#include "ui/grid/CGridModel.h"

namespace lumicord {
namespace {

bool DrawsHorizontal(GridLines lines) {
    return lines == GridLines::Horizontal || lines == GridLines::Both;
}
bool DrawsVertical(GridLines lines) {
    return lines == GridLines::Vertical || lines == GridLines::Both;
}

// The filled triangle of the sort column's title cell, just after its title (within the cell),
// in the title's colour so that it shows on the title background.
void DrawSortMark(QPainter& painter, const QRect& textRect, const QString& title, int flags,
                  const QColor& color, bool ascending) {
    const QFontMetrics metrics = painter.fontMetrics();
    // Example: an 'M' 12 wide, a font 16 high and a text rectangle 20 high give min(8, 12) = 8.
    const int size = std::min(metrics.horizontalAdvance(QLatin1Char('M')) - 4,
                              std::min(metrics.height(), textRect.height()) - 4);
    if (size <= 0)
        return;
    const QRect titleRect = metrics.boundingRect(textRect, flags, title);
    const int gap = metrics.horizontalAdvance(QLatin1Char(' '));
    // One space after the title, but never past the text rectangle's right edge. An empty title
    // puts the mark at the left.
    const int left = title.isEmpty() ? textRect.left()
                                     : std::min(titleRect.right() + gap, textRect.right() - size);
    // Vertically centred on the title's bounding box, so it follows the cell's vertical alignment.
    const int top = titleRect.top() + (titleRect.height() - size) / 2;
    QPolygon triangle;
    // Ascending points up (apex on top); descending points down.
    if (ascending)
        triangle << QPoint(left + size / 2, top) << QPoint(left + size, top + size)
                 << QPoint(left, top + size);
    else
        triangle << QPoint(left, top) << QPoint(left + size, top)
                 << QPoint(left + size / 2, top + size);
    painter.setPen(Qt::NoPen);
    painter.setBrush(color);
    painter.drawPolygon(triangle);
}

void DrawCell(QPainter& painter, const GridPaintContext& context, int row, int column,
              const QRect& rect) {
    const CGridModel& model = context.model;
    // The cell must exist: PaintRows only passes in-range rows and columns.
    const CGridCell& cell = *model.GetCell(row, column);
    const bool fixed = row < model.GetFixedRowCount() || column < model.GetFixedColumnCount();
    // The highlight applies only while selection is enabled, even if the cell still carries a
    // selected or focused state.
    const bool selected = model.IsSelectable() &&
                          (cell.GetState() & (GridCellState::kSelected | GridCellState::kFocused));

    QColor back = cell.GetBackClr();
    // A cell without its own background takes the fixed colour in fixed rows or columns, otherwise
    // the grid colour.
    if (!back.isValid())
        back = fixed ? model.m_fixedBkColor : model.m_gridBkColor;
    QColor text = cell.GetTextClr().isValid() ? cell.GetTextClr() : model.m_textColor;
    if (selected) {
        back = context.palette.color(QPalette::Highlight);
        text = context.palette.color(QPalette::HighlightedText);
    }
    painter.fillRect(rect, back);
    painter.setFont(cell.GetFont().value_or(context.defaultFont));

    const int margin = cell.GetMargin();
    if (context.images != nullptr && cell.GetImage() >= 0) {
        // Centred in the row's height, on the line of the row's vertically centred text.
        if (const QImage* image = context.images->Image(cell.GetImage()))
            painter.drawImage(
                QPoint(rect.left() + margin, rect.top() + (rect.height() - image->height()) / 2),
                *image);
    }
    const QRect inner = CellTextRect(context, row, column, rect);
    if (!cell.GetText().isEmpty() && inner.width() > 0) {
        painter.setPen(text);
        QString shown = cell.GetText();
        if (cell.GetFormat() & GridFormat::kEndEllipsis)
            shown = painter.fontMetrics().elidedText(shown, Qt::ElideRight, inner.width());
        painter.drawText(inner, GridTextFlags(cell.GetFormat()), shown);
    }
    // The mark goes only on fixed (title) rows and never in column 0.
    if (row < model.GetFixedRowCount() && column > 0 && column == model.GetSortColumn())
        DrawSortMark(painter, inner, cell.GetText(), GridTextFlags(cell.GetFormat()), text,
                     model.GetSortAscending());
}

// Rows first to last within [top, bottom) of the window, from the given first row.
void PaintRows(QPainter& painter, const GridPaintContext& context, int firstRow, int endRow,
               const QRect& area) {
    // QRect's bottom is inclusive, so one is added to get the exclusive edge.
    const int bottom = area.bottom() + 1;
    const CGridModel& model = context.model;
    const GridLines lines = model.m_gridLines;
    // The right end of the horizontal lines, in window coordinates.
    const int right = model.TotalWidth() - context.scroll.x();
    for (int row = firstRow; row < endRow; ++row) {
        const QRect rowRect = model.CellRect(row, 0, context.scroll);
        // Rows run top to bottom, so the first row starting at or below the area ends the loop.
        if (rowRect.top() >= bottom)
            break;
        for (int column = 0; column < model.GetColumnCount(); ++column) {
            QRect rect = model.CellRect(row, column, context.scroll);
            if (rect.left() > area.right())
                break;
            if (DrawsHorizontal(lines))
                rect.setBottom(rect.bottom() - 1);
            if (DrawsVertical(lines))
                rect.setRight(rect.right() - 1);
            DrawCell(painter, context, row, column, rect);
        }
        painter.setPen(model.m_gridLineColor);
        if (DrawsHorizontal(lines))
            painter.drawLine(rowRect.left(), rowRect.bottom(), right - 1, rowRect.bottom());
        if (DrawsVertical(lines)) {
            for (int column = 0; column < model.GetColumnCount(); ++column) {
                const int x = model.CellRect(row, column, context.scroll).right();
                painter.drawLine(x, rowRect.top(), x, rowRect.bottom());
            }
        }
    }
}

} // namespace

// Example: margin 4, image width 16, cell spanning x 0..99: the text runs from x 4 (24 with an
// image) to 95.
QRect CellTextRect(const GridPaintContext& context, int row, int column, const QRect& cellRect) {
    const CGridCell* cell = context.model.GetCell(row, column);
    // An empty rectangle, so callers treat a missing cell as having no text room.
    if (cell == nullptr)
        return {};
    const int margin = cell->GetMargin();
    QRect inner = cellRect.adjusted(margin, 0, -margin, 0);
    if (context.images != nullptr && cell->GetImage() >= 0)
        inner.setLeft(inner.left() + context.images->Size().width() + margin);
    return inner;
}

int GridTextFlags(unsigned format) {
    int flags = Qt::AlignLeft;
    // Centre wins over right; with neither flag, text is left-aligned.
    if (format & GridFormat::kCenter)
        flags = Qt::AlignHCenter;
    else if (format & GridFormat::kRight)
        flags = Qt::AlignRight;
    if (format & GridFormat::kSingleLine) {
        flags |= Qt::TextSingleLine;
        if (format & GridFormat::kVCenter)
            flags |= Qt::AlignVCenter;
        else if (format & GridFormat::kBottom)
            flags |= Qt::AlignBottom;
        else
            flags |= Qt::AlignTop;
    } else {
        flags |= Qt::AlignTop;
        if (format & GridFormat::kWordBreak)
            flags |= Qt::TextWordWrap;
    }
    return flags; // ampersands are drawn as they are: no mnemonic flag
}

void PaintGrid(QPainter& painter, const GridPaintContext& context, const QRect& area) {
    const CGridModel& model = context.model;
    painter.fillRect(area, model.m_gridBkColor);
    // Without columns there are no cells, so only the background is painted.
    if (model.GetColumnCount() == 0)
        return;
    const int fixedHeight = model.FixedRowsHeight();

    painter.save();
    // The body is clipped to the part of the area below the fixed rows, so scrolled body rows
    // never draw over the titles.
    painter.setClipRect(area.intersected(QRect(area.left(), fixedHeight, area.width(),
                                               std::max(0, area.bottom() + 1 - fixedHeight))));
    // Adding the vertical scroll turns the window's y into grid coordinates. Example: fixed height
    // 25, area top 0, scroll 100 gives 125.
    const int firstBody = model.BodyRowAt(std::max(area.top(), fixedHeight) + context.scroll.y());
    PaintRows(painter, context, firstBody, model.GetRowCount(), area);
    painter.restore();

    // An area wholly below the fixed band needs no fixed rows repainted.
    if (area.top() >= fixedHeight)
        return;
    const QRect fixedArea = area.intersected(QRect(area.left(), 0, area.width(), fixedHeight));
    painter.save();
    painter.setClipRect(fixedArea);
    // The fixed rows are painted last, within their own band, on top of the body.
    PaintRows(painter, context, 0, model.GetFixedRowCount(), fixedArea);
    painter.restore();
}

} // namespace lumicord
