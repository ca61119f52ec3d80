// The grid control: where images, texts, lines and the hover background land on screen, the
// click notification's cell, and the cell model's bookkeeping.
#include <QScrollBar>
#include <QSignalSpy>
#include <QToolTip>
#include <QtTest>

#include "ui/grid/CGridCtrl.h"
#include "ui/grid/CGridImageList.h"
#include "ui/grid/GridCellStyle.h"

using namespace lumicord;

namespace {

// Grid background set by the fixture; the tests expect it wherever a body cell is neither hovered
// nor covered, including under the image's white pixels.
const QColor kGridBk(250, 250, 210);
// Grid line colour; the line test matches this exact colour, so anti-aliased or background pixels
// never count as a line.
const QColor kLine(0, 0, 255);
// Same values as gridTitleBkColor in TestSettings, so an uncovered title pixel must equal it
// exactly.
const QColor kTitleBk(186, 199, 231);
const QColor kImageRed(255, 0, 0);

// Black text in both fonts lets InkBox, which counts pixels below 100 in every channel, find the
// text; the title background matches kTitleBk.
CSettings TestSettings() {
    CSettings settings;
    settings.gridTitleLogFont = {15, 700, u"Microsoft YaHei"};
    settings.gridBodyLogFont = {15, 0, u"Microsoft YaHei"};
    settings.gridTextColor = MakeColorRef(0, 0, 0);
    settings.gridTitleTextColor = MakeColorRef(0, 0, 0);
    settings.gridTitleBkColor = MakeColorRef(186, 199, 231);
    return settings;
}

// A red 24 x 24 image whose bottom-right quarter is white (transparent in the list).
QImage RedImage() {
    // The red stays in the top 12 rows and left 12 columns, so the probes at (11, 23) and (23, 11)
    // are red while (20, 20) falls in the white quarter.
    QImage image(24, 24, QImage::Format_RGB32);
    image.fill(kImageRed);
    for (int y = 12; y < 24; ++y)
        for (int x = 12; x < 24; ++x)
            image.setPixelColor(x, y, Qt::white);
    return image;
}

// The devices grid as the page sets it up: title row 38, body rows 48, four columns with
// images in columns 0 and 3.
struct DevicesGrid {
    // Members are built in declaration order and destroyed in reverse, so the image list outlives
    // the grid that holds a pointer to it through SetImageList.
    CSettings settings = TestSettings();
    CGridImageList images;
    CGridCtrl grid;

    explicit DevicesGrid(int rows, GridLines lines = GridLines::Horizontal) {
        // The red image becomes index 0, the index that SetItemImage uses below for every body
        // row.
        images.Add(RedImage());
        grid.SetImageList(&images);
        grid.SetGridBkColor(kGridBk);
        grid.SetGridLineColor(kLine);
        grid.SetEditable(false);
        grid.SetGridLines(lines);
        // Row 0 is the only fixed row, so InsertRow numbers body rows from 1; two body rows give a
        // row count of 3.
        grid.SetFixedRowCount(1);
        grid.SetColumnCount(4);
        // The title row is 38 pixels; body rows keep their default height, which the range test
        // expects to be 48.
        grid.SetRowHeight(0, 38);
        // The widths add up to 763, narrower than the 800-pixel widget, so a click at x = 790
        // lands past the last column.
        const int widths[] = {63, 232, 341, 127};
        const char* titles[] = {"", "No.", "MAC Address", "Status"};
        for (int c = 0; c < 4; ++c)
            SetGridTitleCell(grid, c, widths[c], QString::fromLatin1(titles[c]), settings);
        // The hand cursor test expects a hand over both of these columns and over the title row.
        grid.AddImageColumn(0);
        grid.AddImageColumn(3);
        for (int i = 0; i < rows; ++i) {
            // InsertRow returns the new row's index, which feeds the number column and the MAC
            // suffix.
            const int row = grid.InsertRow(QString());
            SetGridBodyCell(grid, row, 1, QString::number(row), settings);
            // Two digits with zero padding: row 4 gives "02:00:00:00:00:04".
            SetGridBodyCell(grid, row, 2,
                            QStringLiteral("02:00:00:00:00:%1").arg(row, 2, 10, QLatin1Char('0')),
                            settings);
            grid.SetItemImage(row, 0, 0);
        }
        // 300 pixels tall, while 30 body rows of 48 need 1440, so the click test's scroll bar has
        // room to move.
        grid.resize(800, 300);
        grid.show();
    }

    // Converting to RGB32 gives opaque colours, so pixelColor compares directly with the QColor
    // constants.
    QImage Render() {
        return grid.viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    }
    // CellRect is in viewport coordinates, the same ones MoveMouse and QTest::mouseClick take, so
    // it already allows for any scrolling.
    QPoint Centre(int row, int column) { return grid.CellRect(row, column).center(); }
    // sendEvent delivers the buttonless move at once, so the hover row and cursor can be checked
    // on the next line.
    void MoveMouse(QPoint pos) {
        QMouseEvent move(QEvent::MouseMove, QPointF(pos),
                         grid.viewport()->mapToGlobal(QPointF(pos)), Qt::NoButton, Qt::NoButton,
                         Qt::NoModifier);
        QApplication::sendEvent(grid.viewport(), &move);
    }
};

// Per-channel tolerance: kGridBk (250, 250, 210) against (242, 242, 242) fails on blue, which
// differs by 32.
bool Near(QColor a, QColor b, int tolerance = 8) {
    return std::abs(a.red() - b.red()) <= tolerance &&
           std::abs(a.green() - b.green()) <= tolerance &&
           std::abs(a.blue() - b.blue()) <= tolerance;
}

// The bounding box of the dark (text) pixels inside rect.
QRect InkBox(const QImage& image, const QRect& rect) {
    // Starts null; OR-ing a null QRect with a pixel gives that pixel, so the result stays empty
    // when there is no dark pixel.
    QRect box;
    for (int y = rect.top(); y <= rect.bottom(); ++y)
        for (int x = rect.left(); x <= rect.right(); ++x)
            if (QColor c = image.pixelColor(x, y);
                c.red() < 100 && c.green() < 100 && c.blue() < 100)
                box |= QRect(x, y, 1, 1);
    return box;
}

} // namespace

class GridCtrlTest : public QObject {
    Q_OBJECT

private slots:
    // Checks the image's exact pixel rows and columns, the transparency of white, and that text in
    // both an image cell and a text cell is centred on the same line.
    void imageAndTextAreCentredVertically() {
        DevicesGrid fixture(3);
        CGridCtrl& grid = fixture.grid;
        // Text beside the image, in the image's cell.
        grid.SetItemText(2, 0, QStringLiteral("H"));
        grid.GetCell(2, 0)->SetFormat(GridFormat::kSingleLine | GridFormat::kVCenter);
        const QImage image = fixture.Render();
        const QRect cell = grid.CellRect(2, 0);
        const int margin = grid.GetCell(2, 0)->GetMargin();
        // The image is centred in the row above its grid line, on the line of the text.
        const int top = cell.top() + (cell.height() - 1 - 24) / 2;

        // Image edges: red at the top-left pixel but not above or left of it, red at the far ends
        // of the two red quarters, and not red one row below the image.
        QCOMPARE(image.pixelColor(cell.left() + margin, top), kImageRed);
        QVERIFY(!Near(image.pixelColor(cell.left() + margin, top - 1), kImageRed));
        QCOMPARE(image.pixelColor(cell.left() + margin + 11, top + 23), kImageRed);
        QCOMPARE(image.pixelColor(cell.left() + margin + 23, top + 11), kImageRed);
        QVERIFY(!Near(image.pixelColor(cell.left() + margin + 11, top + 24), kImageRed));
        QVERIFY(!Near(image.pixelColor(cell.left() + margin - 1, top), kImageRed));
        // White in the image is transparent: the cell background shows through.
        QCOMPARE(image.pixelColor(cell.left() + margin + 20, top + 20), kGridBk);

        // Text: its ink is centred on the cell's middle and starts right of the image.
        for (const QRect& textCell : {grid.CellRect(2, 1), cell}) {
            // Leaves out the cell's bottom pixel row, where the horizontal line is drawn.
            const QRect ink = InkBox(image, textCell.adjusted(0, 0, 0, -1));
            QVERIFY2(!ink.isEmpty(), "no text drawn");
            // Uses the image cell's row for both cells; for a 48-pixel row starting at T this is
            // (2T + 46) / 2 = T + 23, with 3 pixels of tolerance.
            const int lineCentre = (cell.top() + cell.bottom() - 1) / 2;
            QVERIFY2(std::abs(ink.center().y() - lineCentre) <= 3,
                     qPrintable(QStringLiteral("ink %1..%2 in row %3..%4")
                                    .arg(ink.top())
                                    .arg(ink.bottom())
                                    .arg(cell.top())
                                    .arg(cell.bottom())));
        }
        const QRect besideImage = InkBox(image, cell.adjusted(0, 0, 0, -1));
        // The text must clear the 24-pixel image plus a margin on each side of it.
        QVERIFY(besideImage.left() >= cell.left() + margin + 24 + margin);
    }

    // Checks the title text's vertical centring, its left offset of margin plus at most 3 pixels,
    // and the title background at the cell's far corner.
    void titleTextSitsOnTheRowLineAtTheLeft() {
        DevicesGrid fixture(1);
        const QImage image = fixture.Render();
        const QRect cell = fixture.grid.CellRect(0, 2);
        const QRect ink = InkBox(image, cell);
        QVERIFY(!ink.isEmpty());
        const int margin = fixture.grid.GetCell(0, 2)->GetMargin();
        // Centred in the title row, on one line with the header's tick box.
        const int lineCentre = (cell.top() + cell.bottom() - 1) / 2;
        QVERIFY2(std::abs(ink.center().y() - lineCentre) <= 3,
                 qPrintable(QStringLiteral("ink %1..%2").arg(ink.top()).arg(ink.bottom())));
        // The few extra pixels allow for the first glyph's side bearing.
        QVERIFY2(ink.left() - cell.left() >= margin && ink.left() - cell.left() <= margin + 3,
                 qPrintable(QStringLiteral("ink %1,%2 in cell %3,%4")
                                .arg(ink.left())
                                .arg(ink.top())
                                .arg(cell.left())
                                .arg(cell.top())));
        // A pixel near the bottom-right, clear of the text and one row above the line row, must
        // show the title background.
        QCOMPARE(image.pixelColor(cell.right() - 1, cell.bottom() - 2), kTitleBk);
    }

    void gridLinesFollowTheChosenDirections_data() {
        QTest::addColumn<GridLines>("lines");
        QTest::addColumn<bool>("horizontal");
        QTest::addColumn<bool>("vertical");
        QTest::newRow("horizontal only") << GridLines::Horizontal << true << false;
        QTest::newRow("both") << GridLines::Both << true << true;
        QTest::newRow("none") << GridLines::None << false << false;
    }
    // Probes every cell's last pixel row and last pixel column; one match anywhere counts, and the
    // comparison runs both ways so lines must also be absent when not chosen.
    void gridLinesFollowTheChosenDirections() {
        QFETCH(GridLines, lines);
        QFETCH(bool, horizontal);
        QFETCH(bool, vertical);
        DevicesGrid fixture(3, lines);
        const QImage image = fixture.Render();
        CGridCtrl& grid = fixture.grid;
        bool sawHorizontal = false;
        bool sawVertical = false;
        for (int row = 0; row < grid.GetRowCount(); ++row) {
            for (int column = 0; column < grid.GetColumnCount(); ++column) {
                const QRect cell = grid.CellRect(row, column);
                // The last pixel row and column of the cell, away from the corners.
                sawHorizontal |= image.pixelColor(cell.center().x(), cell.bottom()) == kLine;
                sawVertical |= image.pixelColor(cell.right(), cell.center().y() + 12) == kLine;
            }
        }
        QCOMPARE(sawHorizontal, horizontal);
        QCOMPARE(sawVertical, vertical);
    }

    void hoverRowTakesTheHoverBackground() {
        DevicesGrid fixture(4);
        CGridCtrl& grid = fixture.grid;
        // Renders again on each call so the sample reflects the current hover state; the top-right
        // corner of the MAC column stays clear of its left-aligned text and of the line row.
        const auto background = [&](int row) {
            const QRect cell = grid.CellRect(row, 2);
            return fixture.Render().pixelColor(cell.right() - 2, cell.top() + 2);
        };
        // No row is hovered until the mouse has moved.
        QCOMPARE(grid.GetHoverRow(), -1);
        fixture.MoveMouse(fixture.Centre(2, 2));
        QCOMPARE(grid.GetHoverRow(), 2);
        QCOMPARE(background(2), QColor(242, 242, 242));
        QCOMPARE(background(1), kGridBk);

        fixture.MoveMouse(fixture.Centre(3, 1));
        QCOMPARE(background(3), QColor(242, 242, 242));
        // The row the mouse left turns white rather than back to kGridBk, while row 1, never
        // hovered, still shows kGridBk.
        QCOMPARE(background(2), QColor(255, 255, 255)); // the rest background

        // The title row shows the hand and keeps the hover row.
        fixture.MoveMouse(fixture.Centre(0, 2));
        // Moving onto the title row leaves the hover row where it was.
        QCOMPARE(grid.GetHoverRow(), 3);
        QCOMPARE(grid.viewport()->cursor().shape(), Qt::PointingHandCursor);
    }

    void handCursorOverImageColumns_data() {
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("column");
        QTest::addColumn<bool>("hand");
        QTest::newRow("title, text column") << 0 << 2 << true;
        QTest::newRow("check box column") << 1 << 0 << true;
        QTest::newRow("status column") << 2 << 3 << true;
        QTest::newRow("number column") << 1 << 1 << false;
        QTest::newRow("MAC column") << 2 << 2 << false;
    }
    // Each data row makes a fresh two-row grid and sends a single move to the cell's centre.
    void handCursorOverImageColumns() {
        QFETCH(int, row);
        QFETCH(int, column);
        QFETCH(bool, hand);
        DevicesGrid fixture(2);
        fixture.MoveMouse(fixture.Centre(row, column));
        QCOMPARE(fixture.grid.viewport()->cursor().shape() == Qt::PointingHandCursor, hand);
    }

    void clickNotifiesTheCellUnderTheMouse_data() {
        QTest::addColumn<int>("scrollRows"); // body rows scrolled out of view first
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("column");
        QTest::newRow("header status") << 0 << 0 << 3;
        QTest::newRow("header box") << 0 << 0 << 0;
        QTest::newRow("device box") << 0 << 2 << 0;
        QTest::newRow("MAC") << 0 << 4 << 2;
        // Scrolling 10 rows (480 pixels) brings body row 13 into view; the title row must still be
        // hit at the top.
        QTest::newRow("scrolled device") << 10 << 13 << 0;
        QTest::newRow("scrolled header") << 10 << 0 << 2;
    }
    void clickNotifiesTheCellUnderTheMouse() {
        QFETCH(int, scrollRows);
        QFETCH(int, row);
        QFETCH(int, column);
        DevicesGrid fixture(30);
        CGridCtrl& grid = fixture.grid;
        // The scroll bar counts pixels, one 48-pixel row per step here; the check below confirms
        // the value was not clamped.
        grid.verticalScrollBar()->setValue(scrollRows * 48);
        QCOMPARE(grid.verticalScrollBar()->value(), scrollRows * 48);
        QSignalSpy clicks(&grid, &CGridCtrl::clicked);
        QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, fixture.Centre(row, column));
        QCOMPARE(clicks.size(), 1);
        // The signal's first argument is the row and its second the column.
        QCOMPARE(clicks.at(0).at(0).toInt(), row);
        QCOMPARE(clicks.at(0).at(1).toInt(), column);
    }

    void clickOutsideTheCellsNotifiesNothing() {
        DevicesGrid fixture(2);
        QSignalSpy clicks(&fixture.grid, &CGridCtrl::clicked);
        // With two body rows the cells end at y = 38 + 2 * 48 = 134, so y = 290 is below them; x =
        // 790 is past the 763 pixels of columns.
        QTest::mouseClick(fixture.grid.viewport(), Qt::LeftButton, {}, QPoint(100, 290));
        QTest::mouseClick(fixture.grid.viewport(), Qt::LeftButton, {}, QPoint(790, 10));
        QCOMPARE(clicks.size(), 0);
    }

    void sortMarkShowsInTheSortColumnTitleUntilItsCellsChange() {
        DevicesGrid fixture(2);
        CGridCtrl& grid = fixture.grid;
        // The ink right of the column's title: the mark follows the title, in its colour.
        const auto markPixels = [&](int column) {
            const QImage image = fixture.Render();
            const QRect cell = grid.CellRect(0, column);
            const QFontMetrics metrics(*grid.GetCell(0, column)->GetFont());
            const int textEnd = cell.left() + grid.GetCell(0, column)->GetMargin() +
                                metrics.horizontalAdvance(grid.GetItemText(0, column)) + 1;
            int count = 0;
            for (int y = cell.top(); y < cell.bottom(); ++y)
                for (int x = textEnd; x <= cell.right(); ++x)
                    count += Near(image.pixelColor(x, y), Qt::black, 60);
            return count;
        };
        // No sort column is set at first, so no mark is drawn.
        QCOMPARE(markPixels(2), 0);
        grid.SetSortColumn(2);
        QVERIFY(markPixels(2) > 10);
        // Marking column 2 leaves column 3's title bare.
        QCOMPARE(markPixels(3), 0);
        grid.SetSortColumn(0); // never in the check-box column
        QCOMPARE(markPixels(0), 0);
        grid.SetSortColumn(3);
        QVERIFY(markPixels(3) > 10);
        grid.SetItemImage(1, 3, 0); // a changed cell in the sort column drops the mark
        QCOMPARE(grid.GetSortColumn(), -1);
        QCOMPARE(markPixels(3), 0);
    }

    // 341 is the MAC column's width in the fixture; 60 pixels is too narrow for its text.
    void clippedTextShowsInATip_data() {
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("tip");
        QTest::newRow("fits") << 341 << false;
        QTest::newRow("clipped") << 60 << true;
    }
    void clippedTextShowsInATip() {
        QFETCH(int, width);
        QFETCH(bool, tip);
        DevicesGrid fixture(2);
        fixture.grid.SetColumnWidth(2, width);
        // Hides any tip left by an earlier data row before the check.
        QToolTip::hideText();
        const QPoint pos = fixture.grid.CellRect(2, 2).topLeft() + QPoint(10, 20);
        // The help event is sent straight to the viewport with both local and global positions, so
        // the tooltip decision happens synchronously.
        QHelpEvent help(QEvent::ToolTip, pos, fixture.grid.viewport()->mapToGlobal(pos));
        QApplication::sendEvent(fixture.grid.viewport(), &help);
        QCOMPARE(QToolTip::isVisible(), tip);
        if (tip)
            QCOMPARE(QToolTip::text(), fixture.grid.GetItemText(2, 2));
        QToolTip::hideText();
    }

    void rowsAndCellsOutOfRangeAreLeftAlone() {
        DevicesGrid fixture(2);
        CGridCtrl& grid = fixture.grid;
        // One title row plus the two body rows.
        QCOMPARE(grid.GetRowCount(), 3);
        QCOMPARE(grid.GetRowHeight(1), 48);
        // Row 3 equals the row count, column 4 equals the column count, and a negative row is out
        // of range too; each gives a null cell.
        QVERIFY(grid.GetCell(3, 0) == nullptr);
        QVERIFY(grid.GetCell(1, 4) == nullptr);
        QVERIFY(grid.GetCell(-1, 0) == nullptr);
        QCOMPARE(grid.GetItemText(9, 9), QString());
        // Writes to a missing row or title column are dropped: neither count grows.
        SetGridBodyCell(grid, 7, 1, QStringLiteral("x"), fixture.settings);
        SetGridTitleCell(grid, 6, 50, QStringLiteral("x"), fixture.settings);
        QCOMPARE(grid.GetRowCount(), 3);
        QCOMPARE(grid.GetColumnCount(), 4);

        // Sets a hover row first, so the delete below must also clear it.
        fixture.MoveMouse(fixture.Centre(2, 1));
        // Only the fixed title row survives, with its texts intact.
        grid.DeleteNonFixedRows();
        QCOMPARE(grid.GetRowCount(), 1);
        QCOMPARE(grid.GetHoverRow(), -1);
        QCOMPARE(grid.GetItemText(0, 2), QStringLiteral("MAC Address"));
        // The new row is index 1 again, and the text passed to InsertRow lands in column 0.
        QCOMPARE(grid.InsertRow(QStringLiteral("h")), 1);
        QCOMPARE(grid.GetItemText(1, 0), QStringLiteral("h"));
        QCOMPARE(grid.GetCell(1, 2)->GetBackClr(), QColor()); // a fresh row has no hover colour
    }

    // Works on the model alone, with no widget, comparing CellRect against CellFromPoint at
    // several scroll offsets.
    void hitTestingAgreesWithCellRectanglesWhenScrolled() {
        CGridModel model;
        model.SetFixedRowCount(1);
        model.SetColumnCount(4);
        model.SetRowHeight(0, 38);
        const int widths[] = {63, 232, 341, 127};
        for (int c = 0; c < 4; ++c)
            model.SetColumnWidth(c, widths[c]);
        // Rows of uneven height: body rows 1, 4, 7 and so on are 48 pixels, the others 30.
        for (int i = 0; i < 50; ++i)
            model.SetRowHeight(model.InsertRow(QString()), i % 3 == 0 ? 48 : 30);
        // Narrower than the 763 pixels of columns, so horizontal scrolling changes which columns
        // are visible.
        const QRect view(0, 0, 400, 300);
        for (const QPoint scroll :
             {QPoint(0, 0), QPoint(0, 47), QPoint(150, 500), QPoint(363, 1340)}) {
            int bodyCellsSeen = 0;
            for (int row = 0; row < model.GetRowCount(); ++row) {
                for (int column = 0; column < 4; ++column) {
                    const QRect rect = model.CellRect(row, column, scroll);
                    const QPoint centre = rect.center();
                    // Body cells scrolled under the 38-pixel title band are hidden, so points
                    // there belong to the title row and are skipped.
                    if (!view.contains(centre) || (row > 0 && centre.y() < 38))
                        continue;
                    // More than 4 body cells must be checked at every offset, or the loop would
                    // prove nothing.
                    bodyCellsSeen += row > 0;
                    QCOMPARE(model.CellFromPoint(centre, scroll), (GridCellId{row, column}));
                    const QPoint corner = rect.topLeft();
                    // A cell's top-left pixel must map to that cell and not to its neighbour above
                    // or to the left.
                    if (view.contains(corner) && (row == 0 || corner.y() >= 38))
                        QCOMPARE(model.CellFromPoint(corner, scroll), (GridCellId{row, column}));
                }
            }
            QVERIFY(bodyCellsSeen > 4);
            // The title row stays at the top whatever the vertical scroll.
            QCOMPARE(model.CellRect(0, 0, scroll).top(), 0); // the title row does not scroll
        }
        // Points past the last row or the last column, with no scroll, report -1 for that
        // coordinate.
        QCOMPARE(model.CellFromPoint(QPoint(10, 38 + model.TotalHeight()), {}).row, -1);
        QCOMPARE(model.CellFromPoint(QPoint(model.TotalWidth(), 10), {}).column, -1);
    }

    void aMissingImageKeepsItsIndex() {
        // The page addresses its images by load order: a missing file must not shift the rest.
        CGridImageList images;
        // A file that fails to load still takes index 0, so the image added next gets index 1;
        // Image returns null for that slot and for indices out of range.
        QCOMPARE(images.AddFile(QStringLiteral("/nonexistent/unselect.bmp")), 0);
        QCOMPARE(images.Add(RedImage()), 1);
        QCOMPARE(images.Count(), 2);
        QVERIFY(images.Image(0) == nullptr);
        QVERIFY(images.Image(1) != nullptr);
        QCOMPARE(images.Image(1)->pixelColor(0, 0), kImageRed);
        QVERIFY(images.Image(2) == nullptr);
        QVERIFY(images.Image(-1) == nullptr);
    }

    void imageColumnsAreKeptOnce() {
        CGridModel model;
        // Adding the same column twice is accepted; only membership is checked, and -1 is never a
        // member.
        model.AddImageColumn(3);
        model.AddImageColumn(3);
        model.AddImageColumn(0);
        QVERIFY(model.IsImageColumn(3));
        QVERIFY(model.IsImageColumn(0));
        QVERIFY(!model.IsImageColumn(1));
        QVERIFY(!model.IsImageColumn(-1));
    }
};

// QTEST_MAIN supplies main; the moc include is needed because the Q_OBJECT class is declared in
// this .cpp file.
QTEST_MAIN(GridCtrlTest)
#include "GridCtrlTest.moc"
