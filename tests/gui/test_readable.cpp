// Numbers written on coloured ground: the Tuner tab's two gauges and the
// grid's Level and Quality cells write their numbers with at least 4.5:1
// contrast (WCAG 2, level AA) on each colour they fill with, whatever the
// value; and a satellite name too long for its column shows whole in a tip.

#include "app/tabs/satellites_tab.h"
#include "app/tabs/tuner_tab.h"
#include "app/views/catalogue_model.h"
#include "app/views/progress_delegate.h"
#include "app/views/transponder_model.h"
#include "app/widgets/gauge.h"
#include "gui_support.h"
#include "tuner/transponder_file.h"

#include <QHeaderView>
#include <QLabel>
#include <QPainter>
#include <QTabWidget>
#include <QTableView>
#include <QtTest>

#include <cmath>

using namespace korvane;

namespace {

// Relative luminance and contrast ratio as WCAG 2.1 defines them
// (https://www.w3.org/TR/WCAG21/#dfn-relative-luminance and
// #dfn-contrast-ratio), written here apart from the program's own.
double channel(int v) {
  const double c = v / 255.0;
  return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}
double luminance(const QColor &c) {
  return 0.2126 * channel(c.red()) + 0.7152 * channel(c.green()) + 0.0722 * channel(c.blue());
}
double contrast(const QColor &a, const QColor &b) {
  const double la = luminance(a), lb = luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// Of the pixels in `area` that are not `ground`, the one that stands out most
// from it (the text's own colour where the text covers whole pixels); the
// ground itself when the area holds none.
QColor inkOn(const QImage &image, const QRect &area, const QColor &ground) {
  QColor best = ground;
  for (int y = area.top(); y <= area.bottom(); ++y)
    for (int x = area.left(); x <= area.right(); ++x) {
      const QColor c = image.pixelColor(x, y);
      if (contrast(c, ground) > contrast(best, ground))
        best = c;
    }
  return best;
}

// The text written on a bar drawn over `frame` for `value`: its strongest
// contrast on the bar part and on the empty part (0 where a part holds no
// text). The two pixels either side of the bar's end are left out, where
// the two parts meet.
struct Inks {
  double onBar = 0, onEmpty = 0;
};
Inks inks(const QImage &image, const QRect &frame, int value, const BarColours &colours) {
  const QRect inside = frame.adjusted(2, 2, -1, -1); // within the border
  const int barEnd = frame.left() + 1 + (frame.width() - 1) * value / 100;
  const QRect bar(QPoint(inside.left(), inside.top()), QPoint(barEnd - 3, inside.bottom()));
  const QRect empty(QPoint(barEnd + 2, inside.top()), inside.bottomRight());
  Inks result;
  if (bar.isValid() && inkOn(image, bar, colours.bar) != colours.bar)
    result.onBar = contrast(inkOn(image, bar, colours.bar), colours.bar);
  if (empty.isValid() && inkOn(image, empty, colours.empty) != colours.empty)
    result.onEmpty = contrast(inkOn(image, empty, colours.empty), colours.empty);
  return result;
}

} // namespace

class ReadableTest : public QObject {
  Q_OBJECT
private slots:
  // Published figures: black on white 21:1; #767676 on white 4.54:1, the
  // darkest grey that passes AA, and #777777 4.48:1, which fails it.
  void contrastFormulaGivesThePublishedRatios() {
    QCOMPARE(qRound(contrast(Qt::black, Qt::white) * 100), 2100);
    QCOMPARE(qRound(contrast(QColor(0x76, 0x76, 0x76), Qt::white) * 100), 454);
    QCOMPARE(qRound(contrast(QColor(0x77, 0x77, 0x77), Qt::white) * 100), 448);
    QCOMPARE(qRound(contrastRatio(QColor(0x77, 0x77, 0x77), Qt::white) * 100), 448); // the program's agrees
  }

  void gaugeTextsReadOnBothParts() {
    test::WindowFixture f;
    f.show();
    f.window().pages()->setCurrentIndex(4);
    for (const char *name : {"LevelBar", "QualityBar"}) {
      Gauge *gauge = f.find<Gauge>(name);
      QVERIFY(gauge != nullptr);
      gauge->resize(200, 22);
      gauge->setStale(false); // a live reading's colours
      // The gauge as it paints itself, shown or not.
      const auto drawn = [gauge] {
        QImage image(gauge->size(), QImage::Format_RGB32);
        image.fill(Qt::magenta);
        gauge->render(&image);
        return image;
      };
      for (const int value : {0, 1, 30, 50, 70, 100}) {
        gauge->setValue(value);
        const QImage image = drawn();
        const Inks ink = inks(image, image.rect().adjusted(0, 0, -1, -1), value, gauge->colours());
        const QString what = QString("%1 at %2").arg(name).arg(value);
        QVERIFY2(ink.onBar > 0 || ink.onEmpty > 0, qPrintable(what + ": no text"));
        QVERIFY2(ink.onBar == 0 || ink.onBar >= 4.5, qPrintable(what + QString(" on the bar %1").arg(ink.onBar)));
        QVERIFY2(ink.onEmpty == 0 || ink.onEmpty >= 4.5,
                 qPrintable(what + QString(" on the ground %1").arg(ink.onEmpty)));
      }
      // Both parts carry text at one value or another.
      for (const int value : {0, 100}) {
        gauge->setValue(value);
        const QImage image = drawn();
        const Inks ink = inks(image, image.rect().adjusted(0, 0, -1, -1), value, gauge->colours());
        QVERIFY((value == 100 ? ink.onBar : ink.onEmpty) >= 4.5);
      }
    }
  }

  void gridCellTextsReadOnEveryFill() {
    test::WindowFixture f;
    auto *grid = f.find<QTableView>("NextGrid1");
    auto *model = qobject_cast<TransponderModel *>(grid->model());
    const std::vector<int> values = {0, 10, 29, 30, 50, 100};
    std::vector<Transponder> rows;
    for (const int v : values) {
      rows.push_back(transponderFromLine("11727,V,27500,34"));
      rows.back().level = rows.back().quality = v;
    }
    model->setRows(rows);
    for (const int column : {TransponderModel::LevelColumn, TransponderModel::QualityColumn}) {
      auto *delegate = qobject_cast<ProgressDelegate *>(grid->itemDelegateForColumn(column));
      QVERIFY(delegate != nullptr);
      // Every colour a cell fills with has a text colour that reads on it.
      const ProgressColours &c = delegate->colours();
      for (const QColor &fill : {c.low, c.high, ProgressDelegate::kEmptyColour})
        QVERIFY2(contrast(textColourOn(fill), fill) >= 4.5, qPrintable(fill.name()));
      // And the cells are drawn so: in a wide cell, and in a narrow one where
      // a low bar reaches under the number.
      for (const int width : {80, 24}) {
        for (size_t row = 0; row < values.size(); ++row) {
          QImage image(width, 20, QImage::Format_RGB32);
          image.fill(Qt::white);
          QPainter painter(&image);
          QStyleOptionViewItem option;
          option.rect = image.rect();
          option.widget = grid;
          delegate->paint(&painter, option, model->index(static_cast<int>(row), column));
          painter.end();
          const int v = values[row];
          const QRect frame = image.rect().adjusted(2, 2, -3, -3);
          const Inks ink = inks(image, frame, v, {delegate->barColour(v), ProgressDelegate::kEmptyColour, {}});
          const QString what = QString("column %1, value %2, width %3").arg(column).arg(v).arg(width);
          QVERIFY2(ink.onBar == 0 || ink.onBar >= 4.5, qPrintable(what + QString(": on the bar %1").arg(ink.onBar)));
          QVERIFY2(ink.onEmpty == 0 || ink.onEmpty >= 4.5,
                   qPrintable(what + QString(": on the ground %1").arg(ink.onEmpty)));
        }
      }
    }
  }

  // The longest name of the catalogue is wider than its column: its tip
  // holds it whole, with the position.
  void aLongSatelliteNameShowsWholeInItsTip() {
    test::WindowFixture f;
    f.show();
    QTableView *list = f.window().satellitesTab()->list();
    const QAbstractItemModel *model = list->model();
    int longest = 0;
    for (int r = 0; r < model->rowCount(); ++r)
      if (model->index(r, 0).data().toString().size() > model->index(longest, 0).data().toString().size())
        longest = r;
    const QModelIndex name = model->index(longest, 0);
    QCOMPARE(name.data().toString(), QString("Eutelsat W2, Eurobird 16"));
    QVERIFY(list->fontMetrics().horizontalAdvance(name.data().toString()) > list->columnWidth(0) - 8);
    QVERIFY(name.data(Qt::ToolTipRole).toString().startsWith("Eutelsat W2, Eurobird 16 "));
    // The status bar's panel, as narrow, says it whole in its tip too.
    f.window().satellitesTab()->selectRow(name.data(Qt::UserRole).toInt());
    QCOMPARE(f.window().statusPanel(0)->toolTip(), name.data(Qt::ToolTipRole).toString());
  }
};

QTEST_MAIN(ReadableTest)
#include "test_readable.moc"
