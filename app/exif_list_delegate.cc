// The owner-drawn lines of the metadata list.
#include "app/exif_list_delegate.h"

#include <QApplication>
#include <QPainter>
#include <QStyle>

#include "app/palette_colours.h"
#include "exif/photo_listing.h"

namespace rideridu {

// Paints each row of the list from scratch instead of through the base class, which keeps the
// colour and the cut at the right edge under its own control. The text comes from the display role
// and the kind from kListingKindRole; KindColour may then replace the palette's text colour. Fill,
// text and focus frame are drawn in that order, so the frame lies on top.
void ExifListDelegate::paint(QPainter* painter,
                             const QStyleOptionViewItem& option,
                             const QModelIndex& index) const {
  DrawItem(painter, option, index);
}

QSize ExifListDelegate::sizeHint(const QStyleOptionViewItem& option,
                                 const QModelIndex& index) const {
  Q_UNUSED(index);
  // The height is the same for every row, and the text is not measured.
  return QSize(option.rect.width(), kListItemHeight);
}

void ExifListDelegate::DrawItem(QPainter* painter,
                                const QStyleOptionViewItem& option,
                                const QModelIndex& index) const {
  const QRect r = option.rect;
  const bool selected = option.state & QStyle::State_Selected;
  const QPalette& palette = option.palette;
  QColor text_colour =
      palette.color(selected ? QPalette::HighlightedText : QPalette::Text);
  // The kind's colour holds on the highlight fill too, so a selected GPS line
  // still reads as a GPS line.
  if (auto colour = KindColour(index.data(kListingKindRole).toInt(), palette)) {
    text_colour = *colour;
  }

  painter->save();
  // Keeps a long text out of the space beside the row; restore() lifts the clip again.
  painter->setClipRect(r);
  painter->fillRect(r, selected ? palette.color(QPalette::Highlight)
                                : palette.color(QPalette::Base));
  painter->setFont(option.font);
  painter->setPen(text_colour);
  const QString text = index.data(Qt::DisplayRole).toString();
  const QFontMetrics metrics(option.font);
  // A point given to drawText is the baseline, hence the ascent: with the row's top at 40 and an
  // ascent of 12 the text sits on 54.
  painter->drawText(QPoint(r.left() + 4, r.top() + 2 + metrics.ascent()), text);
  painter->restore();

  if (option.state & QStyle::State_HasFocus) {
    QStyleOptionFocusRect focus;
    focus.initFrom(option.widget);
    focus.rect = r;
    focus.backgroundColor =
        palette.color(selected ? QPalette::Highlight : QPalette::Base);
    QStyle* style =
        option.widget ? option.widget->style() : QApplication::style();
    style->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, painter,
                         option.widget);
  }
}

}  // namespace rideridu
