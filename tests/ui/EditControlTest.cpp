// The skinned edit: hint and password display across focus changes, the border colour of each
// state as painted, and one change message per change of the text.
#include <QtTest>

#include "ui/toolkit/CTEditGdiplus.h"
#include "ui/toolkit/ColorRefQt.h"

using namespace lumicord;

namespace {

// Compared against the display text of an empty field whose focus has left, and against text(),
// which then returns the hint itself.
const QString kHint = QStringLiteral("e.g. 8.8.8.8");
// The rows that expect grey compare the drawn colour with this value, so it must differ from the
// edit's own text colour.
const ColorRef kHintColor = MakeColorRef(128, 128, 128);

// A page with two fields, so the focus can move from one to the other.
struct Page {
    QWidget window;
    CTEditGdiplus* other = new CTEditGdiplus(&window); // first in the tab order: starts focused
    CTEditGdiplus* edit = new CTEditGdiplus(&window);
    // The window is shown and activated here, but focus only settles later, so each test calls
    // Ready before relying on it.
    Page() {
        window.resize(300, 100);
        edit->setGeometry(10, 10, 180, 24);
        other->setGeometry(10, 50, 180, 24);
        window.show();
        window.activateWindow();
    }
    // Requiring the other field to hold the focus means the first setFocus on the edit is a real
    // focus change, which the edit's hint and password handling reacts to.
    bool Ready() { return QTest::qWaitForWindowActive(&window) && other->hasFocus(); }
};

// Counts the change notifications that reach the page through a queued connection.
class ChangeLog : public QObject {
public:
    // Raised by the lambda in changeMessagePostedOncePerChange; because this object is the
    // connection's context, the queued calls are posted to it and run only when its posted events
    // are sent.
    int received = 0;
};

} // namespace

class EditControlTest : public QObject {
    Q_OBJECT

private slots:
    // For example, a password field typed "abc" shows "***" both away and focused, one star per
    // character, while an empty field shows the grey hint only while it has no focus.
    void hintAndPasswordAcrossFocusChanges_data() {
        QTest::addColumn<bool>("plain");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shownAway");    // display text after the focus left
        QTest::addColumn<bool>("greyAway");        // drawn in the hint colour
        QTest::addColumn<QString>("shownFocused"); // display text with the focus back
        QTest::newRow("plain, left empty") << true << "" << kHint << true << "";
        QTest::newRow("plain, typed") << true << "abc"
                                      << "abc" << false << "abc";
        QTest::newRow("password, left empty") << false << "" << kHint << true << "";
        QTest::newRow("password, typed") << false << "abc"
                                         << "***" << false << "***";
    }
    // Two rounds check that the hint comes back after the field is cleared, not only after the
    // first loss of focus.
    void hintAndPasswordAcrossFocusChanges() {
        QFETCH(bool, plain);
        QFETCH(QString, typed);
        QFETCH(QString, shownAway);
        QFETCH(bool, greyAway);
        QFETCH(QString, shownFocused);
        Page page;
        QVERIFY(page.Ready());
        CTEditGdiplus& edit = *page.edit;
        edit.SetHint(kHint, kHintColor);
        edit.SetPlainText(plain);
        QVERIFY(!edit.HintShowing()); // no hint before the first loss of focus
        for (int round = 0; round < 2; ++round) {
            edit.setFocus();
            QTRY_VERIFY(edit.Focused());
            QCOMPARE(edit.text(), QString()); // the hint is gone, nothing typed yet
            QCOMPARE(edit.DrawnTextColor(), edit.TextColor());
            // With an empty string no key is sent, so the field is still empty when the focus
            // leaves.
            QTest::keyClicks(&edit, typed);
            page.other->setFocus();
            QTRY_VERIFY(!edit.Focused());
            QCOMPARE(edit.displayText(), shownAway);
            QCOMPARE(edit.HintShowing(), typed.isEmpty());
            QCOMPARE(edit.DrawnTextColor(), greyAway ? kHintColor : edit.TextColor());
            // The page reads the hint itself as the field's text.
            QCOMPARE(edit.text(), typed.isEmpty() ? kHint : typed);
            edit.setFocus();
            QTRY_VERIFY(edit.Focused());
            QCOMPARE(edit.displayText(), shownFocused);
            // Clearing while focused and then moving away leaves the field as it started, so the
            // second round repeats the same expectations.
            edit.clear();
            page.other->setFocus();
            QTRY_VERIFY(!edit.Focused());
        }
    }

    // Setting real text while the hint shows must replace it: "secret" becomes six stars in the
    // normal text colour.
    void realTextSetWhileTheHintShowsIsHidden() {
        Page page;
        QVERIFY(page.Ready());
        page.edit->SetHint(kHint, kHintColor);
        page.edit->SetPlainText(false);
        page.edit->setFocus();
        QTRY_VERIFY(page.edit->Focused());
        page.other->setFocus();
        QTRY_VERIFY(page.edit->HintShowing());
        page.edit->SetRealText(QStringLiteral("secret"));
        QVERIFY(!page.edit->HintShowing());
        QCOMPARE(page.edit->displayText(), QStringLiteral("******"));
        QCOMPARE(page.edit->DrawnTextColor(), page.edit->TextColor());
    }

    // Focus takes precedence over hover, and a disabled field keeps the disabled colour even while
    // hovered.
    void borderColourByState_data() {
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<bool>("focused");
        QTest::addColumn<bool>("hovered");
        QTest::addColumn<QColor>("border");
        const QColor normal(102, 102, 153), hover(0, 176, 88), focus(255, 163, 132),
            disabled(96, 96, 96);
        QTest::newRow("normal") << true << false << false << normal;
        QTest::newRow("hovered") << true << false << true << hover;
        QTest::newRow("focused") << true << true << false << focus;
        QTest::newRow("focused and hovered") << true << true << true << focus;
        QTest::newRow("disabled and hovered") << false << false << true << disabled;
    }
    // Enabling or disabling comes after focus and hover, so the disabled row checks that disabling
    // overrides a hover already recorded.
    void borderColourByState() {
        QFETCH(bool, enabled);
        QFETCH(bool, focused);
        QFETCH(bool, hovered);
        QFETCH(QColor, border);
        Page page;
        QVERIFY(page.Ready());
        CTEditGdiplus& edit = *page.edit;
        if (focused) {
            edit.setFocus();
            QTRY_VERIFY(edit.Focused());
        }
        if (hovered) {
            // The enter event is sent directly rather than by moving the mouse, so the result does
            // not depend on where the real cursor is.
            QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), edit.mapToGlobal(QPointF(5, 5)));
            QApplication::sendEvent(&edit, &enter);
            QVERIFY(edit.Hovered());
        }
        edit.setEnabled(enabled);
        QCOMPARE(ToQColor(edit.BorderColor()), border);
        // The painted pixels are sampled at the top, left and right edges, and one point below the
        // centre must be the white interior rather than border.
        const QImage shot = edit.grab().toImage();
        QCOMPARE(shot.pixelColor(shot.width() / 2, 0), border);
        QCOMPARE(shot.pixelColor(0, shot.height() / 2), border);
        QCOMPARE(shot.pixelColor(shot.width() - 2, shot.height() / 2), border);
        QCOMPARE(shot.pixelColor(shot.width() / 2, shot.height() / 2 + 6), QColor(Qt::white));
        // The leave event clears the hover state again, checking that leaving is handled as well
        // as entering.
        if (hovered) {
            QEvent leave(QEvent::Leave);
            QApplication::sendEvent(&edit, &leave);
            QVERIFY(!edit.Hovered());
        }
    }

    // textChanged fires only on a real change: "ab" typed gives 2, setting identical text gives 0,
    // and one backspace on "ab" gives 1.
    void changeMessagePostedOncePerChange_data() {
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QString>("setText");
        QTest::addColumn<int>("messages");
        QTest::newRow("two keys typed") << ""
                                        << "ab"
                                        << "" << 2;
        QTest::newRow("text set") << ""
                                  << ""
                                  << "1.2.3.4" << 1;
        QTest::newRow("same text set again") << "1.2.3.4"
                                             << ""
                                             << "1.2.3.4" << 0;
        QTest::newRow("backspace") << "ab"
                                   << "\b"
                                   << "" << 1;
    }
    void changeMessagePostedOncePerChange() {
        QFETCH(QString, start);
        QFETCH(QString, keys);
        QFETCH(QString, setText);
        QFETCH(int, messages);
        Page page;
        QVERIFY(page.Ready());
        page.edit->setFocus();
        QTRY_VERIFY(page.edit->Focused());
        // The start text and cursor move happen before the connection exists, so they are not
        // counted; the cursor at the end makes a backspace delete the "b".
        page.edit->setText(start);
        page.edit->end(false);
        ChangeLog log;
        QObject::connect(
            page.edit, &QLineEdit::textChanged, &log, [&log] { ++log.received; },
            Qt::QueuedConnection);
        // A backslash-b in the key string stands for the Backspace key; any other character is
        // sent as its Latin-1 key.
        for (QChar key : keys) {
            if (key == QLatin1Char('\b'))
                QTest::keyClick(page.edit, Qt::Key_Backspace);
            else
                QTest::keyClick(page.edit, key.toLatin1());
        }
        if (!setText.isEmpty())
            page.edit->setText(setText);
        QCOMPARE(log.received, 0); // queued, not delivered yet
        QCoreApplication::sendPostedEvents(&log);
        QCOMPARE(log.received, messages);
    }

    // No page or focus is needed: the style alone sets the margins. With width 180 the right edge
    // is 173, since QRect's right() is inclusive.
    void textRectangleKeepsSixPixelsAtTheSides() {
        CTEditGdiplus edit;
        edit.resize(180, 24);
        ApplyStandardFieldStyle(edit);
        const QRect text = edit.TextRect();
        QCOMPARE(text.left(), 6);
        QCOMPARE(text.right(), 180 - 6 - 1);
        QVERIFY(std::abs(text.top() - (24 - text.bottom() - 1)) <= 1); // centred
        QCOMPARE(edit.textMargins().left(), 6);
        QCOMPARE(edit.textMargins().right(), 6);
    }
};

// QTEST_MAIN supplies main, and the moc include is needed because the Q_OBJECT class is declared
// in this source file.
QTEST_MAIN(EditControlTest)
#include "EditControlTest.moc"
