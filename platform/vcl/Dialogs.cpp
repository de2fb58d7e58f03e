#include "Dialogs.h"

#include <QApplication>
#include <QColorDialog>
#include <QFile>
#include <QFileDialog>
#include <QInputDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <algorithm>
#include <vector>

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

// The window a dialog stands over: the active one, else the main window.
QWidget* DialogOwner() {
  QWidget* over = QApplication::activeWindow();
  if (!over && Application && Application->MainForm()) over = WidgetOf(Application->MainForm());
  return over;
}

struct BoxKind {
  QMessageBox::Icon icon;
  QString caption;
};
BoxKind KindOf(TMsgDlgType DlgType) {
  switch (DlgType) {
    case TMsgDlgType::mtWarning: return {QMessageBox::Warning, QStringLiteral("Warning")};
    case TMsgDlgType::mtError: return {QMessageBox::Critical, QStringLiteral("Error")};
    case TMsgDlgType::mtInformation: return {QMessageBox::Information, QStringLiteral("Information")};
    case TMsgDlgType::mtConfirmation: return {QMessageBox::Question, QStringLiteral("Confirm")};
    case TMsgDlgType::mtCustom: break;
  }
  return {QMessageBox::NoIcon, QApplication::applicationName()};
}

}  // namespace

int MessageDlg(const String& Msg, TMsgDlgType DlgType, TMsgDlgButtons Buttons, int HelpCtx) {
  (void)HelpCtx;
  const BoxKind kind = KindOf(DlgType);
  QMessageBox box(kind.icon, kind.caption, QString::fromStdU16String(Msg), QMessageBox::NoButton, DialogOwner());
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

void ShowNotice(const String& Msg, TMsgDlgType DlgType) {
  const BoxKind kind = KindOf(DlgType);
  QWidget* over = DialogOwner();
  auto* box = new QMessageBox(kind.icon, kind.caption, QString::fromStdU16String(Msg), QMessageBox::Ok, over);
  box->setAttribute(Qt::WA_DeleteOnClose);
  box->setWindowModality(Qt::NonModal);
  box->winId();
  QRect area;
  if (over && over->isVisible()) area = OuterFrame(over);
  else if (QScreen* s = QGuiApplication::primaryScreen()) area = s->geometry();
  PlaceByFrame(box, [area](QSize outer) { return CentredIn(area, outer); });
  box->show();
}

bool InputQuery(const String& Caption, const String& Prompt, String& Value) {
  QInputDialog dialog(DialogOwner());
  dialog.setWindowTitle(QString::fromStdU16String(Caption));
  dialog.setLabelText(QString::fromStdU16String(Prompt));
  dialog.setTextValue(QString::fromStdU16String(Value));
  if (ShowOver(dialog, dialog.parentWidget()) != QDialog::Accepted) return false;
  Value = dialog.textValue().toStdU16String();
  return true;
}

TColorDialog::TColorDialog(TComponent* AOwner) : TComponent(AOwner) {}

bool TColorDialog::Execute() {
  QWidget* over = DialogOwner();
  const auto initial = static_cast<DWORD>(ColorToRGB(color_));
  QColorDialog dialog(QColor(GetRValue(initial), GetGValue(initial), GetBValue(initial)), over);
  if (ShowOver(dialog, over) != QDialog::Accepted) return false;
  const QColor chosen = dialog.selectedColor();
  color_ = RGB(chosen.red(), chosen.green(), chosen.blue());
  return true;
}

// ---- file dialogs ------------------------------------------------------------------

namespace {
struct FileKind {
  QString nameFilter;  // "GIMP palettes (*.gpl)"
  QString extension;   // "gpl"; empty for a kind of no one extension
};

std::vector<FileKind> KindsOf(const String& filter) {
  const QStringList parts = QString::fromStdU16String(filter).split(QLatin1Char('|'));
  std::vector<FileKind> kinds;
  for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
    const QStringList patterns = parts[i + 1].split(QLatin1Char(';'), Qt::SkipEmptyParts);
    FileKind k;
    k.nameFilter = parts[i] + QStringLiteral(" (") + patterns.join(QLatin1Char(' ')) + QLatin1Char(')');
    if (!patterns.isEmpty() && patterns[0].startsWith(QLatin1String("*."))) k.extension = patterns[0].mid(2);
    if (k.extension.contains(QLatin1Char('*')) || k.extension.contains(QLatin1Char('?'))) k.extension.clear();
    kinds.push_back(k);
  }
  return kinds;
}
}  // namespace

TOpenDialog::TOpenDialog(TComponent* AOwner) : TComponent(AOwner) {}

bool TOpenDialog::Execute() { return Run(false); }
bool TSaveDialog::Execute() { return Run(true); }

bool TOpenDialog::Run(bool save) {
  QFileDialog dialog(DialogOwner(), QString::fromStdU16String(title_));
  dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
  dialog.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
  const std::vector<FileKind> kinds = KindsOf(filter_);
  QStringList filters;
  for (const FileKind& k : kinds) filters << k.nameFilter;
  if (!filters.isEmpty()) dialog.setNameFilters(filters);
  const int chosen = std::clamp(filterIndex_, 1, std::max<int>(1, static_cast<int>(kinds.size()))) - 1;
  if (!kinds.empty()) dialog.selectNameFilter(kinds[static_cast<size_t>(chosen)].nameFilter);
  // A name typed without an extension takes the kind's: the dialog adds it
  // before it asks whether to replace a file that is there.
  const auto suffixFor = [&kinds](const QString& nameFilter) {
    for (const FileKind& k : kinds)
      if (k.nameFilter == nameFilter) return k.extension;
    return QString();
  };
  if (save && !kinds.empty()) dialog.setDefaultSuffix(kinds[static_cast<size_t>(chosen)].extension);
  if (save)
    QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog,
                     [&dialog, suffixFor](const QString& f) { dialog.setDefaultSuffix(suffixFor(f)); });
  if (!fileName_.empty()) {
    const QString name = QFile::decodeName(QByteArray::fromStdString(fileName_));
    dialog.selectFile(name);
  }
  if (ShowOver(dialog, dialog.parentWidget()) != QDialog::Accepted) return false;
  const QStringList files = dialog.selectedFiles();
  if (files.isEmpty()) return false;
  fileName_ = QFile::encodeName(files.front()).toStdString();
  for (size_t i = 0; i < kinds.size(); ++i)
    if (kinds[i].nameFilter == dialog.selectedNameFilter()) filterIndex_ = static_cast<int>(i) + 1;
  return true;
}
