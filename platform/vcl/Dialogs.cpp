#include "Dialogs.h"

#include <QApplication>
#include <QColorDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>

#include "Forms.h"
#include "Controls_p.h"
#include "Graphics.h"
#include "Placement_p.h"
#include "StdCtrls.h"

namespace {

// The toolkit's own dialogs are placed as the program's windows are: centred
// by their frame over the frame of the window they stand over (the screen when
// there is none). When one closes, the keyboard goes back to that window, as
// it does after the program's own: without a window manager X would leave it
// with the root window.
int ShowOver(QDialog& dialog, QWidget* over) {
  dialog.setWindowModality(Qt::ApplicationModal);
  dialog.winId();
  QRect area;
  if (over && over->isVisible()) area = OuterFrame(over);
  else if (QScreen* s = QGuiApplication::primaryScreen()) area = s->geometry();
  PlaceByFrame(&dialog, [area](QSize outer) { return CentredIn(area, outer); });
  const int result = dialog.exec();
  QWidget* active = QApplication::activeWindow();
  if (over && over->isVisible() && (!active || active == &dialog)) over->activateWindow();
  return result;
}

}  // namespace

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
  QWidget* over = QApplication::activeWindow();
  if (!over && Application && Application->MainForm()) over = WidgetOf(Application->MainForm());
  QMessageBox box(icon, caption, QString::fromStdU16String(Msg), QMessageBox::NoButton, over);
  struct { TMsgDlgBtn b; QMessageBox::StandardButton q; int result; } map[] = {
      {mbYes, QMessageBox::Yes, mrYes}, {mbNo, QMessageBox::No, mrNo},
      {mbOK, QMessageBox::Ok, mrOk}, {mbCancel, QMessageBox::Cancel, mrCancel}};
  for (auto& m : map)
    if (Buttons & m.b) box.addButton(m.q);
  const int pressed = ShowOver(box, box.parentWidget());
  for (auto& m : map)
    if (pressed == m.q) return m.result;
  return mrCancel;
}

TColorDialog::TColorDialog(TComponent* AOwner) : TComponent(AOwner) {}

bool TColorDialog::Execute() {
  QWidget* over = QApplication::activeWindow();
  if (!over && Application && Application->MainForm()) over = WidgetOf(Application->MainForm());
  const auto initial = static_cast<DWORD>(ColorToRGB(color_));
  QColorDialog dialog(QColor(GetRValue(initial), GetGValue(initial), GetBValue(initial)), over);
  if (ShowOver(dialog, over) != QDialog::Accepted) return false;
  const QColor chosen = dialog.selectedColor();
  color_ = RGB(chosen.red(), chosen.green(), chosen.blue());
  return true;
}
