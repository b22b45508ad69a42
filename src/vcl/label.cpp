// Labels: left-aligned single-line text, top-aligned in the box with the font's top leading.
#include "vcl/label.h"

#include <QFontMetrics>
#include <QPainter>
#include <QtMath>

namespace vcl {

// Draws the caption through a small image cache that painting and hit testing share, so a
// transparent label is hit where its glyphs are drawn. A change of caption, font or AutoSize leads
// to AdjustSize, which measures again only when the caption or the font's shape differs from the
// last measurement.
TLabel::TLabel(TComponent* owner) : TGraphicControl(owner) {}

void TLabel::SetCaption(const QString& caption) {
  if (caption_ == caption) return;
  caption_ = caption;
  // Rendered does not compare captions, so without this a new caption of the same size would show
  // the old image.
  renderings_ = {};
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
  measuredFontVersion_ = 0;  // the bounds may have been set by hand meanwhile
  AdjustSize();
}

void TLabel::FontChanged() {
  AdjustSize();
  Invalidate();
}

void TLabel::AdjustSize() {
  if (!autoSize_) return;
  const TFont& font = EffectiveFont();
  // A change of colour alone leaves the size as it is.
  if (font.ShapeVersion() == measuredFontVersion_ && caption_ == measuredCaption_) return;
  measuredFontVersion_ = font.ShapeVersion();
  measuredCaption_ = caption_;
  const QFontMetrics metrics(font.ToQFont());
  SetBounds(Left(), Top(), metrics.horizontalAdvance(caption_),
            metrics.height() + font.TopLeading());
}

void TLabel::Paint(QPainter& canvas) const {
  if (!transparent_ && Parent()) {
    canvas.fillRect(QRect(0, 0, Width(), Height()), ColorToQColor(Parent()->Color()));
  }
  const qreal ratio = canvas.device()->devicePixelRatioF();
  canvas.drawImage(QPointF(0, 0), Rendered(EffectiveFont(), ratio));
}

bool TLabel::Covers(const QPoint& point) const {
  if (!transparent_) return true;
  const QWidget* window = Parent() ? Parent()->Widget() : nullptr;
  const qreal ratio = window ? window->devicePixelRatioF() : 1.0;
  const QImage& image = Rendered(EffectiveFont(), ratio);
  // Samples the centre of the logical pixel: at ratio 1.5, x = 3 gives 3.5 * 1.5 = 5.25, so device
  // column 5.
  const QPoint pixel(qFloor((point.x() + 0.5) * ratio), qFloor((point.y() + 0.5) * ratio));
  // Points outside the image miss; a half-transparent edge pixel of a glyph still hits.
  return image.valid(pixel) && qAlpha(image.pixel(pixel)) > 0;
}

const QImage& TLabel::Rendered(const TFont& font, qreal ratio) const {
  const QRgb color = ColorToQColor(font.Color()).rgb();
  for (const Rendering& r : renderings_) {
    if (r.fontVersion == font.ShapeVersion() && r.color == color && r.ratio == ratio &&
        r.size == QSize(Width(), Height()) && !r.image.isNull()) {
      return r.image;
    }
  }
  // With two slots, the one after the newest is the older. The returned reference holds its
  // picture until that slot is refilled or the caption changes.
  newest_ = (newest_ + 1) % renderings_.size();
  Rendering& r = renderings_[newest_];
  r = {
      font.ShapeVersion(), color, ratio, QSize(Width(), Height()),
      QImage(qCeil(Width() * ratio), qCeil(Height() * ratio), QImage::Format_ARGB32_Premultiplied)};
  // Set before the painter is made, so that drawing below stays in logical pixels.
  r.image.setDevicePixelRatio(ratio);
  r.image.fill(Qt::transparent);
  QPainter painter(&r.image);
  const QFont& qfont = font.ToQFont();
  painter.setFont(qfont);
  painter.setPen(QColor::fromRgb(color));
  // drawText takes the baseline: top leading 2 and ascent 12 put it at y = 14.
  painter.drawText(0, font.TopLeading() + QFontMetrics(qfont).ascent(), caption_);
  return r.image;
}

}  // namespace vcl
