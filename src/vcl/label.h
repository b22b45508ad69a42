// TLabel: one line of text in a font, transparent or filled with its parent's colour, sized to
// its caption.
#pragma once

#include "vcl/controls.h"

namespace vcl {

class TLabel : public TGraphicControl {
 public:
  explicit TLabel(TComponent* owner);

  QString Caption() const { return caption_; }
  void SetCaption(const QString& caption);
  // Transparent labels draw only their glyphs; opaque ones fill their box with the parent's
  // colour first.
  bool Transparent() const { return transparent_; }
  void SetTransparent(bool transparent);
  // While AutoSize is on the label keeps its left and top edges and takes the size of its
  // caption in its font.
  bool AutoSize() const { return autoSize_; }
  void SetAutoSize(bool autoSize);

  void Paint(QPainter& canvas) const override;

 protected:
  void FontChanged() override;

 private:
  void AdjustSize();

  QString caption_;
  bool transparent_ = false;
  bool autoSize_ = true;
};

}  // namespace vcl
