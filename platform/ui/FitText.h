#pragma once
// Amounts shown whole: the width a money box or figure is made for, and the smaller font
// that shows a text too long for its place (a figure is never cut: a cut figure reads as
// another amount).
#include <QFont>
#include <QFontMetrics>
#include <QString>

#include <optional>

namespace qv::ui {

// The widest amount a money box or figure is made for: every amount a deal holds is below
// $100,000,000, and sums of them (prices, cap costs) stay below $1,000,000,000.
inline constexpr const char* kWidestAmount = "-$999,999,999.99";

// The width a box or figure needs to show the widest amount in `font`, with `margins` for its
// frame and inner margins.
inline int AmountWidth(const QFont& font, int margins) {
  return QFontMetrics(font).horizontalAdvance(QString::fromLatin1(kWidestAmount)) + margins;
}

// The font that shows `text` within `width`: `font` itself when the text fits, else the same
// font made smaller, down to half its size. Nothing when even that is too wide (the text is
// then cut where it is drawn).
inline std::optional<QFont> FittingFont(const QFont& font, const QString& text, int width) {
  const int wide = QFontMetrics(font).horizontalAdvance(text);
  if (wide <= width) return font;
  if (font.pointSizeF() <= 0 || wide > 2 * width) return std::nullopt;
  QFont smaller = font;
  for (qreal size = font.pointSizeF() * width / wide; size >= font.pointSizeF() / 2; size -= 0.25) {
    smaller.setPointSizeF(size);
    if (QFontMetrics(smaller).horizontalAdvance(text) <= width) return smaller;
  }
  return std::nullopt;
}

}  // namespace qv::ui
