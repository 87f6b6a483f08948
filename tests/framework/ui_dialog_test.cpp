// Tests of dialogs: the message dialog's buttons, the file dialogs, and Qt's default behind them.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTimer>

#include "framework/ui/dialogs.h"
#include "support/scripted_dialogs.h"

namespace {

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
  ASSERT_EQ(dialogs.Messages().size(), 3u);
  const zwtest::ShownMessage& shown = dialogs.Messages()[0];
  EXPECT_EQ(shown.icon, fw::DialogIcon::Caution);
  EXPECT_EQ(shown.message, "Save first?");
  EXPECT_EQ(shown.explanation, "You haven't saved.");
  EXPECT_EQ(shown.action, "Save");
  EXPECT_EQ(shown.cancel, "Cancel");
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
  ASSERT_EQ(dialogs.FileDialogs().size(), 3u);
  EXPECT_FALSE(dialogs.FileDialogs()[0].save);
  EXPECT_EQ(dialogs.FileDialogs()[0].request.filter.extension, ".pant");
  EXPECT_TRUE(dialogs.FileDialogs()[1].save);
  EXPECT_EQ(dialogs.FileDialogs()[1].request.suggestedFileName, "Untitled.pant");
  EXPECT_EQ(dialogs.Unused(), 0u);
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
    std::function<void()> answer;
    answer = [&] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      if (!box) {
        QTimer::singleShot(0, answer);
        return;
      }
      text = box->text();
      for (QAbstractButton* b : box->buttons())
        if (b->text() == c.press) b->click();
    };
    QTimer::singleShot(0, answer);
    fw::MessageDialogButton* pressed = d.ShowModal();
    EXPECT_EQ(text, "Quit?");
    const fw::MessageDialogButton* expected = c.role == fw::DialogButtonRole::Action ? &d.ActionButton()
                                              : c.role == fw::DialogButtonRole::Alternate
                                                  ? &d.AlternateActionButton()
                                                  : &d.CancelButton();
    EXPECT_EQ(pressed, expected) << c.press;
  }
}

}  // namespace
