#pragma once
// The MultiFeed tab: where the second converter of a multi-feed dish sits
// relative to the central one, drawn on a picture of the dish at one pixel
// per millimetre.

#include "app/app_context.h"
#include "app/views/multifeed_picture.h"

#include <QImage>
#include <QRect>
#include <QString>
#include <QWidget>

#include <optional>
#include <string>
#include <vector>

class QComboBox;
class QLabel;
class QPainter;
class QPushButton;

namespace korvane {

class NumberEdit;
class SatelliteCatalogue;

class MultiFeedTab : public QWidget {
  Q_OBJECT
public:
  // Fills both satellite lists with every catalogue row's display label, in
  // identity order, so that a list index is a row identity. The catalogue's
  // computed cells are read at each "Calculate".
  MultiFeedTab(AppContext &context, const SatelliteCatalogue &catalogue, QWidget *parent = nullptr);

  // Chooses the centre satellite (the selected catalogue row follows here);
  // an unknown identity clears the choice.
  void selectCentre(int rowId);
  // Draws the central converter at its default size, with the picture's
  // default pen and brush.
  void drawCentreMark();
  // What the picture shows now.
  QImage picture() const { return image_; }
  // The texts written on it since it was last loaded, and where they stand.
  struct WrittenText {
    QString text;
    QRect box;
  };
  std::vector<WrittenText> writtenTexts() const;

  QComboBox *centreList() const { return centreList_; }
  QComboBox *feedList() const { return feedList_; }
  NumberEdit *focusField() const { return focusEdit_; }
  NumberEdit *converterField() const { return converterEdit_; }

public slots:
  void onCalculateClicked(); // "Calculate"
  void onPrintClicked();     // "Print"
  void onClearClicked();     // "Clear"

private:
  // The dish picture from its file; a plain sheet naming the file when it
  // cannot be read, so that drawing goes on.
  QImage loadDishPicture() const;
  void showPicture();
  static void drawConverter(QPainter &painter, const ConverterMark &mark);
  static void drawText(QPainter &painter, int x, int y, const QString &text);
  // Writes a text wanted with its top-left corner at `wanted` where it
  // covers no text written since the picture was loaded: there, or at the
  // nearest free place inside the picture. The same text wanted at the same
  // place again is written over itself. False, and nothing written, when the
  // picture has no free place left for it.
  bool drawLabel(QPainter &painter, Point wanted, const QString &text);
  // Says what the picture could not show, below it; an empty text clears it.
  void showNote(const QString &text);
  static std::optional<int> chosenRow(const QComboBox *list);
  // Reports a field that does not read as a number; false then.
  bool checkFields();

  AppContext &context_;
  const SatelliteCatalogue &catalogue_;
  QImage image_;
  // The texts written since the picture was last loaded, where they were
  // wanted and where they stand, so that a new one does not cover them.
  struct PlacedText {
    Point wanted;
    Rect box;
    QString text;
  };
  std::vector<PlacedText> texts_;
  // The feeds calculated since the picture was last loaded, one line each
  // for the print's caption.
  std::vector<std::string> printedFeeds_;

  NumberEdit *focusEdit_ = nullptr;     // focus, mm
  QComboBox *centreList_ = nullptr;     // centre satellite
  QComboBox *feedList_ = nullptr;       // feed satellite
  NumberEdit *converterEdit_ = nullptr; // converter size, mm
  QPushButton *calculateButton_ = nullptr;
  QLabel *horizontalOffsetLabel_ = nullptr; // horizontal offset
  QLabel *verticalOffsetLabel_ = nullptr;   // vertical offset
  QPushButton *printButton_ = nullptr;
  QPushButton *clearButton_ = nullptr;
  QLabel *pictureLabel_ = nullptr;
  QLabel *note_ = nullptr;
};

} // namespace korvane
