// Test dialogs: scripted answers to message, open and save dialogs, and a record of each shown.
#pragma once

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "framework/ui/dialogs.h"

namespace zwtest {

// A message dialog as it was shown: icon, texts and the captions of its visible buttons
// ("" for a hidden button).
struct ShownMessage {
  fw::DialogIcon icon = fw::DialogIcon::Note;
  std::string message;
  std::string explanation;
  std::string action;
  std::string cancel;
  std::string alternate;
};

// An open or save dialog as it was shown.
struct ShownFileDialog {
  bool save = false;
  fw::FileDialogRequest request;
};

// One line describing a shown message, for failure output.
std::string Describe(const ShownMessage& shown);

// Replaces the framework's dialogs for its lifetime. Each dialog takes the next scripted
// answer of its kind; a dialog with none fails the test and is cancelled. Nothing waits.
class ScriptedDialogs {
 public:
  using MessageAnswer = std::function<fw::DialogButtonRole(const ShownMessage&)>;

  ScriptedDialogs() : state_(std::make_shared<State>()) { fw::SetDialogs(std::make_shared<Fake>(state_)); }
  ~ScriptedDialogs() { fw::SetDialogs(nullptr); }
  ScriptedDialogs(const ScriptedDialogs&) = delete;
  ScriptedDialogs& operator=(const ScriptedDialogs&) = delete;

  ScriptedDialogs& AnswerMessage(fw::DialogButtonRole role) {
    state_->messageAnswers.push_back([role](const ShownMessage&) { return role; });
    return *this;
  }
  // The answer is computed while the dialog is "up" (to look at the program's state then).
  ScriptedDialogs& AnswerMessageWith(MessageAnswer answer) {
    state_->messageAnswers.push_back(std::move(answer));
    return *this;
  }
  // A path chooses that file; "" cancels.
  ScriptedDialogs& AnswerOpen(std::string path) {
    state_->openAnswers.push_back(std::move(path));
    return *this;
  }
  ScriptedDialogs& AnswerSave(std::string path) {
    state_->saveAnswers.push_back(std::move(path));
    return *this;
  }
  // Answers every unscripted message dialog with this role instead of failing.
  void AnswerAllMessages(fw::DialogButtonRole role) {
    state_->fallback = std::make_unique<fw::DialogButtonRole>(role);
  }

  const std::vector<ShownMessage>& Messages() const { return state_->messages; }
  const std::vector<ShownFileDialog>& FileDialogs() const { return state_->fileDialogs; }
  // Scripted answers not yet used.
  std::size_t Unused() const {
    return state_->messageAnswers.size() + state_->openAnswers.size() + state_->saveAnswers.size();
  }

 private:
  struct State {
    std::deque<MessageAnswer> messageAnswers;
    std::deque<std::string> openAnswers;
    std::deque<std::string> saveAnswers;
    std::unique_ptr<fw::DialogButtonRole> fallback;
    std::vector<ShownMessage> messages;
    std::vector<ShownFileDialog> fileDialogs;
  };

  class Fake : public fw::Dialogs {
   public:
    explicit Fake(std::shared_ptr<State> state) : state_(std::move(state)) {}
    fw::DialogButtonRole ShowMessage(const fw::MessageDialog& d) override {
      ShownMessage shown;
      shown.icon = d.Icon();
      shown.message = d.Message();
      shown.explanation = d.Explanation();
      if (d.ActionButton().Visible()) shown.action = d.ActionButton().Caption();
      if (d.CancelButton().Visible()) shown.cancel = d.CancelButton().Caption();
      if (d.AlternateActionButton().Visible()) shown.alternate = d.AlternateActionButton().Caption();
      state_->messages.push_back(shown);
      if (state_->messageAnswers.empty()) {
        if (state_->fallback) return *state_->fallback;
        ADD_FAILURE() << "unexpected message dialog: " << Describe(shown);
        return fw::DialogButtonRole::Cancel;
      }
      MessageAnswer answer = std::move(state_->messageAnswers.front());
      state_->messageAnswers.pop_front();
      return answer(shown);
    }
    std::string ShowOpen(const fw::FileDialogRequest& r) override {
      return File(false, r, state_->openAnswers);
    }
    std::string ShowSave(const fw::FileDialogRequest& r) override {
      return File(true, r, state_->saveAnswers);
    }

   private:
    std::string File(bool save, const fw::FileDialogRequest& r, std::deque<std::string>& answers) {
      state_->fileDialogs.push_back({save, r});
      if (answers.empty()) {
        ADD_FAILURE() << "unexpected " << (save ? "save" : "open") << " dialog: " << r.title;
        return "";
      }
      std::string path = std::move(answers.front());
      answers.pop_front();
      return path;
    }
    std::shared_ptr<State> state_;
  };

  std::shared_ptr<State> state_;
};

}  // namespace zwtest
