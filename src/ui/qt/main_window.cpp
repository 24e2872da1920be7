#include "ui/qt/main_window.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDateTime>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QLabel>
#include <QLayout>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QStatusBar>
#include <QUndoStack>
#include <QVBoxLayout>
#include <QtGlobal>
#include <utility>

#include "hid/hid_library.h"
#include "link/block_transfer.h"
#include "link/connection.h"
#include "link/message_text.h"
#include "link/out_of_range_question.h"
#include "link/settings_snapshot.h"
#include "program_version.h"
#include "res/text_id.h"
#include "settings/backup_folder.h"
#include "settings/block_differences.h"
#include "settings/file_fit.h"
#include "settings/utf8_path.h"
#include "ui/field_bindings.h"
#include "ui/qt/adapter_access_dialog.h"
#include "ui/qt/backups_dialog.h"
#include "ui/qt/client_area_size.h"
#include "ui/qt/control_factory.h"
#include "ui/qt/differences_dialog.h"
#include "ui/qt/keyboard_dialog.h"
#include "ui/qt/qt_text.h"

namespace trimwerk::ui::qt {
namespace {

// The extension of the settings files the program saves; older files end in ".json" alone.
constexpr char kSettingsFileExtension[] = ".trimwerk.json";
constexpr int kStatusLabelMargin = 8;

std::filesystem::path localPath(const QString& path) {
  return settings::pathFromUtf8(path.toStdString());
}

QString askForFile(QWidget* owner, MainWindow::FileQuestion question, const QString& suggested,
                   const QString& filter) {
  if (question == MainWindow::FileQuestion::SaveAs || question == MainWindow::FileQuestion::Trace)
    return QFileDialog::getSaveFileName(owner, {}, suggested, filter);
  return QFileDialog::getOpenFileName(owner, {}, suggested, filter);
}

}  // namespace

MainWindow::MainWindow(link::ProgramState& state, const res::StringTable& strings, QWidget* parent)
    : QWidget(parent),
      state_(state),
      strings_(strings),
      clientArea_(new ClientArea(state, strings)),
      menuBar_(new QMenuBar(this)),
      statusBar_(new QStatusBar(this)),
      connection_(new QLabel(this)),
      changes_(new QLabel(this)),
      runDialog_([](QDialog& dialog) { dialog.exec(); }) {
  setObjectName(QStringLiteral("TrimwerkFrame"));
  chooser_ = [this](QWidget* owner, FileQuestion question, const QString& suggested) {
    const QString filter =
        text(question == FileQuestion::Trace ? res::TextId::TracesFilter
                                             : res::TextId::SettingsFilesFilter) +
        QStringLiteral(";;") + text(res::TextId::AllFilesFilter);
    return askForFile(owner, question, suggested, filter);
  };
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->setMenuBar(menuBar_);
  layout->addWidget(clientArea_);
  layout->addWidget(statusBar_);
  setWindowTitle(clientArea_->windowTitle());
  setWindowIcon(clientArea_->windowIcon());
  connect(clientArea_, &QWidget::windowTitleChanged, this, &QWidget::setWindowTitle);
  setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                 Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
  // Bars, menus and the frame's dialogs keep the desktop's font and size: only the client area
  // sets its own, the small one its fixed layout is made for.
  buildMenus();
  statusBar()->setSizeGripEnabled(false);
  for (QLabel* label : {changes_, connection_})
    label->setContentsMargins(kStatusLabelMargin, 0, kStatusLabelMargin, 0);
  statusBar()->addPermanentWidget(changes_);
  statusBar()->addPermanentWidget(connection_);
  // The client area keeps its size; the frame is exactly as large as it with its bars.
  layout->setSizeConstraint(QLayout::SetFixedSize);
  setAcceptDrops(true);

  connect(clientArea_, &ClientArea::blockChanged, this, &MainWindow::updateStatus);
  // A file held for its ESC is looked at once the event that may have brought the ESC is over:
  // never inside the link's sequences and their questions.
  connect(clientArea_, &ClientArea::blockChanged, this, [this] {
    if (heldFile_.isEmpty() || heldCheckQueued_)
      return;
    heldCheckQueued_ = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
          heldCheckQueued_ = false;
          openHeldFileIfItsEscIsThere();
        },
        Qt::QueuedConnection);
  });
  connect(clientArea_, &ClientArea::entryRefused, this,
          [this](const QString& reason) { statusBar()->showMessage(reason); });
  connect(clientArea_, &ClientArea::stored, this, [this](const QString& backup) {
    const auto seconds =
        std::chrono::duration_cast<std::chrono::seconds>(state_.clock().time_since_epoch());
    const QString time =
        QDateTime::fromSecsSinceEpoch(seconds.count()).toString(QStringLiteral("HH:mm:ss"));
    const std::u16string timeText = time.toStdU16String();
    const std::u16string backupText = backup.toStdU16String();
    // An ESC that held no valid settings had nothing to back up: no empty name.
    statusBar()->showMessage(qtText(
        backup.isEmpty()
            ? link::formatText(strings_.load(res::TextId::StoredWithoutBackup),
                               {std::u16string_view(timeText)})
            : link::formatText(strings_.load(res::TextId::Stored),
                               {std::u16string_view(timeText), std::u16string_view(backupText)})));
  });
  updateStatus();
}

MainWindow::~MainWindow() {
  // The client area outlives this object's own destructor (QWidget deletes it later), and a field
  // that loses the focus as the window goes commits its text and tells of the change: no frame
  // may hear that any more.
  clientArea_->disconnect(this);
}

QString MainWindow::text(res::TextId id) const {
  return qtText(strings_.load(id));
}

void MainWindow::tell(const std::u16string& message, link::MessageIcon icon) {
  clientArea_->showMessage(link::MessageOwner::MainWindow,
                           strings_.load(res::TextId::EscSettingsCaption), message, icon);
}

QAction* MainWindow::addCommand(QMenu* menu, Command command, res::TextId textId,
                                void (MainWindow::*handler)(), const QKeySequence& keys) {
  QAction* added = menu->addAction(text(textId));
  // Set here, not left to the platform's standard keys, which differ between desktops (Save As
  // has none on some) and so could not be promised in the manual.
  added->setShortcut(keys);
  connect(added, &QAction::triggered, this, [this, handler] {
    commitFieldBeingEdited();
    (this->*handler)();
  });
  actions_.insert(static_cast<int>(command), added);
  return added;
}

QAction* MainWindow::action(Command command) const {
  return actions_.value(static_cast<int>(command));
}

QMenu* MainWindow::addMenu(res::TextId titleId) {
  return menuBar()->addMenu(text(titleId));
}

void MainWindow::buildMenus() {
  QMenu* file = addMenu(res::TextId::FileMenu);
  addCommand(file, Command::OpenSettings, res::TextId::OpenSettingsCommand,
             &MainWindow::openSettings, QKeySequence(Qt::CTRL | Qt::Key_O));
  addCommand(file, Command::SaveSettingsAs, res::TextId::SaveSettingsAsCommand,
             &MainWindow::saveSettingsAs, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S));
  addCommand(file, Command::CompareWithFile, res::TextId::CompareWithFileCommand,
             &MainWindow::compareWithFile);
  addCommand(file, Command::Backups, res::TextId::BackupsCommand, &MainWindow::showBackups);
  file->addSeparator();
  QAction* quit = file->addAction(text(res::TextId::QuitCommand));
  quit->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));
  quit->setMenuRole(QAction::QuitRole);
  connect(quit, &QAction::triggered, this, &QWidget::close);
  actions_.insert(static_cast<int>(Command::Quit), quit);

  QMenu* edit = addMenu(res::TextId::Edit);
  addCommand(edit, Command::Undo, res::TextId::Undo, &MainWindow::undo,
             QKeySequence(Qt::CTRL | Qt::Key_Z));
  addCommand(edit, Command::Redo, res::TextId::Redo, &MainWindow::redo,
             QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z));
  edit->addSeparator();
  // The control to revert is the one the user was in: taken before the command commits it.
  QAction* revertSetting = edit->addAction(text(res::TextId::RevertSettingEscValue));
  connect(revertSetting, &QAction::triggered, this, &MainWindow::revertSetting);
  actions_.insert(static_cast<int>(Command::RevertSetting), revertSetting);
  addCommand(edit, Command::RevertAll, res::TextId::RevertAllEscValues, &MainWindow::revertAll);
  QUndoStack* history = clientArea_->history();
  connect(history, &QUndoStack::canUndoChanged, action(Command::Undo), &QAction::setEnabled);
  connect(history, &QUndoStack::canRedoChanged, action(Command::Redo), &QAction::setEnabled);
  action(Command::Undo)->setEnabled(history->canUndo());
  action(Command::Redo)->setEnabled(history->canRedo());

  QMenu* esc = addMenu(res::TextId::EscMenu);
  escMenu_ = esc;
  addCommand(esc, Command::ReadAgain, res::TextId::ReadAgainCommand, &MainWindow::readAgain,
             QKeySequence(Qt::Key_F5));
  addCommand(esc, Command::ShowChanges, res::TextId::ShowChangesCommand, &MainWindow::showChanges);
  esc->addSeparator();
  QAction* defaults = esc->addAction(text(res::TextId::LoadDefaultsCommand));
  connect(defaults, &QAction::triggered, clientArea_, [this] {
    commitFieldBeingEdited();
    clientArea_->loadDefaults();
  });
  actions_.insert(static_cast<int>(Command::LoadDefaults), defaults);
  QAction* store = esc->addAction(text(res::TextId::StoreAdjustmentsCommand));
  store->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
  connect(store, &QAction::triggered, clientArea_, [this] {
    // A field being edited is committed first, as leaving it for the button would.
    if (QWidget* button = clientArea_->control(ui::kStoreButtonId))
      button->setFocus(Qt::ShortcutFocusReason);
    clientArea_->storeAdjustments();
  });
  actions_.insert(static_cast<int>(Command::StoreAdjustments), store);

  QMenu* help = addMenu(res::TextId::HelpMenu);
  addCommand(help, Command::Keyboard, res::TextId::Keyboard, &MainWindow::showKeyboard);
  QAction* trace = addCommand(help, Command::AdapterTrace, res::TextId::SaveAdapterTraceCommand,
                              &MainWindow::toggleAdapterTrace);
  trace->setCheckable(true);
  trace->setEnabled(false);  // until the program offers a trace
  addCommand(help, Command::AdapterAccess, res::TextId::AdapterAccessCommand,
             &MainWindow::showAdapterAccess);
  addCommand(help, Command::About, res::TextId::AboutCommand, &MainWindow::showAbout)
      ->setMenuRole(QAction::AboutRole);

  // Which control "Revert setting" means: the input control that has the focus, or had it last
  // (a menu opened by the mouse leaves it in place, the window may have taken it since).
  connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
    if (now && clientArea_->isAncestorOf(now) && controlIdOf(now) >= 0)
      revertControl_ = controlIdOf(now);
  });
}

void MainWindow::setPlugToggle(std::function<void()> toggle) {
  plugToggle_ = std::move(toggle);
  if (action(Command::PlugToggle) || !plugToggle_)
    return;
  escMenu_->addSeparator();
  QAction* plug = escMenu_->addAction(text(res::TextId::UnplugPlugSimulatedAdapter));
  plug->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_U));
  connect(plug, &QAction::triggered, this, [this] {
    if (plugToggle_)
      plugToggle_();
  });
  actions_.insert(static_cast<int>(Command::PlugToggle), plug);
}

void MainWindow::commitFieldBeingEdited() {
  // Leaving the field commits it, as clicking elsewhere in the window would.
  QWidget* focused = clientArea_->focusWidget();
  if (focused && focused != clientArea_ && clientArea_->isAncestorOf(focused))
    clientArea_->setFocus(Qt::OtherFocusReason);
}

// --- status bar ---

std::u16string MainWindow::escName(const settings::EscRecord& esc,
                                   std::uint16_t blockLength) const {
  const params::EscType type = esc.type();
  const std::string name =
      std::string(params::familyName(type.family)) + " " + std::to_string(type.size);
  const std::u16string wide = link::utf16FromUtf8(name);
  if (blockLength == 0)
    return wide;
  return link::formatText(strings_.load(res::TextId::EscNameWithBlock),
                          {std::u16string_view(wide), std::uint32_t{blockLength}});
}

QString MainWindow::connectionText() const {
  const link::AdapterSession& session = state_.session;
  if (!session.isOpen())
    return text(res::TextId::NoAdapter);
  const std::u16string adapter = link::utf16FromUtf8(link::adapterProductName(session.productId));
  const params::EscType type = params::EscType::fromTypeCode(session.escTypeCode());
  if (!type.isKnown())
    return qtText(link::formatText(strings_.load(res::TextId::AdapterWithoutEsc),
                                   {std::u16string_view(adapter)}));
  settings::EscRecord esc;
  esc.escTypeCode = session.escTypeCode();
  const std::u16string escText = escName(esc, 0);
  return qtText(link::formatText(strings_.load(res::TextId::AdapterWithEsc),
                                 {std::u16string_view(adapter), std::u16string_view(escText)}));
}

QString MainWindow::changesText() const {
  if (!hasUnstoredChanges(state_))
    return text(res::TextId::NoChanges);
  if (!state_.escBlock)
    return text(res::TextId::NotStored);
  const int count = countDifferences(*state_.escBlock, state_.block, state_.blockEsc.type());
  if (count == 0)
    return text(res::TextId::NotStored);
  if (count == 1)
    return text(res::TextId::OneChange);
  return qtText(
      link::formatText(strings_.load(res::TextId::Changes), {static_cast<std::uint32_t>(count)}));
}

QString MainWindow::messageText() const {
  return statusBar()->currentMessage();
}

void MainWindow::updateStatus() {
  // A long message on the left must not squeeze them; measuring a text is dear, so only a new
  // one is measured.
  for (const auto& [label, text] :
       {std::pair{connection_, connectionText()}, std::pair{changes_, changesText()}}) {
    if (label->text() == text)
      continue;
    label->setText(text);
    label->setMinimumWidth(label->sizeHint().width());
  }
  // The menu's commands act exactly when their buttons do.
  if (QWidget* store = clientArea_->control(ui::kStoreButtonId))
    action(Command::StoreAdjustments)->setEnabled(store->isEnabled());
  if (QWidget* defaults = clientArea_->control(ui::kLoadDefaultsButtonId))
    action(Command::LoadDefaults)->setEnabled(defaults->isEnabled());
  action(Command::SaveSettingsAs)->setEnabled(state_.blockValid);
  action(Command::ShowChanges)->setEnabled(state_.escBlock.has_value());
  // The ESC's values can be taken back only while that ESC is there and they are known.
  const bool escKnown = state_.escBlock.has_value() && state_.session.isOpen();
  action(Command::RevertSetting)->setEnabled(escKnown && state_.blockValid);
  action(Command::RevertAll)->setEnabled(escKnown && hasUnstoredChanges(state_));
}

// --- settings files ---

void MainWindow::openSettings() {
  const QString path = chooser_(this, FileQuestion::Open, QDir::homePath());
  if (!path.isEmpty())
    openSettingsFile(path);
}

bool MainWindow::openSettingsFile(const QString& path) {
  heldFile_.clear();  // the user's own choice replaces a file still waiting for its ESC
  const std::filesystem::path file = localPath(path);
  const std::u16string name = link::pathText(file);
  const settings::FileReadResult read = settings::readSettingsFile(file);
  if (!read.file) {
    const std::u16string detail = link::utf16FromUtf8(read.detail);
    tell(link::formatText(strings_.load(res::TextId::FileNotOpened),
                          {std::u16string_view(name), std::u16string_view(detail)}),
         link::MessageIcon::Error);
    return false;
  }
  const params::EscType connected = params::EscType::fromTypeCode(state_.session.escTypeCode());
  if (!state_.session.isOpen() || !connected.isKnown()) {
    tell(strings_.load(res::TextId::NoEscForFile), link::MessageIcon::Error);
    return false;
  }
  const settings::EscForm esc = link::connectedEscForm(state_);
  if (!settings::fitsEsc(*read.file, esc)) {
    settings::EscRecord connectedRecord;
    connectedRecord.escTypeCode = state_.session.escTypeCode();
    const std::u16string fileEsc = escName(read.file->esc, read.file->block.blockLength());
    const std::u16string connectedEsc = escName(connectedRecord, esc.blockLength);
    tell(link::formatText(strings_.load(res::TextId::FileForOtherEscNothingChanged),
                          {std::u16string_view(fileEsc), std::u16string_view(connectedEsc)}),
         link::MessageIcon::Error);
    return false;
  }
  if (!link::outOfRangeAccepted(*clientArea_, strings_, name, *read.file))
    return false;
  clientArea_->takeBlock(read.file->block);
  statusBar()->showMessage(
      qtText(link::formatText(strings_.load(res::TextId::Opened), {std::u16string_view(name)})));
  return true;
}

void MainWindow::openSettingsFileWhenEscConnected(const QString& path) {
  heldFile_.clear();
  const params::EscType connected = params::EscType::fromTypeCode(state_.session.escTypeCode());
  if (state_.session.isOpen() && connected.isKnown()) {
    openSettingsFile(path);
    return;
  }
  const settings::FileReadResult read = settings::readSettingsFile(localPath(path));
  if (!read.file) {
    openSettingsFile(path);  // tells why it cannot be opened
    return;
  }
  heldFile_ = path;
  const std::u16string name = link::pathText(localPath(path));
  const std::u16string fileEsc = escName(read.file->esc, read.file->block.blockLength());
  statusBar()->showMessage(
      qtText(link::formatText(strings_.load(res::TextId::OpensWhenConnected),
                              {std::u16string_view(name), std::u16string_view(fileEsc)})));
}

void MainWindow::openHeldFileIfItsEscIsThere() {
  const params::EscType connected = params::EscType::fromTypeCode(state_.session.escTypeCode());
  // A question or dialog still open comes first: the next change after it looks again.
  if (heldFile_.isEmpty() || !state_.session.isOpen() || !connected.isKnown() ||
      QApplication::activeModalWidget())
    return;
  const settings::FileReadResult read = settings::readSettingsFile(localPath(heldFile_));
  // For another ESC it waits on for its own. Changed or gone while it waited, opening it tells
  // why.
  if (read.file && !settings::fitsEsc(*read.file, link::connectedEscForm(state_)))
    return;
  // A copy: opening lets go of the held file.
  const QString path = heldFile_;
  openSettingsFile(path);
}

void MainWindow::saveSettingsAs() {
  const params::EscType type = state_.blockEsc.type();
  const QString suggested = QDir::home().filePath(
      QStringLiteral("%1-%2-settings%3")
          .arg(QString::fromUtf8(params::familyName(type.family).data(),
                                 static_cast<qsizetype>(params::familyName(type.family).size())))
          .arg(type.size)
          .arg(QLatin1String(kSettingsFileExtension)));
  const QString path = chooser_(this, FileQuestion::SaveAs, suggested);
  if (!path.isEmpty())
    saveSettingsFile(path);
}

bool MainWindow::saveSettingsFile(const QString& path) {
  if (!state_.blockValid) {
    tell(strings_.load(res::TextId::NothingToSave), link::MessageIcon::Error);
    return false;
  }
  settings::SettingsFile file = settingsSnapshot(state_.session, state_.block, state_.clock());
  // The block belongs to the ESC it was read from or edited for, also once that is unplugged.
  if (state_.blockEsc.escTypeCode != 0) {
    file.esc = state_.blockEsc;
    file.adapter = state_.blockAdapter;
  }
  // Edited settings would otherwise be saved with the checksum of the values they replaced, and
  // the file could not be opened again.
  settings::checksumUsersBlock(file);
  const std::filesystem::path target = localPath(path);
  const std::string error = settings::writeFileAtomically(target, settings::settingsFileText(file));
  const std::u16string name = link::pathText(target);
  if (!error.empty()) {
    const std::u16string detail = link::utf16FromUtf8(error);
    tell(link::formatText(strings_.load(res::TextId::SettingsNotSaved),
                          {std::u16string_view(name), std::u16string_view(detail)}),
         link::MessageIcon::Error);
    return false;
  }
  statusBar()->showMessage(
      qtText(link::formatText(strings_.load(res::TextId::Saved), {std::u16string_view(name)})));
  return true;
}

void MainWindow::runDifferences(const params::EscParameterBlock& before,
                                const params::EscParameterBlock& after,
                                const QString& beforeTitle) {
  params::EscType type = params::EscType::fromTypeCode(state_.session.escTypeCode());
  if (!type.isKnown())
    type = state_.blockEsc.type();
  const auto differences = settings::blockDifferences(
      before, after, type, [this](res::TextId id) { return strings_.load(id); });
  DifferencesDialog dialog(differences, beforeTitle, text(res::TextId::WindowColumn), strings_,
                           this);
  runDialog_(dialog);
}

void MainWindow::compareWithFile() {
  const QString path = chooser_(this, FileQuestion::Compare, QDir::homePath());
  if (path.isEmpty())
    return;
  const std::filesystem::path file = localPath(path);
  const settings::FileReadResult read = settings::readSettingsFile(file);
  if (!read.file) {
    const std::u16string name = link::pathText(file);
    const std::u16string detail = link::utf16FromUtf8(read.detail);
    tell(link::formatText(strings_.load(res::TextId::FileNotOpened),
                          {std::u16string_view(name), std::u16string_view(detail)}),
         link::MessageIcon::Error);
    return;
  }
  runDifferences(read.file->block, state_.block, text(res::TextId::DifferencesFileColumn));
}

void MainWindow::showChanges() {
  if (!state_.escBlock) {
    tell(strings_.load(res::TextId::EscSettingsUnknown), link::MessageIcon::Information);
    return;
  }
  runDifferences(*state_.escBlock, state_.block, text(res::TextId::EscColumn));
}

void MainWindow::showBackups() {
  const params::EscType type = params::EscType::fromTypeCode(state_.session.escTypeCode());
  if (!state_.session.isOpen() || !type.isKnown()) {
    tell(strings_.load(res::TextId::NoEscForBackups), link::MessageIcon::Information);
    return;
  }
  // What tells the backups of several ESCs of this type apart: how each differs from the connected
  // ESC; where its settings are not known, from the window's for this type.
  std::optional<BackupComparison> comparedWith;
  if (state_.escBlock)
    comparedWith = BackupComparison{*state_.escBlock, true};
  else if (state_.blockValid && state_.blockEsc.escTypeCode == state_.session.escTypeCode())
    comparedWith = BackupComparison{state_.block, false};
  BackupsDialog dialog(settings::listBackups(state_.backupFolder, type), comparedWith, type,
                       state_.backupFolder, strings_, this);
  runDialog_(dialog);
  if (dialog.chosen())
    openSettingsFile(QString::fromStdString(dialog.chosen()->path.string()));
}

// --- the ESC ---

void MainWindow::readAgain() {
  link::LinkContext* link = clientArea_->link();
  if (!link)
    return;
  const bool wasValid = state_.blockValid;
  if (hasUnstoredChanges(state_)) {
    constexpr int kCancel = 1;
    const int answer = clientArea_->askQuestion(
        strings_.load(res::TextId::EscSettingsCaption),
        strings_.load(res::TextId::UnstoredQuestion),
        {strings_.load(res::TextId::ReadAgainAndDiscard), strings_.load(res::TextId::Cancel)},
        kCancel);
    if (answer != 0)
      return;
    // The user gave them up: the read takes the ESC's settings without asking again.
    state_.blockValid = false;
  }
  // As if the adapter were plugged in anew: connect, identify, read.
  resetSession(state_.session);
  onDeviceChange(*link, link::DeviceChange{link::DeviceChangeKind::Arrival, {}});
  if (!state_.session.isOpen()) {
    // Nothing was read: the window's settings stay what they were, changes included.
    state_.blockValid = wasValid;
    clientArea_->refreshView();
    tell(strings_.load(res::TextId::NoAdapterFoundTryAgain), link::MessageIcon::Information);
  }
  updateStatus();
}

// --- help ---

void MainWindow::setTraceControl(TraceControl control, const QString& runningFile) {
  trace_ = std::move(control);
  traceFile_ = runningFile;
  action(Command::AdapterTrace)->setEnabled(trace_.start && trace_.stop);
  action(Command::AdapterTrace)->setChecked(!traceFile_.isEmpty());
}

void MainWindow::toggleAdapterTrace() {
  QAction* command = action(Command::AdapterTrace);
  if (!trace_.start || !trace_.stop) {
    command->setChecked(false);
    return;
  }
  if (!traceFile_.isEmpty()) {
    trace_.stop();
    const std::u16string name = traceFile_.toStdU16String();
    statusBar()->showMessage(qtText(
        link::formatText(strings_.load(res::TextId::TraceSaved), {std::u16string_view(name)})));
    traceFile_.clear();
    command->setChecked(false);
    return;
  }
  const QString path = chooser_(this, FileQuestion::Trace,
                                QDir::home().filePath(QStringLiteral("trimwerk-trace.txt")));
  if (path.isEmpty()) {
    command->setChecked(false);
    return;
  }
  const QString error = trace_.start(path);
  if (!error.isEmpty()) {
    const std::u16string detail = error.toStdU16String();
    tell(link::formatText(strings_.load(res::TextId::TraceNotWritten),
                          {std::u16string_view(detail)}),
         link::MessageIcon::Error);
    command->setChecked(false);
    return;
  }
  traceFile_ = path;
  command->setChecked(true);
  const std::u16string name = path.toStdU16String();
  statusBar()->showMessage(qtText(
      link::formatText(strings_.load(res::TextId::TraceRunning), {std::u16string_view(name)})));
}

void MainWindow::showAdapterAccess() {
  AdapterAccessDialog dialog(strings_, this);
  runDialog_(dialog);
}

void MainWindow::showAbout() {
  const std::u16string version = link::utf16FromUtf8(kProgramVersion);
  const std::u16string builtQt = link::utf16FromUtf8(QT_VERSION_STR);
  const std::u16string runningQt = link::utf16FromUtf8(qVersion());
  const std::u16string hidLibrary = link::utf16FromUtf8(hid::hidLibraryText());
  const std::u16string folder = state_.backupFolder.empty()
                                    ? strings_.load(res::TextId::NoFolderFound)
                                    : link::pathText(state_.backupFolder);
  // Its title is the program's name, as the system's about boxes are.
  clientArea_->showMessage(
      link::MessageOwner::MainWindow, link::utf16FromUtf8(kProgramName),
      link::formatText(strings_.load(res::TextId::About),
                       {std::u16string_view(version), std::u16string_view(builtQt),
                        std::u16string_view(runningQt), std::u16string_view(hidLibrary),
                        std::u16string_view(folder)}),
      link::MessageIcon::Information);
}

void MainWindow::showKeyboard() {
  QList<QAction*> commands;
  for (QAction* menu : menuBar()->actions()) {
    if (menu->menu())
      commands += menu->menu()->actions();
  }
  KeyboardDialog dialog(commands, strings_, this);
  runDialog_(dialog);
}

// --- the history of edits ---

void MainWindow::undo() {
  // Never sends anything to the ESC: the window's settings only.
  clientArea_->history()->undo();
}

void MainWindow::redo() {
  clientArea_->history()->redo();
}

void MainWindow::revertSetting() {
  const int id = revertControl_;
  commitFieldBeingEdited();
  if (id >= 0)
    clientArea_->revertToEsc(id);
}

void MainWindow::revertAll() {
  clientArea_->revertAllToEsc();
}

// --- closing and dropping ---

void MainWindow::closeEvent(QCloseEvent* event) {
  commitFieldBeingEdited();
  if (!hasUnstoredChanges(state_)) {
    event->accept();
    return;
  }
  constexpr int kStay = 2;
  const int answer = clientArea_->askQuestion(
      strings_.load(res::TextId::EscSettingsCaption), strings_.load(res::TextId::UnstoredQuestion),
      {strings_.load(res::TextId::StoreThem), strings_.load(res::TextId::DiscardThem),
       strings_.load(res::TextId::Stay)},
      kStay);
  if (answer == 0) {
    clientArea_->storeAdjustments();
    // Only settings the ESC now holds let the window close; a failed store keeps them here.
    if (hasUnstoredChanges(state_)) {
      event->ignore();
      return;
    }
    event->accept();
    return;
  }
  if (answer == 1) {
    event->accept();
    return;
  }
  event->ignore();
}

void MainWindow::dragEnterEvent(QDragEnterEvent* event) {
  const QMimeData* data = event->mimeData();
  if (data && data->hasUrls() && data->urls().size() == 1 && data->urls().front().isLocalFile())
    event->acceptProposedAction();
}

void MainWindow::dropEvent(QDropEvent* event) {
  const QMimeData* data = event->mimeData();
  if (!data || !data->hasUrls() || data->urls().size() != 1 || !data->urls().front().isLocalFile())
    return;
  event->acceptProposedAction();
  const QString path = data->urls().front().toLocalFile();
  // Opened once the drop has ended: its message boxes must not run inside the drag's loop.
  QMetaObject::invokeMethod(
      this, [this, path] { openSettingsFile(path); }, Qt::QueuedConnection);
}

}  // namespace trimwerk::ui::qt
