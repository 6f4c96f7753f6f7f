// The caret blinks while the user types and stops after a still spell.
#include "app/caret_blink.h"

#include <QApplication>
#include <QLineEdit>
#include <QtTest>

using namespace tolvek;

class CaretBlinkTest : public QObject {
  Q_OBJECT

 private slots:
  void stopsWhenStillAndBlinksAgainOnInput() {
    const int flash = QApplication::cursorFlashTime();
    // With a platform period of 0 a resting caret could not be told from a blinking one, so the
    // test needs a real period.
    QVERIFY(flash > 0);
    QLineEdit box;
    box.show();
    box.setFocus();
    {
      CaretBlinkLimit limit(50);
      QCOMPARE(QApplication::cursorFlashTime(), flash);
      QTRY_COMPARE(QApplication::cursorFlashTime(), 0);
      QTest::keyClick(&box, Qt::Key_A);
      QCOMPARE(QApplication::cursorFlashTime(), flash);
      QCOMPARE(box.text(), QString("a"));
      // The waits add up to 60 ms since the key press, over the limit of 50, but only about 35 ms
      // since the click. The period is therefore still on only if the click started the count
      // again.
      QTest::qWait(25);
      QTest::mouseClick(&box, Qt::LeftButton);  // input keeps it blinking
      QTest::qWait(35);
      QCOMPARE(QApplication::cursorFlashTime(), flash);
      QTRY_COMPARE(QApplication::cursorFlashTime(), 0);
    }
    QCOMPARE(QApplication::cursorFlashTime(), flash);  // given back
  }
};

QTEST_MAIN(CaretBlinkTest)
#include "caret_blink_test.moc"
