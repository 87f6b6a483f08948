// Push buttons (with Return and Escape) and check boxes.
#include "framework/ui/buttons.h"

#include <QCheckBox>
#include <QPushButton>
#include <QShortcut>

#include "framework/base/runtime.h"
#include "framework/ui/graphics.h"

namespace fw {

// Wraps Qt's push button and check box as controls whose clicks run Action through Dispatch. The
// push button's key shortcuts and Push() both go through click(), so they end in the same clicked
// handler as the mouse. The Qt pointers are raw, so later calls test Widget() first, which turns
// null once the window has taken the widget with it.
PushButton::PushButton(Window& owner) : Control(owner), button_(new QPushButton) {
  button_->setAutoDefault(false);
  QObject::connect(button_, &QPushButton::clicked, button_, [this] {
    // Action is read at each click, so it may be assigned or replaced after construction; an empty
    // one is skipped.
    if (Action) Dispatch(Action);
  });
  auto press = [this] {
    if (Widget() && button_->isVisible() && button_->isEnabled()) button_->click();
  };
  // Shortcuts belong to the button's window, so each window's default and cancel are its own.
  for (int key : {int(Qt::Key_Return), int(Qt::Key_Enter)}) {
    auto* sc = new QShortcut(QKeySequence(key), button_);
    sc->setContext(Qt::WindowShortcut);
    sc->setEnabled(false);
    // SetDefault finds both shortcuts by this name, so the two strings must match.
    sc->setObjectName("default");
    QObject::connect(sc, &QShortcut::activated, button_, press);
  }
  auto* esc = new QShortcut(QKeySequence(Qt::Key_Escape), button_);
  esc->setContext(Qt::WindowShortcut);
  esc->setEnabled(false);
  esc->setObjectName("cancel");
  QObject::connect(esc, &QShortcut::activated, button_, press);
  SetWidget(button_);
}

void PushButton::SetCaption(const std::string& caption) {
  caption_ = caption;
  if (Widget()) button_->setText(QString::fromStdString(caption));
}

void PushButton::SetDefault(bool on) {
  default_ = on;
  if (!Widget()) return;
  button_->setDefault(on);
  for (auto* sc : button_->findChildren<QShortcut*>("default")) sc->setEnabled(on);
}

void PushButton::SetCancel(bool on) {
  cancel_ = on;
  if (!Widget()) return;
  for (auto* sc : button_->findChildren<QShortcut*>("cancel")) sc->setEnabled(on);
}

void PushButton::SetTextFont(const std::string& name) {
  font_ = name;
  ApplyFont();
}

void PushButton::SetTextSize(int pixels) {
  size_ = pixels;
  ApplyFont();
}

void PushButton::ApplyFont() {
  // Both stored values are applied together, so font and size may be set in either order.
  if (Widget()) button_->setFont(MakeFont(font_, size_));
}

void PushButton::Push() {
  // Unlike the key shortcuts, this also presses a hidden button.
  if (Widget() && button_->isEnabled()) button_->click();
}

CheckBox::CheckBox(Window& owner) : Control(owner), box_(new QCheckBox) {
  // clicked() comes from the user (or click()), never from setChecked().
  QObject::connect(box_, &QCheckBox::clicked, box_, [this] {
    if (Action) Dispatch(Action);
  });
  SetWidget(box_);
}

void CheckBox::SetCaption(const std::string& caption) {
  caption_ = caption;
  if (Widget()) box_->setText(QString::fromStdString(caption));
}

// The checked state lives only in the Qt box, so this reads false once the widget is gone.
bool CheckBox::Value() const { return Widget() && box_->isChecked(); }

void CheckBox::SetValue(bool on) {
  if (Widget()) box_->setChecked(on);
}

}  // namespace fw
