// The strip chart of the last minute of readings on the Tuner tab, drawn from
// the simulated device "Test" (which reports level 100 and quality 100), and
// its peak marks with the "Reset peak" button.

#include "app/tabs/tuner_tab.h"
#include "app/views/signal_history_chart.h"
#include "gui_support.h"
#include "tuner/signal_meter.h"

#include <QGroupBox>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

#include <cmath>
#include <functional>

using namespace korvane;

namespace {

bool isLevel(QRgb c) { return qGreen(c) > 90 && qRed(c) < 90 && qBlue(c) < 90; }
bool isQuality(QRgb c) { return qBlue(c) > 160 && qRed(c) < 90 && qGreen(c) < 90; }

// How many pixels in `box` match.
int countIn(const QImage &image, const QRectF &box, const std::function<bool(QRgb)> &match) {
  const QRect area = box.toAlignedRect() & image.rect();
  int found = 0;
  for (int y = area.top(); y <= area.bottom(); ++y)
    for (int x = area.left(); x <= area.right(); ++x)
      found += match(image.pixel(x, y)) ? 1 : 0;
  return found;
}

// How many pixels in a band of five rows around `row`, from `left` to `right`, match.
int count(const QImage &image, double row, double left, double right, const std::function<bool(QRgb)> &match) {
  return countIn(image, QRectF(left, std::round(row) - 2, right - left, 5), match);
}

double rowOf(const QRectF &plot, int percent) { return plot.bottom() - percent / 100.0 * plot.height(); }

} // namespace

class SignalHistoryTest : public QObject {
  Q_OBJECT
private slots:
  void thePeakMarksStandAtTheirValues() {
    SignalHistory history(60.5);
    history.add(0, 40, 80);
    history.add(60, 20, 60); // the first reading at the left edge, this one at the right
    history.add(60.5, 20, 60);
    SignalHistoryChart chart(history);
    const QSize size(600, 200);
    const QImage image = chart.render(size);
    const QRectF plot = SignalHistoryChart::plotRect(size);
    // At the middle of the plot: the peak marks, and no line across the
    // minute without readings (it would pass 30 and 70 here).
    const double from = plot.left() + plot.width() * 0.45, to = plot.left() + plot.width() * 0.55;
    QVERIFY(count(image, rowOf(plot, 40), from, to, isLevel) > 10);
    QVERIFY(count(image, rowOf(plot, 80), from, to, isQuality) > 10);
    QCOMPARE(count(image, rowOf(plot, 20), from, to, isLevel), 0);
    QCOMPARE(count(image, rowOf(plot, 30), from, to, isLevel), 0);
    QCOMPARE(count(image, rowOf(plot, 70), from, to, isQuality), 0);
    // The readings: the lone oldest one at the left edge, the newest at the right.
    QVERIFY(count(image, rowOf(plot, 40), plot.left(), plot.left() + 4, isLevel) > 0);
    QVERIFY(count(image, rowOf(plot, 20), plot.right() - 4, plot.right(), isLevel) > 0);
    QVERIFY(count(image, rowOf(plot, 60), plot.right() - 4, plot.right(), isQuality) > 0);
  }

  void theMeterDrawsPeaksOfHundredAndResetClearsThem() {
    test::WindowFixture f;
    f.show();
    auto *tab = f.window().findChild<TunerTab *>();
    auto *chart = f.find<SignalHistoryChart>("SignalHistoryChart");
    auto *reset = f.find<QPushButton>("ResetPeak");
    QVERIFY(tab && chart && reset);
    QCOMPARE(reset->text(), QString("Reset peak"));
    auto *status = f.find<QGroupBox>("TunerStatus");
    QVERIFY(status->isAncestorOf(chart) && status->isAncestorOf(reset));
    QVERIFY(tab->signalHistory().samples().empty());

    f.find<QPushButton>("SetTuner")->click();
    QTRY_VERIFY(tab->signalHistory().samples().size() >= 3);
    QCOMPARE(tab->signalHistory().peakLevel(), 100);
    QCOMPARE(tab->signalHistory().peakQuality(), 100);

    const QSize size(300, 100);
    const QRectF plot = SignalHistoryChart::plotRect(size);
    // The left half of the plot holds no reading yet: only the peak marks.
    const double from = plot.left() + 2, to = plot.center().x();
    const double marginLeft = plot.right() + 2;
    QImage image = chart->render(size);
    QVERIFY(count(image, plot.top(), from, to, isLevel) > 10);
    QVERIFY(count(image, plot.top(), from, to, isQuality) > 10);
    QCOMPARE(count(image, rowOf(plot, 50), from, to, isLevel), 0);
    QCOMPARE(count(image, rowOf(plot, 50), from, to, isQuality), 0);
    // Both values are written beside the plot, near its top.
    const QRectF margin(marginLeft, 0, size.width() - marginLeft, size.height());
    QVERIFY(countIn(image, margin.adjusted(0, 0, 0, -60), isLevel) > 0);
    QVERIFY(countIn(image, margin.adjusted(0, 0, 0, -60), isQuality) > 0);
    // The newest readings reach the plot's right edge at the top.
    QVERIFY(count(image, plot.top(), plot.right() - 3, plot.right(), isQuality) > 0);

    // Meter stopped and its last reading shown: the reset leaves no mark.
    auto *timer = f.find<QTimer>("SignalTimer");
    timer->stop();
    QTest::qWait(2 * kAfterStatusMs);
    const size_t kept = tab->signalHistory().samples().size();
    reset->click();
    QVERIFY(!tab->signalHistory().peakLevel() && !tab->signalHistory().peakQuality());
    QCOMPARE(tab->signalHistory().samples().size(), kept); // the lines stay
    image = chart->render(size);
    QCOMPARE(count(image, plot.top(), from, to, isLevel), 0);
    QCOMPARE(count(image, plot.top(), from, to, isQuality), 0);
    QCOMPARE(countIn(image, margin, isLevel) + countIn(image, margin, isQuality), 0);
    QVERIFY(count(image, plot.top(), plot.right() - 3, plot.right(), isQuality) > 0);

    // The next reading sets the peaks again.
    timer->start();
    QTRY_COMPARE(tab->signalHistory().peakLevel(), 100);
    image = chart->render(size);
    QVERIFY(count(image, plot.top(), from, to, isLevel) > 10);
    QVERIFY(count(image, plot.top(), from, to, isQuality) > 10);
  }

  void aScanRowsReadingsJoinTheHistory() {
    test::WindowFixture f;
    test::writeFile(f.program.path() / "0130.ini",
                    "[DVB]\r\n0=3\r\n1=11727,V,27500,34\r\n2=12604,H,22000,56\r\n3=10971,H,29700,23\r\n");
    auto *tab = f.window().findChild<TunerTab *>();
    tab->loadTransponderFile("0130");
    QCOMPARE(tab->transponders().size(), size_t(3));
    QVERIFY(!f.find<QTimer>("SignalTimer")->isActive());
    f.find<QPushButton>("Button16")->click();
    QTRY_VERIFY_WITH_TIMEOUT(!tab->scanRunning(), 10000); // one row per step of the scan
    QVERIFY(tab->signalHistory().samples().size() >= 3);
    QCOMPARE(tab->signalHistory().peakLevel(), 100);
    QCOMPARE(tab->signalHistory().peakQuality(), 100);
  }
};

QTEST_MAIN(SignalHistoryTest)
#include "test_signal_history.moc"
