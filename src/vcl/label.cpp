// Labels: left-aligned single-line text, top-aligned in the box with the font's top leading.
#include "vcl/label.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QHash>
#include <QPainter>
#include <QtMath>

namespace vcl {

namespace {
// Labels that show the same caption in the same font measure and draw it alike: a form's many
// alike labels (arrowheads, junction dots) share one measurement and one rendering instead of
// each shaping and rasterising the text again. Keyed by the font's properties, not its version,
// which no two fonts share; forgotten when the application's fonts change, as a face may then be
// drawn from another file.
struct Look {
  // Every property that shapes the glyphs and places them in the box.
  QString face, caption;
  int height = 0, style = 0, stretch = 0, topLeading = 0;
  // What only a rendering depends on; zero in a measurement's key.
  QRgb color = 0;
  qreal ratio = 0;
  QSize size;

  Look(const TFont& font, const QString& text)
      : face(font.Name()),
        caption(text),
        height(font.Height()),
        style(static_cast<int>(font.Style())),
        stretch(font.Stretch()),
        topLeading(font.TopLeading()) {}
  bool operator==(const Look&) const = default;
};

size_t qHash(const Look& look, size_t seed = 0) {
  return qHashMulti(seed, look.face, look.caption, look.height, look.style, look.stretch,
                    look.topLeading, look.color, look.size.width(), look.size.height());
}

class SharedLooks {
 public:
  static SharedLooks& Instance() {
    static SharedLooks looks;
    if (looks.app_ != qGuiApp || !looks.watch_) {
      looks.Clear();
      looks.app_ = qGuiApp;
      if (qGuiApp != nullptr)
        looks.watch_ = QObject::connect(qGuiApp, &QGuiApplication::fontDatabaseChanged,
                                        [] { Instance().Clear(); });
    }
    return looks;
  }

  // The caption's advance and the font's line height.
  QSize Measure(const TFont& font, const QString& caption) {
    const Look key(font, caption);
    if (const auto known = sizes_.constFind(key); known != sizes_.cend()) return *known;
    const QFontMetrics metrics(font.ToQFont());
    const QSize size(metrics.horizontalAdvance(caption), metrics.height());
    Keep(sizes_, key, size);
    return size;
  }

  const QImage* FindRendering(const Look& key) const {
    const auto known = renderings_.constFind(key);
    return known != renderings_.cend() ? &*known : nullptr;
  }
  void KeepRendering(const Look& key, const QImage& image) { Keep(renderings_, key, image); }

 private:
  // A bound on what is kept: far more than a form shows, still small.
  static constexpr qsizetype kMost = 512;
  template <typename T>
  static void Keep(QHash<Look, T>& hash, const Look& key, const T& value) {
    if (hash.size() >= kMost) hash.clear();
    hash.insert(key, value);
  }
  void Clear() {
    sizes_.clear();
    renderings_.clear();
  }

  const QGuiApplication* app_ = nullptr;
  QMetaObject::Connection watch_;
  QHash<Look, QSize> sizes_;
  QHash<Look, QImage> renderings_;
};
}  // namespace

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
  const QSize size = SharedLooks::Instance().Measure(font, caption_);
  SetBounds(Left(), Top(), size.width(), size.height() + font.TopLeading());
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
  newest_ = (newest_ + 1) % renderings_.size();
  Rendering& r = renderings_[newest_];
  SharedLooks& looks = SharedLooks::Instance();
  Look key(font, caption_);
  key.color = color;
  key.ratio = ratio;
  key.size = QSize(Width(), Height());
  if (const QImage* shared = looks.FindRendering(key)) {
    r = {font.ShapeVersion(), color, ratio, QSize(Width(), Height()), *shared};
    return r.image;
  }
  r = {
      font.ShapeVersion(), color, ratio, QSize(Width(), Height()),
      QImage(qCeil(Width() * ratio), qCeil(Height() * ratio), QImage::Format_ARGB32_Premultiplied)};
  r.image.setDevicePixelRatio(ratio);
  r.image.fill(Qt::transparent);
  QPainter painter(&r.image);
  const QFont& qfont = font.ToQFont();
  painter.setFont(qfont);
  painter.setPen(QColor::fromRgb(color));
  painter.drawText(0, font.TopLeading() + QFontMetrics(qfont).ascent(), caption_);
  painter.end();
  looks.KeepRendering(key, r.image);
  return r.image;
}

}  // namespace vcl
