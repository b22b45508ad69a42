// Panels, edits and buttons on top of the nearest Qt widgets.
#include "vcl/stdctrls.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRegion>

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

TEdit::TEdit(TComponent* owner)
    : TWinControl(owner, new QLineEdit), edit_(static_cast<QLineEdit*>(Widget())) {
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
  edit_->setText(text_);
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
