#include "ui/qt/client_area.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QComboBox>
#include <QCoreApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPaintEvent>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QUndoStack>

#include "link/safe_store.h"
#include "link/signal_hold.h"
#include "link/take_into_window.h"
#include "link/way_back.h"
#include "params/checksum.h"
#include "res/text_id.h"
#include "ui/control_layout.h"
#include "ui/control_names.h"
#include "ui/field_bindings.h"
#include "ui/field_editors.h"
#include "ui/field_populate.h"
#include "ui/load_defaults.h"
#include "ui/qt/artwork.h"
#include "ui/qt/block_step.h"
#include "ui/qt/change_markers.h"
#include "ui/qt/control_accessibility.h"
#include "ui/qt/control_factory.h"
#include "ui/qt/field_edit.h"
#include "ui/qt/load_defaults_dialog.h"
#include "ui/qt/message_box.h"
#include "ui/qt/qt_text.h"
#include "ui/qt/transfer_progress.h"
#include "ui/qt/up_down_control.h"
#include "ui/qt/window_palette.h"
#include "ui/qt/window_style.h"
#include "ui/setting_hints.h"
#include "ui/view_refresh.h"
#include "ui/window_rules.h"

namespace trimwerk::ui::qt {
namespace {

constexpr int kWindowFontPoints = 8;
constexpr int kLogoRightMargin = 10;
constexpr int kLogoTop = 20;
// The transfer progress bar, in the free space below "Store adjustments".
constexpr QRect kProgressBarRect{710, 313, 200, 8};

}  // namespace

ClientArea::ClientArea(link::ProgramState& state, const res::StringTable& strings, QWidget* parent)
    : QWidget(parent),
      state_(state),
      strings_(strings),
      artwork_(loadWindowArtwork()),
      presenter_(&showMessageBox),
      questions_(&askQuestionBox),
      dialogRunner_(
          [&strings](QWidget* owner) { return runLoadDefaultsDialog(strings.language(), owner); }),
      history_(new QUndoStack(this)),
      historyEnd_(ui::windowSettingsOf(state)) {
  setObjectName(QStringLiteral("TrimwerkMainWnd"));
  setWindowTitle(QStringLiteral("Trimwerk"));
  setWindowIcon(applicationIcon());
  setPalette(clientAreaPalette(palette()));
  // The layout's fixed rectangles are made for an 8-point interface font; the longest field text
  // ("0.0Ah = Aus") just fits its field in it.
  QFont windowFont = font();
  windowFont.setPointSize(kWindowFontPoints);
  setFont(windowFont);
  setFixedSize(kClientWidth, kClientHeight);
  setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                 Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);

  controls_ = buildControls(this, strings_);
  // One style and one palette of each kind, shared by every control that needs them.
  WindowStyle* style = WindowStyle::shared();
  const QPalette fields = fieldPalette();
  const QPalette indicators = indicatorPalette(palette());
  for (QWidget* widget : std::as_const(controls_)) {
    if (qobject_cast<QLineEdit*>(widget)) {
      widget->setStyle(style);
      widget->setPalette(fields);
    } else if (qobject_cast<QGroupBox*>(widget)) {
      widget->setStyle(style);
    } else if (qobject_cast<QAbstractButton*>(widget) && !qobject_cast<QPushButton*>(widget)) {
      widget->setPalette(indicators);
    }
  }
  progress_ = new TransferProgress(this);
  progress_->setGeometry(kProgressBarRect);
  connectControls();
  nameControls(controls_, strings_);
  nameFirmwareValues(controls_, strings_);
  updateRadioTabStops();
  updateLabelColours();
}

ClientArea::~ClientArea() {
  // The controls outlive this object's own destructor (QWidget deletes them later) and report
  // losing the focus on their way out; nothing of that may reach the editors any more.
  for (QWidget* widget : std::as_const(controls_))
    widget->disconnect(this);
}

void ClientArea::showEvent(QShowEvent* event) {
  // The window itself holds the keyboard focus until the user picks a control, as the system's
  // windows do: no field is entered (and so emptied) merely because the window appears.
  if (!focusWidget())
    setFocus(Qt::OtherFocusReason);
  QWidget::showEvent(event);
}

void ClientArea::connectControls() {
  for (auto it = controls_.cbegin(); it != controls_.cend(); ++it) {
    const int id = it.key();
    QWidget* widget = it.value();
    if (auto* field = qobject_cast<FieldEdit*>(widget)) {
      connect(field, &FieldEdit::focusEntered, this, &ClientArea::onFieldEntered);
      connect(field, &FieldEdit::focusLeft, this, &ClientArea::onFieldLeft);
      connect(field, &FieldEdit::enterReleased, this, [this] {
        if (QWidget* target = control(ui::kEnterKeyFocusTarget))
          target->setFocus(Qt::OtherFocusReason);
      });
    } else if (auto* list = qobject_cast<QComboBox*>(widget)) {
      list->setFocusPolicy(Qt::StrongFocus);
      list->installEventFilter(this);
      // activated: a choice the user made; a selection set by the program starts nothing.
      connect(list, &QComboBox::activated, this,
              [this, id](int index) { onListActivated(id, index); });
    } else if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
      // Enter on a focused push button presses it, as on a default push button of the system.
      if (auto* push = qobject_cast<QPushButton*>(button))
        push->setAutoDefault(true);
      connect(button, &QAbstractButton::clicked, this, [this, id] { onButtonClicked(id); });
    } else if (auto* upDown = qobject_cast<UpDownControl*>(widget)) {
      connect(upDown, &UpDownControl::stepped, this, &ClientArea::onPoleCountStepped);
    }
  }
  auto* upDown = qobject_cast<UpDownControl*>(control(ui::kPoleCountUpDown.upDownId));
  auto* buddy = qobject_cast<FieldEdit*>(control(ui::kPoleCountUpDown.buddyId));
  if (upDown && buddy)
    connect(buddy, &FieldEdit::arrowStep, upDown, &UpDownControl::step);
}

// --- what the link asks of the window ---

void ClientArea::showMessage(link::MessageOwner owner, const std::u16string& caption,
                             const std::u16string& text, link::MessageIcon icon) {
  presenter_(owner == link::MessageOwner::MainWindow ? this : nullptr, caption, text, icon);
}

void ClientArea::refreshView() {
  applyWrites(ui::viewRefreshWrites(state_.session, state_.block, !state_.settingsMissing));
  updateLabelColours();
  nameFirmwareValues(controls_, strings_);
  updateTooltips();
  repaint();  // on screen before a message box that follows waits for the user
  blockHasChanged();
}

void ClientArea::populateFields() {
  // The link populates after a read: settings it brought start the history anew.
  showBlock();
  const ui::WindowSettings now = ui::windowSettingsOf(state_);
  if (now != historyEnd_) {
    history_->clear();
    historyEnd_ = now;
    ++historyEpoch_;
  }
}

void ClientArea::showBlock() {
  applyWrites(ui::fieldPopulateWrites(state_.session, state_.block));
  updateTooltips();
  blockHasChanged();
}

// --- the history of edits ---

void ClientArea::recordEdit(const ui::WindowSettings& before, int epoch, int controlId) {
  const ui::WindowSettings after = ui::windowSettingsOf(state_);
  if (after == before || epoch != historyEpoch_)
    return;
  historyEnd_ = after;
  history_->push(new BlockStep(
      before, after, [this](const ui::WindowSettings& settings) { restoreSettings(settings); },
      QString::fromStdU16String(ui::accessibleName(controlId, strings_))));
}

void ClientArea::restoreSettings(const ui::WindowSettings& settings) {
  ++historyEpoch_;
  ui::restoreWindowSettings(state_, settings);
  historyEnd_ = settings;
  // As after a read: the controls the settings enable, then their values.
  refreshView();
  showBlock();
}

void ClientArea::revertToEsc(int controlId) {
  if (!state_.escBlock || !state_.session.isOpen() || !state_.blockValid)
    return;
  const ui::WindowSettings before = ui::windowSettingsOf(state_);
  const params::EscType type = params::EscType::fromTypeCode(escTypeCode());
  if (!ui::revertControlToEsc(controlId, *state_.escBlock, state_.block, type))
    return;
  showBlock();
  recordEdit(before, historyEpoch_, controlId);
}

void ClientArea::revertAllToEsc() {
  if (!state_.escBlock || !state_.session.isOpen())
    return;
  takeBlock(*state_.escBlock);
}

void ClientArea::updateTooltips() {
  const params::EscType type = params::EscType::fromTypeCode(escTypeCode());
  for (const ui::ControlBinding& binding : ui::controlBindings()) {
    if (QWidget* target = control(binding.controlId))
      target->setToolTip(
          qtText(ui::controlTooltip(binding.controlId, state_.block, type, strings_)));
  }
  describeControls(controls_, state_.block, type, strings_);
}

void ClientArea::postQuit(int exitCode) {
  QMetaObject::invokeMethod(
      QCoreApplication::instance(), [exitCode] { QCoreApplication::exit(exitCode); },
      Qt::QueuedConnection);
}

void ClientArea::transferProgress(int done, int total) {
  progress_->setProgress(done, total);
}

// --- applying decisions ---

void ClientArea::applyWrites(const ui::ViewWrites& writes) {
  for (const ui::ViewWrite& write : writes) {
    std::visit(
        [this](const auto& w) {
          using W = std::decay_t<decltype(w)>;
          if constexpr (std::is_same_v<W, ui::SetWindowTitle>) {
            setWindowTitle(qtText(w.text));
          } else if constexpr (std::is_same_v<W, ui::SetControlText>) {
            QWidget* target = control(w.controlId);
            if (auto* edit = qobject_cast<QLineEdit*>(target))
              edit->setText(qtText(w.text));
            else if (auto* label = qobject_cast<QLabel*>(target))
              label->setText(qtText(w.text));
          } else if constexpr (std::is_same_v<W, ui::SetControlEnabled>) {
            if (QWidget* target = control(w.controlId))
              setControlEnabled(target, w.enabled);
          } else if constexpr (std::is_same_v<W, ui::SetListSelection>) {
            if (auto* list = qobject_cast<QComboBox*>(control(w.controlId)))
              list->setCurrentIndex(w.index);
          } else if constexpr (std::is_same_v<W, ui::SetCheckState>) {
            if (auto* button = qobject_cast<QAbstractButton*>(control(w.controlId)))
              button->setChecked(w.checked);
          }
        },
        write);
  }
  updateRadioTabStops();
}

void ClientArea::updateRadioTabStops() {
  // Tab and Shift+Tab enter a radio group at its checked button, from either side (the first
  // while none is checked), so that Shift+Tab walks back exactly the stops Tab walks. Qt keeps
  // only the button last focused as a Tab stop; until one is, both would be.
  for (QWidget* widget : std::as_const(controls_)) {
    auto* radio = qobject_cast<QRadioButton*>(widget);
    if (!radio || !radio->group() || !radio->group()->exclusive())
      continue;
    const QList<QAbstractButton*> buttons = radio->group()->buttons();
    QAbstractButton* stop = radio->group()->checkedButton();
    if (!stop && !buttons.isEmpty())
      stop = buttons.front();
    const Qt::FocusPolicy policy = radio->focusPolicy();
    radio->setFocusPolicy(radio == stop ? Qt::FocusPolicy(policy | Qt::TabFocus)
                                        : Qt::FocusPolicy(policy & ~Qt::TabFocus));
  }
}

void ClientArea::setControlEnabled(QWidget* control, bool enabled) {
  // A control that is disabled while it has the focus gives it to the window (the field is left
  // and committed once); otherwise the focus would wander from one control to the next as each is
  // disabled in turn, entering and leaving every field on its way.
  if (!enabled && control->hasFocus())
    setFocus(Qt::OtherFocusReason);
  control->setEnabled(enabled);
}

bool ClientArea::eventFilter(QObject* watched, QEvent* event) {
  // A drop-down list changes its choice by the wheel only while it has the focus, as the system's
  // lists do; a wheel turn over a list the pointer merely passes changes no setting.
  if (event->type() == QEvent::Wheel) {
    if (auto* list = qobject_cast<QComboBox*>(watched); list && !list->hasFocus()) {
      event->ignore();
      return true;
    }
  }
  return QWidget::eventFilter(watched, event);
}

void ClientArea::updateLabelColours() {
  const bool open = state_.session.isOpen();
  for (auto it = controls_.cbegin(); it != controls_.cend(); ++it) {
    auto* label = qobject_cast<QLabel*>(it.value());
    if (!label)
      continue;
    // Most refreshes change no label's colour, and each new palette costs a re-polish. The colour
    // holds in every state of the label (a disabled one too), as setColor sets it.
    const QColor colour = labelColour(ui::labelIsGrey(it.key(), open));
    const QPalette& current = label->palette();
    if (current.color(QPalette::Active, QPalette::WindowText) == colour &&
        current.color(QPalette::Inactive, QPalette::WindowText) == colour &&
        current.color(QPalette::Disabled, QPalette::WindowText) == colour)
      continue;
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, colour);
    label->setPalette(palette);
  }
}

void ClientArea::blockHasChanged() {
  std::vector<int> marked = controlsDifferingFromEsc(state_);
  if (marked != markedControls_) {
    for (const std::vector<int>* list : {&markedControls_, &marked}) {
      for (int id : *list) {
        if (QWidget* target = control(id))
          update(changeMarkerRect(target->geometry()));
      }
    }
    markedControls_ = std::move(marked);
  }
  emit blockChanged();
}

// --- user actions ---

void ClientArea::onFieldEntered(int id) {
  if (auto* field = qobject_cast<QLineEdit*>(control(id)))
    field->setText(qtText(ui::fieldTextOnEntry()));
}

void ClientArea::onFieldLeft(int id) {
  auto* field = qobject_cast<QLineEdit*>(control(id));
  if (!field)
    return;
  const ui::WindowSettings before = ui::windowSettingsOf(state_);
  const int epoch = historyEpoch_;
  const ui::FieldCommit commit =
      ui::commitFieldText(id, escTypeCode(), field->text().toStdU16String(), state_.block);
  if (commit.showPoleCountError) {
    showPoleCountError();
    // While the box was open the adapter may have gone or another one been read: the field shows
    // the pole count the block holds now, not the one it held before the box.
    field->setText(QString::number(state_.block.get(params::field::poleCount)));
    updateTooltips();
    blockHasChanged();
    recordEdit(before, epoch, id);
    return;
  }
  if (commit.textToShow)
    field->setText(qtText(*commit.textToShow));
  // The pole count has its own box; any other refusal is told in the status bar, as the commit
  // found it.
  if (commit.refusal && commit.textToShow)
    emit entryRefused(qtText(ui::refusalText(*commit.refusal, *commit.textToShow, strings_)));
  updateTooltips();  // the cut-off's range follows the battery type
  blockHasChanged();
  recordEdit(before, epoch, id);
}

void ClientArea::onPoleCountStepped() {
  auto* field = qobject_cast<QLineEdit*>(control(ui::kPoleCountUpDown.buddyId));
  if (!field)
    return;
  const ui::WindowSettings before = ui::windowSettingsOf(state_);
  const int epoch = historyEpoch_;
  if (ui::applyPoleCountSpin(escTypeCode(), field->text().toStdU16String(), state_.block))
    showPoleCountError();
  blockHasChanged();
  recordEdit(before, epoch, ui::kPoleCountUpDown.upDownId);
}

void ClientArea::onListActivated(int id, int index) {
  auto* list = qobject_cast<QComboBox*>(control(id));
  if (!list)
    return;
  const ui::WindowSettings before = ui::windowSettingsOf(state_);
  const std::optional<int> sibling = ui::applyComboSelection(
      id, escTypeCode(), index, list->itemText(index).toStdU16String(), state_.block);
  if (sibling) {
    if (auto* other = qobject_cast<QComboBox*>(control(*sibling)))
      other->setCurrentIndex(0);
  }
  updateTooltips();
  blockHasChanged();
  recordEdit(before, historyEpoch_, id);
}

void ClientArea::onButtonClicked(int id) {
  auto* button = qobject_cast<QAbstractButton*>(control(id));
  auto* autoTiming = qobject_cast<QAbstractButton*>(control(ui::kAutoTimingRadioId));
  const ui::WindowSettings before = ui::windowSettingsOf(state_);
  const ui::ButtonOutcome outcome =
      ui::applyButtonState(id, escTypeCode(), button && button->isChecked(),
                           autoTiming && autoTiming->isChecked(), state_.block);
  if (outcome.handled) {
    if (outcome.fixTimingEnabled) {
      if (QWidget* fixTiming = control(ui::kFixTimingFieldId))
        fixTiming->setEnabled(*outcome.fixTimingEnabled);
    }
    blockHasChanged();
    recordEdit(before, historyEpoch_, id);
    return;
  }
  if (id == ui::kStoreButtonId)
    storeAdjustments();
  if (id == ui::kLoadDefaultsButtonId)
    loadDefaults();
}

void ClientArea::showPoleCountError() {
  presenter_(this, strings_.load(res::TextId::InvalidData),
             strings_.load(res::TextId::InvalidPoleCount), link::MessageIcon::Error);
}

void ClientArea::storeAdjustments() {
  if (!link_ || !ui::storeAdjustmentsActs(escTypeCode()))
    return;
  // A request to end the program waits until the user has heard how the store ended: its boxes
  // are shown inside the store, and answered before it returns.
  const link::SignalHold hold;
  const bool historyAtEnd = ui::windowSettingsOf(state_) == historyEnd_;
  const link::StoreReport report = storeParameterBlock(*link_);
  // The store sets the block's checksum, which no edit is about: the history goes on from here.
  if (historyAtEnd)
    historyEnd_ = ui::windowSettingsOf(state_);
  if (report.outcome == link::StoreOutcome::Stored) {
    emit blockWritten(state_.block.blockLength());
    emit stored(QString::fromStdString(report.backup.string()));
  }
  // After a failure: the backup made just before it, offered exactly.
  offerBackupAfterFailedStore(*link_, report);
  blockHasChanged();
}

void ClientArea::takeBlock(const params::EscParameterBlock& block) {
  const ui::WindowSettings before = ui::windowSettingsOf(state_);
  const int epoch = historyEpoch_;
  if (link::takeIntoWindow(state_, block))
    refreshView();
  showBlock();
  recordEdit(before, epoch, 0);
}

bool ClientArea::loadDefaults() {
  return loadDefaultsFrom(true);
}

bool ClientArea::loadDefaultsFrom(bool recorded) {
  const ui::WindowSettings before = ui::windowSettingsOf(state_);
  const int epoch = historyEpoch_;
  const int modelType = dialogRunner_(this);
  const ui::LoadDefaultsOutcome outcome =
      ui::runLoadDefaults(modelType, state_.session, state_.block);
  const bool loaded = outcome.routine != ui::DefaultsRoutine::None;
  if (loaded) {
    // Defaults are valid settings for this ESC, also where its own were missing.
    if (link::takeIntoWindow(state_, state_.block))
      refreshView();
  }
  applyWrites(outcome.writes);
  updateTooltips();
  blockHasChanged();
  if (recorded)
    recordEdit(before, epoch, ui::kLoadDefaultsButtonId);
  return loaded;
}

int ClientArea::askQuestion(const std::u16string& caption, const std::u16string& text,
                            const std::vector<std::u16string>& answers, int dismissAnswer) {
  return questions_(this, caption, text, answers, dismissAnswer);
}

bool ClientArea::loadDefaultsInteractively() {
  // Asked by a read: what it brings in starts the history anew when the read ends.
  return loadDefaultsFrom(false);
}

// --- painting ---

void ClientArea::paintEvent(QPaintEvent* event) {
  QPainter painter(this);
  // Only the part asked for; where the pattern does not reach (it covers the whole client area),
  // the plain dark fill.
  const QRect dirty = event->rect();
  const PictureBands& background = artwork_.background;
  const QRegion beyond = QRegion(dirty) - QRegion(background.rect());
  for (const QRect& rect : beyond)
    painter.fillRect(rect, kTextBackground);
  background.paint(painter, dirty);
  const QImage& logo = artwork_.logo;
  if (!logo.isNull())
    painter.drawImage(QPoint(width() - logo.width() - kLogoRightMargin, kLogoTop), logo);
  // Beside each control whose value the ESC does not hold yet; the controls stay as they are.
  for (int id : markedControls_) {
    if (QWidget* target = control(id))
      painter.fillRect(changeMarkerRect(target->geometry()), kChangeMarker);
  }
  emit painted();
}

}  // namespace trimwerk::ui::qt
