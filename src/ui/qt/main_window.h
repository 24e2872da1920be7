// The program's top-level window, the frame around the client area: the menu bar (settings files,
// backups, the ESC's commands, help), the status bar (connection, changes not stored, the last
// store, why an entry was refused), files dropped onto the window, and the question when the
// window closes with changes not stored. The fixed area of 65 controls between the two bars is
// ClientArea, unchanged.
//
// A plain widget with the two bars in a vertical layout, not a QMainWindow: the frame has no
// tool bars or docks, and QMainWindow's layout machinery cost a third of a megabyte of memory at
// start-up for nothing. Nor does hovering a menu command wipe the status bar's last message, as
// QMainWindow's status tips would.
#pragma once

#include <QKeySequence>
#include <QWidget>
#include <functional>

#include "link/program_state.h"
#include "res/string_table.h"
#include "settings/settings_file.h"
#include "ui/qt/client_area.h"

class QAction;
class QDialog;
class QLabel;
class QMenu;
class QMenuBar;
class QStatusBar;

namespace trimwerk::ui::qt {

class MainWindow : public QWidget {
  Q_OBJECT

 public:
  enum class FileQuestion { Open, SaveAs, Compare, Trace };
  // Asks for a file name (empty: cancelled); `suggested` is a name to start from.
  using FileChooser =
      std::function<QString(QWidget* owner, FileQuestion question, const QString& suggested)>;
  // Runs a modal dialog; tests read and press its controls instead.
  using DialogRunner = std::function<void(QDialog& dialog)>;

  enum class Command {
    OpenSettings,
    SaveSettingsAs,
    CompareWithFile,
    Backups,
    Quit,
    ReadAgain,
    ShowChanges,
    LoadDefaults,
    StoreAdjustments,
    AdapterTrace,
    AdapterAccess,
    About,
    Undo,
    Redo,
    RevertSetting,
    RevertAll,
    Keyboard,
    PlugToggle,
  };

  // Starts the adapter trace into a file (returns why not, or an empty text) and stops it.
  struct TraceControl {
    std::function<QString(const QString& file)> start;
    std::function<void()> stop;
  };

  // `state` and `strings` must outlive the window.
  MainWindow(link::ProgramState& state, const res::StringTable& strings, QWidget* parent = nullptr);
  ~MainWindow() override;

  // The client area between the bars; it lives as long as the frame.
  ClientArea& clientArea() const { return *clientArea_; }
  QMenuBar* menuBar() const { return menuBar_; }
  QStatusBar* statusBar() const { return statusBar_; }
  QAction* action(Command command) const;

  void setFileChooser(FileChooser chooser) { chooser_ = std::move(chooser); }
  void setDialogRunner(DialogRunner runner) { runDialog_ = std::move(runner); }
  // Offers the demonstration's "Unplug or plug in the simulated adapter" (Ctrl+U) in the ESC menu.
  void setPlugToggle(std::function<void()> toggle);
  // Offers "Save adapter trace"; `runningFile` names the trace that runs already (--trace).
  void setTraceControl(TraceControl control, const QString& runningFile = {});

  // The commands of the menus.
  void openSettings();
  bool openSettingsFile(const QString& path);
  // Opens `path` as File > Open does, for a file given on the command line (or by the desktop):
  // at once while an ESC is connected (refused, naming both, when it is another), else held until
  // an ESC that it fits is connected. A file that cannot be read is told at once.
  void openSettingsFileWhenEscConnected(const QString& path);
  // The file held until its ESC is connected; empty when none.
  QString heldSettingsFile() const { return heldFile_; }
  void saveSettingsAs();
  bool saveSettingsFile(const QString& path);
  void compareWithFile();
  void showBackups();
  void readAgain();
  void showChanges();
  void toggleAdapterTrace();
  void showAdapterAccess();
  void showAbout();
  void showKeyboard();
  void undo();
  void redo();
  // Reverts the setting of the control that has the keyboard focus (or had it last).
  void revertSetting();
  void revertAll();

  // Commits the field being edited, as leaving it would: its typed text becomes a change.
  void commitFieldBeingEdited();

  // What the status bar shows: the connection, the changes not stored, and the last message.
  QString connectionText() const;
  QString changesText() const;
  QString messageText() const;

 protected:
  void closeEvent(QCloseEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dropEvent(QDropEvent* event) override;

 private:
  void buildMenus();
  QMenu* addMenu(res::TextId titleId);
  QAction* addCommand(QMenu* menu, Command command, res::TextId textId,
                      void (MainWindow::*handler)(), const QKeySequence& keys = {});
  void updateStatus();
  void tell(const std::u16string& text, link::MessageIcon icon);
  QString text(res::TextId id) const;
  std::u16string escName(const settings::EscRecord& esc, std::uint16_t blockLength) const;
  void openHeldFileIfItsEscIsThere();
  void runDifferences(const params::EscParameterBlock& before,
                      const params::EscParameterBlock& after, const QString& beforeTitle);

  link::ProgramState& state_;
  const res::StringTable& strings_;
  ClientArea* clientArea_;
  QMenuBar* menuBar_;
  QStatusBar* statusBar_;
  QLabel* connection_;
  QLabel* changes_;
  QHash<int, QAction*> actions_;
  FileChooser chooser_;
  DialogRunner runDialog_;
  TraceControl trace_;
  QString traceFile_;  // the trace being written; empty when none
  QMenu* escMenu_ = nullptr;
  std::function<void()> plugToggle_;
  int revertControl_ = -1;  // the input control that had the focus last
  QString heldFile_;        // opens once an ESC it fits is connected
  bool heldCheckQueued_ = false;
};

}  // namespace trimwerk::ui::qt
