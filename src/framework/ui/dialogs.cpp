// Dialogs of the framework: the Qt dialogs behind the injectable interface.
#include "framework/ui/dialogs.h"

#include <QApplication>
#include <QEventLoop>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>

#include "framework/ui/frame.h"
#include "framework/ui/messagetext.h"
#include "framework/ui/modality.h"
#include "framework/ui/window.h"

namespace fw {
namespace {

// Counts the dialog's own loop as a modal loop, so that open requests wait for it.
class ModalScope {
 public:
  // Entering and leaving pair up by scope, so the count drops again however the block around
  // exec() ends.
  ModalScope() { detail::EnterModalLoop(nullptr); }
  ~ModalScope() { detail::LeaveModalLoop(nullptr); }
  // A copy would leave the modal loop a second time for a single entry.
  ModalScope(const ModalScope&) = delete;
  ModalScope& operator=(const ModalScope&) = delete;
};

// Builds Qt's filter text: "Zindlewick File" with ".pant" or "pant" gives "Zindlewick File
// (*.pant)", and with no name "pant (*.pant)". An empty extension gives an empty string, which Run
// takes as no filter.
QString NameFilter(const DialogFileType& type) {
  if (type.extension.empty()) return QString();
  QString ext = QString::fromStdString(type.extension);
  if (ext.startsWith('.')) ext.remove(0, 1);
  const QString name = type.name.empty() ? ext : QString::fromStdString(type.name);
  return name + " (*." + ext + ")";
}

class QtDialogs : public Dialogs {
 public:
  DialogButtonRole ShowMessage(const MessageDialog& d) override {
    // Once quitting is requested no box opens, and the caller gets the same answer as from a
    // cancelled one.
    if (detail::QuitRequested()) return DialogButtonRole::Cancel;
    QMessageBox box;
    // Without this Qt guesses the format, and a message that looks like markup would be rendered
    // as rich text.
    box.setTextFormat(Qt::PlainText);
    box.setIcon(d.Icon() == DialogIcon::Note      ? QMessageBox::Information
                : d.Icon() == DialogIcon::Caution ? QMessageBox::Warning
                                                  : QMessageBox::Critical);
    const int longestWord = detail::LongestMessageWord(box.screen());
    box.setText(detail::ElideLongWords(QString::fromStdString(d.Message()), box.font(), longestWord));
    box.setInformativeText(
        detail::ElideLongWords(QString::fromStdString(d.Explanation()), box.font(), longestWord));
    box.setWindowModality(Qt::ApplicationModal);
    // A thin border like the game's other modal dialogs, above the window it belongs to.
    detail::FrameDialog(&box, false);
    detail::BelongToActiveWindow(&box);
    // These stay null for hidden buttons, which matters when the pressed one is looked up below.
    QPushButton* action = nullptr;
    QPushButton* cancel = nullptr;
    QPushButton* alternate = nullptr;
    if (d.ActionButton().Visible())
      action = box.addButton(QString::fromStdString(d.ActionButton().Caption()), QMessageBox::AcceptRole);
    if (d.AlternateActionButton().Visible())
      alternate = box.addButton(QString::fromStdString(d.AlternateActionButton().Caption()),
                                QMessageBox::DestructiveRole);
    if (d.CancelButton().Visible())
      cancel = box.addButton(QString::fromStdString(d.CancelButton().Caption()), QMessageBox::RejectRole);
    if (action) box.setDefaultButton(action);
    // With no cancel button shown, Qt picks the escape button itself: a box with a single button
    // takes that one, so Escape on a plain "OK" notice returns Action.
    if (cancel) box.setEscapeButton(cancel);
    {
      ModalScope scope;
      box.exec();
    }
    QAbstractButton* pressed = box.clickedButton();
    // The null test comes first because a hidden button is null too: with the alternate hidden, a
    // box closed without a click would otherwise count as Alternate.
    if (pressed && pressed == action) return DialogButtonRole::Action;
    if (pressed && pressed == alternate) return DialogButtonRole::Alternate;
    return DialogButtonRole::Cancel;
  }

  std::string ShowOpen(const FileDialogRequest& r) override { return Run(r, QFileDialog::AcceptOpen); }
  std::string ShowSave(const FileDialogRequest& r) override { return Run(r, QFileDialog::AcceptSave); }

 private:
  static std::string Run(const FileDialogRequest& r, QFileDialog::AcceptMode mode) {
    // An empty path is how both ShowModal methods recognise a cancelled dialog.
    if (detail::QuitRequested()) return "";
    QFileDialog dialog;
    // Qt's own dialog: the same on every desktop, and it honours the modality it is given.
    dialog.setOption(QFileDialog::DontUseNativeDialog, true);
    dialog.setAcceptMode(mode);
    // Opening accepts only a file that exists; saving also accepts a new name.
    dialog.setFileMode(mode == QFileDialog::AcceptOpen ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    dialog.setWindowModality(Qt::ApplicationModal);
    detail::FrameDialog(&dialog, true);
    detail::BelongToActiveWindow(&dialog);
    if (!r.title.empty()) dialog.setWindowTitle(QString::fromStdString(r.title));
    if (!r.promptText.empty()) dialog.setLabelText(QFileDialog::Accept, QString::fromStdString(r.promptText));
    const QString filter = NameFilter(r.filter);
    if (!filter.isEmpty()) {
      dialog.setNameFilter(filter);
      if (mode == QFileDialog::AcceptSave) {
        QString ext = QString::fromStdString(r.filter.extension);
        if (ext.startsWith('.')) ext.remove(0, 1);
        // Qt adds this to a name typed without a suffix, so "garden" is saved as "garden.pant".
        dialog.setDefaultSuffix(ext);
      }
    }
    if (!r.initialDirectory.empty()) dialog.setDirectory(QString::fromStdString(r.initialDirectory));
    // Selected after the folder is set, so that a bare name is taken within that folder.
    if (!r.suggestedFileName.empty()) dialog.selectFile(QString::fromStdString(r.suggestedFileName));
    int result = 0;
    {
      ModalScope scope;
      result = dialog.exec();
    }
    if (result != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return "";
    // Neither file mode allows several files, so the first is the whole choice.
    return dialog.selectedFiles().first().toStdString();
  }
};

// Null until dialogs are installed or first needed; being a local static, it is ready whenever it
// is first called.
std::shared_ptr<Dialogs>& Installed() {
  static std::shared_ptr<Dialogs> dialogs;
  return dialogs;
}

}  // namespace

void SetDialogs(std::shared_ptr<Dialogs> dialogs) { Installed() = std::move(dialogs); }

// Creates Qt's dialogs on first use and again after SetDialogs(nullptr). The reference holds only
// while the same dialogs stay installed.
Dialogs& CurrentDialogs() {
  if (!Installed()) Installed() = std::make_shared<QtDialogs>();
  return *Installed();
}

MessageDialog::MessageDialog() = default;

// The result points into this object, so it is valid only as long as the MessageDialog and can be
// compared by address.
MessageDialogButton* MessageDialog::ShowModal() {
  // Hold the dialogs while asking: a test or the program may install others meanwhile.
  std::shared_ptr<Dialogs> keep = Installed();
  switch (CurrentDialogs().ShowMessage(*this)) {
    case DialogButtonRole::Action:
      return &action_;
    case DialogButtonRole::Alternate:
      return &alternate_;
    case DialogButtonRole::Cancel:
      break;
  }
  // Also the answer when the cancel button was never visible, as when quitting.
  return &cancel_;
}

std::shared_ptr<FolderItem> OpenDialog::ShowModal() {
  std::shared_ptr<Dialogs> keep = Installed();
  const std::string path = CurrentDialogs().ShowOpen(request_);
  if (path.empty()) return nullptr;
  return std::make_shared<FolderItem>(std::filesystem::path(path));
}

// Works as OpenDialog::ShowModal does, but with Qt's dialogs the file returned need not exist yet.
std::shared_ptr<FolderItem> SaveAsDialog::ShowModal() {
  std::shared_ptr<Dialogs> keep = Installed();
  const std::string path = CurrentDialogs().ShowSave(request_);
  if (path.empty()) return nullptr;
  return std::make_shared<FolderItem>(std::filesystem::path(path));
}

}  // namespace fw
