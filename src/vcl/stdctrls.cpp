// Panels, edits and buttons on top of the nearest Qt widgets.
#include "vcl/stdctrls.h"

#include <QApplication>
#include <QImage>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPaintEngine>
#include <QPaintEvent>
#include <QPainter>
#include <QProxyStyle>
#include <QPushButton>
#include <QRegion>
#include <QStyle>
#include <QStyleFactory>
#include <QStyleOptionFrame>
#include <QTransform>
#include <algorithm>
#include <cmath>
#include <optional>

namespace vcl {

TPanel::TPanel(TComponent* owner) : TWinControl(owner) {}

void TPanel::PaintBackground(QPainter& canvas, const QRegion& area) const {
  TWinControl::PaintBackground(canvas, area);
  const int w = Width();
  const int h = Height();
  const QColor light = ColorToQColor(clBtnHighlight);
  const QColor shadow = ColorToQColor(clBtnShadow);
  canvas.fillRect(QRect(0, 0, w, 1), light);
  canvas.fillRect(QRect(0, 0, 1, h), light);
  canvas.fillRect(QRect(0, h - 1, w, 1), shadow);
  canvas.fillRect(QRect(w - 1, 0, 1, h), shadow);
}

namespace {
// A line edit that tells where it draws its text and what a paint event is drawing.
class LineEdit final : public QLineEdit {
 public:
  LineEdit();
  // The box less its frame: the text, and everything drawn under it, lies inside.
  QRect TextArea() const {
    QStyleOptionFrame panel;
    initStyleOption(&panel);
    return style()->subElementRect(QStyle::SE_LineEditContents, &panel, this);
  }
  // The area the paint event being handled draws; empty outside one.
  const QRegion& Painting() const { return painting_; }

 protected:
  void paintEvent(QPaintEvent* event) override {
    painting_ = event->region();
    QLineEdit::paintEvent(event);
    painting_ = QRegion();
  }

 private:
  QRegion painting_;
};

// The application's style, except that a line edit's panel, which the style draws antialiased
// and which changes only with the box's size, state or palette, is drawn once and then copied:
// where the paint event draws over a background of one colour, the panel as the style draws it
// over that colour is kept, at the window's pixel format and scale, and copied into the area
// being drawn. The style would have drawn the very same pixels there; a new text, which redraws
// the text area alone, then costs no antialiased frame.
class PanelStyle final : public QProxyStyle {
 public:
  PanelStyle() : QProxyStyle(QStyleFactory::create(QApplication::style()->name())) {}

  void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override {
    const auto* edit = dynamic_cast<const LineEdit*>(widget);
    const auto* frame = qstyleoption_cast<const QStyleOptionFrame*>(option);
    if (element == PE_PanelLineEdit && edit && frame) {
      if (const QImage* panel = Kept(*frame, *painter, *edit)) {
        painter->drawImage(QPointF(option->rect.topLeft()), *panel);
        return;
      }
    }
    QProxyStyle::drawPrimitive(element, option, painter, widget);
  }

 private:
  // The panel drawn over the one colour found under the area being drawn, or nullptr where the
  // copy could differ from what the style draws: a scale that is not whole, a painter that is
  // transformed or blends otherwise, a background of several colours.
  const QImage* Kept(const QStyleOptionFrame& option, QPainter& painter,
                     const LineEdit& edit) const {
    const auto* device = dynamic_cast<const QImage*>(painter.paintEngine()->paintDevice());
    const qreal ratio = painter.device()->devicePixelRatioF();
    if (!device || device->depth() != 32 || edit.Painting().isEmpty() ||
        ratio != std::floor(ratio) || painter.transform().type() != QTransform::TxNone ||
        painter.opacity() != 1.0 ||
        painter.compositionMode() != QPainter::CompositionMode_SourceOver)
      return nullptr;
    const QTransform toDevice = painter.deviceTransform();
    if (toDevice.type() > QTransform::TxScale) return nullptr;
    const QPointF origin = toDevice.map(QPointF(0, 0));
    if (origin != origin.toPoint()) return nullptr;  // the window on whole device pixels
    // The background: what the window's own drawing has just put under the area.
    std::optional<QRgb> background;
    for (const QRect& logical : edit.Painting()) {
      const QRect r = toDevice.mapRect(logical) & device->rect();
      for (int y = r.top(); y <= r.bottom(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(device->constScanLine(y));
        for (int x = r.left(); x <= r.right(); ++x) {
          if (!background) background = line[x];
          if (line[x] != *background) return nullptr;
        }
      }
    }
    if (!background) return nullptr;
    const Key key{option.rect.size(), option.state, option.palette.cacheKey(), option.lineWidth,
                  option.direction,   ratio,        device->format(),          *background};
    if (!(key == keptFor_)) {
      kept_ = QImage(option.rect.size() * static_cast<int>(ratio), device->format());
      kept_.setDevicePixelRatio(ratio);
      std::fill_n(reinterpret_cast<QRgb*>(kept_.bits()), kept_.sizeInBytes() / 4, *background);
      QPainter canvas(&kept_);
      // As a widget's painter starts out.
      canvas.setPen(QPen(edit.palette().brush(edit.foregroundRole()), 1));
      canvas.setBackground(edit.palette().brush(edit.backgroundRole()));
      canvas.setFont(edit.font());
      canvas.translate(-QPointF(option.rect.topLeft()));
      QProxyStyle::drawPrimitive(PE_PanelLineEdit, &option, &canvas, &edit);
      canvas.end();
      keptFor_ = key;
    }
    return &kept_;
  }

  struct Key {
    QSize size;
    QStyle::State state;
    qint64 palette = 0;
    int lineWidth = 0;
    Qt::LayoutDirection direction = Qt::LeftToRight;
    qreal ratio = 0;
    QImage::Format format = QImage::Format_Invalid;
    QRgb background = 0;
    bool operator==(const Key&) const = default;
  };
  mutable Key keptFor_;
  mutable QImage kept_;
};

LineEdit::LineEdit() {
  auto* style = new PanelStyle;
  style->setParent(this);
  setStyle(style);
}
}  // namespace

TEdit::TEdit(TComponent* owner)
    : TWinControl(owner, new LineEdit), edit_(static_cast<QLineEdit*>(Widget())) {
  edit_->setFocusPolicy(Qt::StrongFocus);
  SetColor(clWindow);
}

void TEdit::ColorChanged() {
  // The box is filled with the colour whether the edit is enabled or not.
  QPalette palette = edit_->palette();
  const QColor base = ColorToQColor(Color());
  palette.setColor(QPalette::Active, QPalette::Base, base);
  palette.setColor(QPalette::Inactive, QPalette::Base, base);
  palette.setColor(QPalette::Disabled, QPalette::Base, base);
  // Greyed text as the platform the layouts are designed for draws it: 5.2:1 on white, where
  // Qt's own grey gives 2.3:1.
  palette.setColor(QPalette::Disabled, QPalette::Text, QColor(109, 109, 109));
  edit_->setPalette(palette);
}

void TEdit::SetText(const QString& text) {
  if (text_ == text) return;
  text_ = text;
  // A new text changes the text area alone, but Qt would redraw the whole box, and its frame
  // costs most of that; the frame is drawn again only when something else changes.
  if (!edit_->updatesEnabled()) {
    edit_->setText(text_);
    return;
  }
  edit_->setAttribute(Qt::WA_UpdatesDisabled, true);
  edit_->setText(text_);
  edit_->setAttribute(Qt::WA_UpdatesDisabled, false);
  const QRect area = static_cast<const LineEdit*>(edit_)->TextArea();
  if (!HoldRedraw(area)) edit_->update(area);
}

void TEdit::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  edit_->setEnabled(enabled_);
}

namespace {
// A push button that Return and keypad Enter press as well as Space, as on other desktops.
class PushButton final : public QPushButton {
 protected:
  void keyPressEvent(QKeyEvent* event) override {
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (!enter) return QPushButton::keyPressEvent(event);
    if (!event->isAutoRepeat()) click();
    event->accept();
  }
};
}  // namespace

TButton::TButton(TComponent* owner)
    : TWinControl(owner, new PushButton), button_(static_cast<QPushButton*>(Widget())) {
  button_->setFocusPolicy(Qt::StrongFocus);
  button_->setAutoDefault(false);
  QObject::connect(button_, &QPushButton::clicked, button_, [this] {
    if (onClick_) onClick_(this);
  });
}

void TButton::SetCaption(const QString& caption) {
  if (caption_ == caption) return;
  caption_ = caption;
  button_->setText(caption_);
}

void TButton::Click() {
  if (onClick_) onClick_(this);
}

}  // namespace vcl
