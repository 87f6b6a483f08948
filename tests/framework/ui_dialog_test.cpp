// Tests of dialogs: the message dialog's buttons, the file dialogs, and Qt's default behind them.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QScreen>
#include <QTimer>
#include <functional>
#include <memory>

#include "framework/ui/dialogs.h"
#include "support/scripted_dialogs.h"

namespace {

// ShowModal is expected to return the address of one of the dialog's own buttons, so the results
// are compared as pointers. The three calls on the same dialog take the queued answers in order:
// action, alternate, cancel.
TEST(MessageDialogTest, DefaultsAndThePressedButton) {
  zwtest::ScriptedDialogs dialogs;
  dialogs.AnswerMessage(fw::DialogButtonRole::Action)
      .AnswerMessage(fw::DialogButtonRole::Alternate)
      .AnswerMessage(fw::DialogButtonRole::Cancel);
  fw::MessageDialog d;
  EXPECT_EQ(d.ActionButton().Caption(), "OK");
  EXPECT_TRUE(d.ActionButton().Visible());
  EXPECT_EQ(d.CancelButton().Caption(), "Cancel");
  EXPECT_FALSE(d.CancelButton().Visible());
  EXPECT_FALSE(d.AlternateActionButton().Visible());
  d.SetIcon(fw::DialogIcon::Caution);
  d.SetMessage("Save first?");
  d.SetExplanation("You haven't saved.");
  d.ActionButton().SetCaption("Save");
  d.CancelButton().SetVisible(true);
  d.AlternateActionButton().SetVisible(true);
  EXPECT_EQ(d.ShowModal(), &d.ActionButton());
  EXPECT_EQ(d.ShowModal(), &d.AlternateActionButton());
  EXPECT_EQ(d.ShowModal(), &d.CancelButton());
  // A fatal check, because the lines below index the first entry.
  ASSERT_EQ(dialogs.Messages().size(), 3u);
  const zwtest::ShownMessage& shown = dialogs.Messages()[0];
  EXPECT_EQ(shown.icon, fw::DialogIcon::Caution);
  EXPECT_EQ(shown.message, "Save first?");
  EXPECT_EQ(shown.explanation, "You haven't saved.");
  EXPECT_EQ(shown.action, "Save");
  EXPECT_EQ(shown.cancel, "Cancel");
  // This caption was never set above, so it is the alternate button's default.
  EXPECT_EQ(shown.alternate, "Don't Save");
}

TEST(FileDialogTest, ChosenFileOrNilOnCancel) {
  zwtest::ScriptedDialogs dialogs;
  dialogs.AnswerOpen("/games/one.pant").AnswerSave("").AnswerSave("/games/two.pant");
  fw::OpenDialog open;
  open.SetFilter({"Zindlewick File", ".pant"});
  auto chosen = open.ShowModal();
  ASSERT_NE(chosen, nullptr);
  EXPECT_EQ(chosen->NativePath(), "/games/one.pant");
  fw::SaveAsDialog save;
  save.SetSuggestedFileName("Untitled.pant");
  EXPECT_EQ(save.ShowModal(), nullptr);
  ASSERT_NE(save.ShowModal(), nullptr);
  // The cancelled save is recorded too: entry 0 is the open, entry 1 the cancelled save, entry 2
  // the save that gave a file.
  ASSERT_EQ(dialogs.FileDialogs().size(), 3u);
  EXPECT_FALSE(dialogs.FileDialogs()[0].save);
  EXPECT_EQ(dialogs.FileDialogs()[0].request.filter.extension, ".pant");
  EXPECT_TRUE(dialogs.FileDialogs()[1].save);
  EXPECT_EQ(dialogs.FileDialogs()[1].request.suggestedFileName, "Untitled.pant");
  EXPECT_EQ(dialogs.Unused(), 0u);
}

// Hands Qt's message box to `answer` from the event loop as soon as it is up (no waiting).
void AnswerWhenUp(std::function<void(QMessageBox&)> answer) {
  // The function must outlive this call and be able to schedule itself again, so it holds a shared
  // pointer to itself. That cycle keeps it alive until it is cleared after the answer.
  auto poll = std::make_shared<std::function<void()>>();
  *poll = [poll, answer = std::move(answer)] {
    // The cast gives null both when nothing modal is up and when the modal widget is of another
    // type; either way the next pass tries again.
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (!box) {
      // The timer gets its own copy of the function, so clearing the shared one later does not
      // destroy the code that is running.
      QTimer::singleShot(0, *poll);
      return;
    }
    answer(*box);
    *poll = nullptr;
  };
  // Even the first look is deferred, since the caller opens the box only after this returns.
  QTimer::singleShot(0, *poll);
}

// Qt's message box behind the interface: its buttons map back to the roles. The box is
// answered from the event loop as soon as it is up (no waiting).
TEST(QtDialogsTest, MessageBoxButtonsMapToRoles) {
  const struct {
    const char* press;
    fw::DialogButtonRole role;
  } cases[] = {{"Save", fw::DialogButtonRole::Action},
               {"Don't Save", fw::DialogButtonRole::Alternate},
               {"Cancel", fw::DialogButtonRole::Cancel}};
  for (const auto& c : cases) {
    fw::MessageDialog d;
    d.SetMessage("Quit?");
    d.ActionButton().SetCaption("Save");
    d.CancelButton().SetVisible(true);
    d.AlternateActionButton().SetVisible(true);
    QString text;
    // Must be scheduled before ShowModal, which blocks until a button is pressed. Capturing locals
    // by reference works because they outlive that call.
    AnswerWhenUp([&](QMessageBox& box) {
      text = box.text();
      // The caption must match exactly; with no match nothing is clicked and ShowModal keeps
      // waiting.
      for (QAbstractButton* b : box.buttons())
        if (b->text() == c.press) b->click();
    });
    fw::MessageDialogButton* pressed = d.ShowModal();
    EXPECT_EQ(text, "Quit?");
    const fw::MessageDialogButton* expected = c.role == fw::DialogButtonRole::Action ? &d.ActionButton()
                                              : c.role == fw::DialogButtonRole::Alternate
                                                  ? &d.AlternateActionButton()
                                                  : &d.CancelButton();
    EXPECT_EQ(pressed, expected) << c.press;
  }
}

// Guards the fault where a garbage or 65,000-byte open request gave a message wider than the
// screen: a name too long for a dialog is shortened in its middle, the system's words stay.
TEST(QtDialogsTest, ALongNameInAMessageIsElidedToFitTheScreen) {
  std::string garbage;
  // Bytes run from 33 to 252, starting 33, 70, 107, 144. The fourth is a stray UTF-8 continuation
  // byte, so decoding has to cope with invalid text as well as length.
  for (int i = 0; i < 65000; ++i) garbage.push_back(static_cast<char>(33 + (i * 37) % 220));
  const std::string names[] = {std::string(65000, 'x'), garbage};
  for (const std::string& name : names) {
    fw::MessageDialog d;
    d.SetMessage("\"" + name + "\" could not be opened.");
    d.SetExplanation("Cannot open \"/home/p/" + name + "\".\nNothing has been changed.");
    QString text, explanation;
    int width = 0, screenWidth = 0;
    // Everything is read before the click, while the box is still on screen and has a real size.
    AnswerWhenUp([&](QMessageBox& box) {
      text = box.text();
      explanation = box.informativeText();
      width = box.frameGeometry().width();
      screenWidth = box.screen()->availableGeometry().width();
      // The result is ignored here, so whichever button comes first will do to end ShowModal.
      box.buttons().front()->click();
    });
    d.ShowModal();
    EXPECT_LE(width, screenWidth);
    // Unshortened, the message with the x name would be 65,023 characters: the opening quote, the
    // name and 22 more.
    EXPECT_LT(text.size(), 200);
    // The name's first three characters must survive; for the garbage name these are "!Fk".
    EXPECT_TRUE(text.startsWith("\"" + QString::fromStdString(name).left(3))) << text.toStdString();
    // U+2026 is the ellipsis that marks the cut.
    EXPECT_TRUE(text.contains(QChar(0x2026))) << text.toStdString();
    EXPECT_TRUE(text.endsWith("\" could not be opened.")) << text.toStdString();
    EXPECT_TRUE(explanation.startsWith("Cannot open \"/home/p/")) << explanation.toStdString();
    EXPECT_TRUE(explanation.endsWith("\".\nNothing has been changed.")) << explanation.toStdString();
  }
}

}  // namespace
