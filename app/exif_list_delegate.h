// Draws the lines of the metadata list, each in the colour of its kind, on one
// line each: what does not fit is cut at the right edge.
#pragma once

#include <QStyledItemDelegate>

namespace rideridu {

// The item data role that holds a line's kind (0 notice, 1 IFD0, 3 GPS, 4 maker
// note, kKindError the error of the file clicked).
inline constexpr int kListingKindRole = Qt::UserRole + 1;

class ExifListDelegate : public QStyledItemDelegate {
  Q_OBJECT

 public:
  using QStyledItemDelegate::QStyledItemDelegate;

  void paint(QPainter* painter, const QStyleOptionViewItem& option,
             const QModelIndex& index) const override;
  QSize sizeHint(const QStyleOptionViewItem& option,
                 const QModelIndex& index) const override;

 private:
  void DrawItem(QPainter* painter, const QStyleOptionViewItem& option,
                const QModelIndex& index) const;
};

}  // namespace rideridu
