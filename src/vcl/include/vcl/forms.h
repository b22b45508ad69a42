// TForm, a top-level window, whose ReadState a form class overrides to create its controls (from
// a stored layout, say), and TApplication, which creates the forms and runs the message loop.
#pragma once

#include <memory>
#include <vector>

#include "vcl/controls.h"

class QApplication;
class QIcon;

namespace vcl {

enum class TBorderStyle { Sizeable, Single };

class TForm : public TWinControl {
 public:
  explicit TForm(TComponent* owner);

  QString Caption() const { return caption_; }
  void SetCaption(const QString& caption);
  int ClientWidth() const { return Width(); }
  int ClientHeight() const { return Height(); }
  void SetClientSize(int width, int height);
  // Where the window is first shown, in screen pixels, as long as the whole window fits the
  // screen's available area there; otherwise it is moved the least that makes it fit (to the
  // area's top-left corner when it is larger than the area).
  void SetScreenPosition(int left, int top);
  // Single: a fixed frame the user cannot drag to another size. It can still be maximised to
  // the work area and restored; the controls keep their places, and in the normal state the
  // window keeps its client size, whatever the window manager does.
  void SetBorderStyle(TBorderStyle style);

  // The icon the desktop shows for the window (title bar, task bar, window switcher).
  void SetIcon(const QIcon& icon);

  void SetOnCreate(TNotifyEvent handler) { onCreate_ = std::move(handler); }
  // Runs `handler` when `key` (a Qt::Key, pressed with no modifier) is pressed while the window is
  // active, whichever of its controls has the focus. Keys the focused control uses itself (Space,
  // the arrows, Tab) are not for this.
  void AddShortCut(int key, TNotifyEvent handler);
  // A window with a frame, named by its caption.
  TAccessibleRole AccessibleRole() const override { return TAccessibleRole::Window; }

  // Builds the form: ReadState creates the controls, then OnCreate runs, then the window is
  // shown if Visible. Nothing is on the screen before OnCreate has finished.
  void Create();

  void Show();
  // The first control in tab order that can take the focus, or nullptr.
  TWinControl* FirstTabStop() const;

 protected:
  // Creates the form's controls and binds their events.
  virtual void ReadState() {}

 private:
  friend class FormWindowWatcher;
  void ApplyTabOrder();
  // Has the form follow what the window manager does to its window (form_placement.cpp).
  void WatchWindow();
  // Before the window is first shown: moves it to its screen position, fitted to the screen.
  void PlaceOnScreen();
  // Once the window is shown, and after each geometry Qt asks for: mends what Qt told the
  // window manager of the window's sizes.
  void CorrectSizeHints();
  void ApplySize();
  // Moves the window the least that puts its frame inside the screen's available area.
  void FitToScreen();
  // In the normal state, puts the window back to its client size if something changed it;
  // returns whether it had to ask for it.
  bool KeepNormalSize();

  QString caption_;
  TBorderStyle borderStyle_ = TBorderStyle::Sizeable;
  int screenLeft_ = 0, screenTop_ = 0;
  bool positioned_ = false;
  // Until the window manager's frame is known, the window is fitted once more when it is.
  bool fitPending_ = false;
  TNotifyEvent onCreate_;
};

class TApplication : public TComponent {
 public:
  TApplication();
  ~TApplication() override;

  // Connects to the display, and has Qt use the translation loaded with LoadTranslation
  // (vcl/translate.h). Where no display can be opened it prints one line saying so, translated,
  // and exits the process with status 1.
  void Initialize(int& argc, char** argv);
  // Names the desktop entry (without ".desktop") that describes the program, so that the
  // desktop shows the entry's name and icon for its windows.
  void SetDesktopEntry(const QString& name);
  // Names the class of the program's windows (WM_CLASS on X11), by which a desktop links them
  // to the desktop entry that gives it as StartupWMClass. Set before any form is created.
  void SetWindowClass(const QString& name);

  // Creates a form of class T: `reference` is set before any of its controls exist, then the
  // form is built with TForm::Create. The first form created is the main form.
  template <typename T>
  void CreateForm(T*& reference) {
    auto* form = new T(this);
    reference = form;
    if (!mainForm_) mainForm_ = form;
    form->Create();
  }

  TForm* MainForm() const { return mainForm_; }
  // Runs the message loop until the main form is closed; returns the exit status.
  int Run();

 private:
  std::unique_ptr<QApplication> app_;
  TForm* mainForm_ = nullptr;
};

// The one application object.
extern TApplication* Application;

}  // namespace vcl
