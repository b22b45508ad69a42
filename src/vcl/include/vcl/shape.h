// TShape: a rectangle stroked with a pen over a solid white brush.
#pragma once

#include <QRect>
#include <vector>

#include "vcl/controls.h"

namespace vcl {

class TShape : public TGraphicControl {
 public:
  explicit TShape(TComponent* owner);

  TPen& Pen() { return pen_; }
  const TPen& Pen() const { return pen_; }

  // The outline is the rectangle that starts at (p div 2, p div 2) and is Width - p + 1 wide and
  // Height - p + 1 high, p being the pen width; the pen is p pixels wide, centred on the outline
  // pixels, over the brush. Returns the brush rectangle and the four pen bands, unclipped.
  struct Strokes {
    QRect brush;
    std::vector<QRect> pen;
  };
  static Strokes StrokeRectangle(int width, int height, int penWidth);

  void Paint(QPainter& canvas) const override;

 private:
  TPen pen_;
};

}  // namespace vcl
