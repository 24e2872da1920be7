// The window's client area, fixed in size, between the menu bar and the status bar of the frame
// (MainWindow): the 65 controls over the tiled background with the logo, the routing of every user
// action to its field editor, list or button handler, "Store adjustments" and "Load defaults", and
// the link's view of the window (messages, view refresh, field populate, quit, transfer progress).
#pragma once

#include <QHash>
#include <QImage>
#include <QPixmap>
#include <QWidget>
#include <functional>

#include "link/link_context.h"
#include "link/program_state.h"
#include "link/window_port.h"
#include "res/string_table.h"
#include "ui/qt/artwork.h"
#include "ui/qt/client_area_size.h"
#include "ui/view_writes.h"
#include "ui/window_settings.h"

class QUndoStack;

namespace trimwerk::ui::qt {

class TransferProgress;

class ClientArea : public QWidget, public link::WindowPort {
  Q_OBJECT

 public:
  // Shows a message box: owner (this window or none), caption, text, icon.
  using MessagePresenter = std::function<void(QWidget* owner, const std::u16string& caption,
                                              const std::u16string& text, link::MessageIcon icon)>;
  // Asks a question: owner, caption, text, answers, the answer that changes nothing (what Escape
  // and the close button give); returns the answer's index or -1.
  using QuestionPresenter =
      std::function<int(QWidget* owner, const std::u16string& caption, const std::u16string& text,
                        const std::vector<std::u16string>& answers, int dismissAnswer)>;
  // Runs the load-defaults dialog; returns the model type 1..4, or 0 when cancelled.
  using DefaultsDialogRunner = std::function<int(QWidget* owner)>;

  // `state` and `strings` must outlive the window.
  ClientArea(link::ProgramState& state, const res::StringTable& strings, QWidget* parent = nullptr);
  ~ClientArea() override;

  // The link's sequences this window starts ("Store adjustments"); set once main has wired them.
  void setLink(link::LinkContext* link) { link_ = link; }

  // Replace the Qt message boxes or the dialog, for tests and for demonstrations.
  void setMessagePresenter(MessagePresenter presenter) { presenter_ = std::move(presenter); }
  void setDefaultsDialogRunner(DefaultsDialogRunner runner) { dialogRunner_ = std::move(runner); }
  void setQuestionPresenter(QuestionPresenter presenter) { questions_ = std::move(presenter); }

  // The pictures to paint, in place of the ones packed into the program.
  void setArtwork(WindowArtwork artwork) { artwork_ = std::move(artwork); }

  // The control with this id; null for an id that is no control.
  QWidget* control(int id) const { return controls_.value(id); }
  int controlCount() const { return static_cast<int>(controls_.size()); }

  // The controls marked as holding a value the ESC does not hold yet.
  const std::vector<int>& markedControls() const { return markedControls_; }

  // WindowPort
  void showMessage(link::MessageOwner owner, const std::u16string& caption,
                   const std::u16string& text, link::MessageIcon icon) override;
  void refreshView() override;
  void populateFields() override;
  void postQuit(int exitCode) override;
  void transferProgress(int done, int total) override;
  int askQuestion(const std::u16string& caption, const std::u16string& text,
                  const std::vector<std::u16string>& answers, int dismissAnswer) override;
  bool loadDefaultsInteractively() override;

  // "Store adjustments" and "Load defaults", as their buttons run them. loadDefaults() is true
  // when the dialog gave a model type and the defaults were loaded.
  void storeAdjustments();
  bool loadDefaults();

  // Takes `block` (a settings file's or a backup's, checked by the caller to suit the connected
  // ESC) into the window as settings to be stored; nothing is sent to the ESC.
  void takeBlock(const params::EscParameterBlock& block);

  // The history of the user's edits, for Undo and Redo. Every field left with a new value, every
  // choice, check box, radio button, pole-count step, "Load defaults" and block taken in (a file,
  // a backup, the ESC's values) is one step; undoing one changes only the window. A store keeps
  // the history (the window's settings stay what they were); a read that brings other settings
  // into the window starts it anew, since its steps were made for settings, or an ESC, that are
  // no longer there; a read that keeps the window's changes keeps their history too.
  QUndoStack* history() const { return history_; }

  // Sets what input control `controlId` edits back to the value the ESC holds, as one step; the
  // same for every setting. Nothing happens while the ESC's settings are not known.
  void revertToEsc(int controlId);
  void revertAllToEsc();

  // The link's sequences, for the frame's commands that run them.
  link::LinkContext* link() const { return link_; }
  link::ProgramState& state() const { return state_; }
  const res::StringTable& strings() const { return strings_; }

 signals:
  // A block write has completed and was read back identical; `length` bytes are now in the ESC.
  void blockWritten(int length);
  // The window has painted itself (its controls follow in the same pass).
  void painted();
  // The block, the session or what the ESC holds may have changed (a field left, a choice made,
  // defaults, a read, a store, a refresh).
  void blockChanged();
  // A typed value was not taken; `reason` says why and what the field kept.
  void entryRefused(const QString& reason);
  // A store ended with the block read back identical; `backup` holds the settings from before.
  void stored(const QString& backup);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void showEvent(QShowEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void connectControls();
  void applyWrites(const ui::ViewWrites& writes);
  void setControlEnabled(QWidget* control, bool enabled);
  void updateLabelColours();
  void updateRadioTabStops();
  void onFieldEntered(int id);
  void onFieldLeft(int id);
  void onPoleCountStepped();
  void onListActivated(int id, int index);
  void onButtonClicked(int id);
  void showPoleCountError();
  // Shows the block in the fields, as the field populate does.
  void showBlock();
  // Makes the edit from `before` one step of the history, unless it changed nothing or the
  // history started anew since `before` was taken (a read while a box of the edit was open).
  void recordEdit(const ui::WindowSettings& before, int epoch, int controlId);
  void restoreSettings(const ui::WindowSettings& settings);
  bool loadDefaultsFrom(bool recorded);
  void updateTooltips();
  // Marks the controls that differ from the ESC anew, and tells the frame.
  void blockHasChanged();
  std::uint32_t escTypeCode() const { return state_.session.escTypeCode(); }

  link::ProgramState& state_;
  const res::StringTable& strings_;
  link::LinkContext* link_ = nullptr;
  QHash<int, QWidget*> controls_;
  WindowArtwork artwork_;
  TransferProgress* progress_;
  MessagePresenter presenter_;
  QuestionPresenter questions_;
  DefaultsDialogRunner dialogRunner_;
  std::vector<int> markedControls_;  // controls whose value differs from the ESC's
  QUndoStack* history_;
  ui::WindowSettings historyEnd_;  // the window's settings as the history last left them
  int historyEpoch_ = 0;           // counts the times the history started anew or was walked
};

}  // namespace trimwerk::ui::qt
