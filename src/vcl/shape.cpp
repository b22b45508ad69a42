// The shape's stroke rule, drawn with whole-pixel fills so that it stays crisp at any scale.
#include "vcl/shape.h"

#include <QPainter>
#include <algorithm>

namespace vcl {

TShape::TShape(TComponent* owner) : TGraphicControl(owner) {
  pen_.SetOnChange([this] { Invalidate(); });
}

TShape::Strokes TShape::StrokeRectangle(int width, int height, int penWidth) {
  const int p = std::max(penWidth, 1);
  int x0 = p / 2;
  int y0 = p / 2;
  int x1 = x0 + width - p + 1;  // exclusive
  int y1 = y0 + height - p + 1;
  if (x1 < x0) std::swap(x0, x1);
  if (y1 < y0) std::swap(y0, y1);
  // The outline runs through pixel columns x0 and x1 - 1 and rows y0 and y1 - 1; a pen p wide
  // centred on a pixel covers p pixels starting p div 2 before it.
  const int half = p / 2;
  const int left = x0 - half;
  const int right = std::max(x1 - 1, x0) - half;  // first column of the right band
  const int top = y0 - half;
  const int bottom = std::max(y1 - 1, y0) - half;
  const int spanW = right + p - left;
  const int spanH = bottom + p - top;
  Strokes strokes;
  strokes.brush = QRect(x0, y0, x1 - x0, y1 - y0);
  strokes.pen = {QRect(left, top, spanW, p), QRect(left, bottom, spanW, p),
                 QRect(left, top, p, spanH), QRect(right, top, p, spanH)};
  return strokes;
}

namespace {
// Whether two bands, each as wide (or, for `across`, as high) as `box`, cover every row (column)
// of it between them.
bool CoverBox(const QRect& first, const QRect& second, const QRect& box, bool across) {
  const auto spans = [&](const QRect& band) {
    return across ? band.top() <= box.top() && band.bottom() >= box.bottom()
                  : band.left() <= box.left() && band.right() >= box.right();
  };
  if (!spans(first) || !spans(second)) return false;
  const int start =
      across ? std::min(first.left(), second.left()) : std::min(first.top(), second.top());
  const int end =
      across ? std::max(first.right(), second.right()) : std::max(first.bottom(), second.bottom());
  const int gapStart = across ? std::min(first.right(), second.right()) + 1
                              : std::min(first.bottom(), second.bottom()) + 1;
  const int gapEnd =
      across ? std::max(first.left(), second.left()) : std::max(first.top(), second.top());
  const int lo = across ? box.left() : box.top();
  const int hi = across ? box.right() : box.bottom();
  return start <= lo && end >= hi && gapStart >= gapEnd;
}
}  // namespace

void TShape::Paint(QPainter& canvas) const {
  const Strokes strokes = StrokeRectangle(Width(), Height(), pen_.Width());
  const QRect clip(0, 0, Width(), Height());
  const QColor penColor = ColorToQColor(pen_.Color());
  // A pen as wide as the box is high (or wide) leaves nothing of the brush: one fill draws it.
  if (CoverBox(strokes.pen[0], strokes.pen[1], clip, false) ||
      CoverBox(strokes.pen[2], strokes.pen[3], clip, true)) {
    canvas.fillRect(clip, penColor);
    return;
  }
  canvas.fillRect(strokes.brush & clip, ColorToQColor(clWhite));
  for (const QRect& band : strokes.pen) canvas.fillRect(band & clip, penColor);
}

}  // namespace vcl
