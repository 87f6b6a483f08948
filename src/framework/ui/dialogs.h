// Dialogs of the framework: message dialogs and the open and save dialogs, behind one
// interface that tests replace with scripted answers.
#pragma once

#include <memory>
#include <string>

#include "framework/base/files.h"

namespace fw {

// The icon a message dialog shows.
enum class DialogIcon { Note, Caution, Stop };

// Which of a message dialog's buttons the player pressed.
enum class DialogButtonRole { Action, Cancel, Alternate };

// One button of a message dialog.
class MessageDialogButton {
 public:
  MessageDialogButton(std::string caption, bool visible) : caption_(std::move(caption)), visible_(visible) {}
  const std::string& Caption() const { return caption_; }
  void SetCaption(const std::string& caption) { caption_ = caption; }
  bool Visible() const { return visible_; }
  void SetVisible(bool visible) { visible_ = visible; }

 private:
  std::string caption_;
  bool visible_;
};

// A question or notice to the player with up to three buttons; ShowModal returns the button
// pressed (compare it with &ActionButton() and so on).
class MessageDialog {
 public:
  MessageDialog();
  DialogIcon Icon() const { return icon_; }
  void SetIcon(DialogIcon icon) { icon_ = icon; }
  const std::string& Message() const { return message_; }
  void SetMessage(const std::string& text) { message_ = text; }
  const std::string& Explanation() const { return explanation_; }
  void SetExplanation(const std::string& text) { explanation_ = text; }
  // Default captions "OK" (shown), "Cancel" (hidden) and "Don't Save" (hidden).
  MessageDialogButton& ActionButton() { return action_; }
  MessageDialogButton& CancelButton() { return cancel_; }
  MessageDialogButton& AlternateActionButton() { return alternate_; }
  const MessageDialogButton& ActionButton() const { return action_; }
  const MessageDialogButton& CancelButton() const { return cancel_; }
  const MessageDialogButton& AlternateActionButton() const { return alternate_; }

  // Shows the dialog modally (the event loop goes on) and returns the pressed button.
  MessageDialogButton* ShowModal();

 private:
  DialogIcon icon_ = DialogIcon::Note;
  std::string message_;
  std::string explanation_;
  MessageDialogButton action_{"OK", true};
  MessageDialogButton cancel_{"Cancel", false};
  MessageDialogButton alternate_{"Don't Save", false};
};

// A document type as a file dialog filters it: "Zindlewick File" and ".pant".
struct DialogFileType {
  std::string name;
  std::string extension;  // with or without the leading dot
};

// What an open or save dialog is asked: title, prompt, filter, starting folder, name.
struct FileDialogRequest {
  std::string title;
  std::string promptText;
  DialogFileType filter;
  std::string initialDirectory;   // empty: the platform's choice
  std::string suggestedFileName;  // save dialogs only
};

// The dialogs of the platform. The default shows Qt's; tests install scripted answers.
class Dialogs {
 public:
  virtual ~Dialogs() = default;
  virtual DialogButtonRole ShowMessage(const MessageDialog& dialog) = 0;
  // The chosen file's path, or "" when cancelled.
  virtual std::string ShowOpen(const FileDialogRequest& request) = 0;
  virtual std::string ShowSave(const FileDialogRequest& request) = 0;
};

// Installs the dialogs every later dialog goes through; nullptr restores Qt's.
void SetDialogs(std::shared_ptr<Dialogs> dialogs);
Dialogs& CurrentDialogs();

// Asks for a document to open.
class OpenDialog {
 public:
  void SetTitle(const std::string& title) { request_.title = title; }
  void SetPromptText(const std::string& text) { request_.promptText = text; }
  void SetFilter(const DialogFileType& type) { request_.filter = type; }
  void SetInitialDirectory(const FolderItem& folder) { request_.initialDirectory = folder.NativePath(); }
  const FileDialogRequest& Request() const { return request_; }
  // The chosen file, or nullptr when cancelled.
  std::shared_ptr<FolderItem> ShowModal();

 private:
  FileDialogRequest request_;
};

// Asks where to save a document.
class SaveAsDialog {
 public:
  void SetTitle(const std::string& title) { request_.title = title; }
  void SetPromptText(const std::string& text) { request_.promptText = text; }
  void SetFilter(const DialogFileType& type) { request_.filter = type; }
  void SetInitialDirectory(const FolderItem& folder) { request_.initialDirectory = folder.NativePath(); }
  void SetSuggestedFileName(const std::string& name) { request_.suggestedFileName = name; }
  const FileDialogRequest& Request() const { return request_; }
  // The chosen file, or nullptr when cancelled.
  std::shared_ptr<FolderItem> ShowModal();

 private:
  FileDialogRequest request_;
};

}  // namespace fw
