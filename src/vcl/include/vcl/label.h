// TLabel: one line of text in a font, transparent or filled with its parent's colour, sized to
// its caption.
#pragma once

#include <QImage>
#include <array>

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
  // An opaque label covers its box; a transparent one only the pixels of its glyphs.
  bool Covers(const QPoint& point) const override;

 protected:
  void FontChanged() override;

 private:
  void AdjustSize();

  QString caption_;
  bool transparent_ = false;
  bool autoSize_ = true;
  // The caption rendered once per font, colour and pixel ratio: large glyphs are otherwise
  // rasterised from their outlines on every paint. Two entries, as a label that changes colour
  // usually alternates between two.
  struct Rendering {
    std::uint64_t fontVersion = 0;
    QRgb color = 0;
    qreal ratio = 0;
    QSize size;
    QImage image;
  };
  const QImage& Rendered(const TFont& font, qreal ratio) const;
  mutable std::array<Rendering, 2> renderings_;
  mutable std::size_t newest_ = 0;
  std::uint64_t measuredFontVersion_ = 0;
  QString measuredCaption_;
};

}  // namespace vcl
