/*
 * Runs Qt's modal dialogs and blocks until the user answers, translating the outcome into the
 * caller's terms: a modal result for a message, a stored colour for the picker.
 */
#include "Dialogs.h"

#include <QApplication>
#include <QColorDialog>
#include <QMessageBox>
#include <QPushButton>

#include "Forms.h"
#include "QtHost_p.h"
#include "Graphics.h"
#include "StdCtrls.h"

int MessageDlg(const String& Msg, TMsgDlgType DlgType, TMsgDlgButtons Buttons, int HelpCtx) {
  (void)HelpCtx;
  QMessageBox::Icon icon = QMessageBox::NoIcon;
  QString caption = QStringLiteral("Information");
  switch (DlgType) {
    case TMsgDlgType::mtWarning: icon = QMessageBox::Warning; caption = QStringLiteral("Warning"); break;
    case TMsgDlgType::mtError: icon = QMessageBox::Critical; caption = QStringLiteral("Error"); break;
    case TMsgDlgType::mtInformation: icon = QMessageBox::Information; break;
    case TMsgDlgType::mtConfirmation: icon = QMessageBox::Question; caption = QStringLiteral("Confirm"); break;
    case TMsgDlgType::mtCustom: caption = QApplication::applicationName(); break;
  }
  QMessageBox box(icon, caption, QString::fromStdU16String(Msg), QMessageBox::NoButton, QApplication::activeWindow());
  // One row ties a request bit to its Qt button and its modal result; Buttons = 11 (1 + 2 + 8)
  // adds Yes, No and Cancel and skips OK.
  struct { TMsgDlgBtn b; QMessageBox::StandardButton q; int result; } map[] = {
      {mbYes, QMessageBox::Yes, mrYes}, {mbNo, QMessageBox::No, mrNo},
      {mbOK, QMessageBox::Ok, mrOk}, {mbCancel, QMessageBox::Cancel, mrCancel}};
  for (auto& m : map)
    if (Buttons & m.b) box.addButton(m.q);
  box.setWindowModality(Qt::ApplicationModal);
  const int pressed = box.exec();
  // Searches every row, whether requested or not, so the OK button Qt supplies when Buttons is 0
  // still yields mrOk.
  for (auto& m : map)
    if (pressed == m.q) return m.result;
  return mrCancel;
}

TColorDialog::TColorDialog(TComponent* AOwner) : TComponent(AOwner) {}

bool TColorDialog::Execute() {
  QWidget* over = QApplication::activeWindow();
  // With no active window the main form becomes the parent; without either, the dialog has none.
  if (!over && Application && Application->MainForm()) over = WidgetOf(Application->MainForm());
  // A system colour must be resolved first, as its raw value holds no usable channels.
  const auto initial = static_cast<DWORD>(ColorToRGB(color_));
  QColorDialog dialog(QColor(GetRValue(initial), GetGValue(initial), GetBValue(initial)), over);
  dialog.setWindowModality(Qt::ApplicationModal);
  // Cancelling leaves color_ untouched.
  if (dialog.exec() != QDialog::Accepted) return false;
  const QColor chosen = dialog.selectedColor();
  color_ = RGB(chosen.red(), chosen.green(), chosen.blue());
  return true;
}
