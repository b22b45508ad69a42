// Labels: left-aligned single-line text, top-aligned in the box with the font's top leading.
#include "vcl/label.h"

#include <QFontMetrics>
#include <QPainter>

namespace vcl {

TLabel::TLabel(TComponent* owner) : TGraphicControl(owner) {}

void TLabel::SetCaption(const QString& caption) {
  if (caption_ == caption) return;
  caption_ = caption;
  AdjustSize();
  Invalidate();
}

void TLabel::SetTransparent(bool transparent) {
  if (transparent_ == transparent) return;
  transparent_ = transparent;
  Invalidate();
}

void TLabel::SetAutoSize(bool autoSize) {
  if (autoSize_ == autoSize) return;
  autoSize_ = autoSize;
  AdjustSize();
}

void TLabel::FontChanged() {
  AdjustSize();
  Invalidate();
}

void TLabel::AdjustSize() {
  if (!autoSize_) return;
  const TFont& font = EffectiveFont();
  const QFontMetrics metrics(font.ToQFont());
  SetBounds(Left(), Top(), metrics.horizontalAdvance(caption_),
            metrics.height() + font.TopLeading());
}

void TLabel::Paint(QPainter& canvas) const {
  if (!transparent_ && Parent()) {
    canvas.fillRect(QRect(0, 0, Width(), Height()), ColorToQColor(Parent()->Color()));
  }
  const TFont& font = EffectiveFont();
  const QFont qfont = font.ToQFont();
  canvas.setFont(qfont);
  canvas.setPen(ColorToQColor(font.Color()));
  const QFontMetrics metrics(qfont);
  canvas.drawText(0, font.TopLeading() + metrics.ascent(), caption_);
}

}  // namespace vcl
