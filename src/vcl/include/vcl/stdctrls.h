// The standard windowed controls: TPanel (a raised block), TEdit (a single-line text box) and
// TButton (a push button).
#pragma once

#include "vcl/controls.h"

class QLineEdit;
class QPushButton;

namespace vcl {

// A block with a raised one-pixel bevel, filled with its colour (clBtnFace), without a caption.
// Assistive technology sees it as a grouping of what lies inside.
class TPanel : public TWinControl {
 public:
  explicit TPanel(TComponent* owner);
  TAccessibleRole AccessibleRole() const override { return TAccessibleRole::Grouping; }

 protected:
  void PaintBackground(QPainter& canvas, const QRegion& area) const override;
};

// A single-line text box filled with its colour (clWindow unless set); when disabled it takes no
// focus and its text is drawn greyed.
class TEdit : public TWinControl {
 public:
  explicit TEdit(TComponent* owner);

  QString Text() const { return text_; }
  void SetText(const QString& text);
  bool Enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  bool CanFocus() const override { return enabled_; }

 protected:
  void ColorChanged() override;

 private:
  QLineEdit* edit_;
  QString text_;
  bool enabled_ = true;
};

// A standard push button that raises OnClick when clicked or pressed with the keyboard.
class TButton : public TWinControl {
 public:
  explicit TButton(TComponent* owner);

  QString Caption() const { return caption_; }
  void SetCaption(const QString& caption);
  void SetOnClick(TNotifyEvent handler) { onClick_ = std::move(handler); }
  // Acts as a click by the user.
  void Click();
  bool CanFocus() const override { return true; }

 private:
  QPushButton* button_;
  QString caption_;
  TNotifyEvent onClick_;
};

}  // namespace vcl
