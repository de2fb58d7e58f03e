// The History and palettes window on the offscreen platform: what it lists,
// every palette operation through its buttons and the dialogs they open, a
// colour used, copied and dragged out, a bad .gpl refused with nothing of it
// kept, every export through the save dialog, and "Clear history..." asking
// first. Each window keeps its stores in folders of its own (MainFormFixture.h).
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QFileDialog>
#include <QInputDialog>
#include <QMessageBox>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QPointer>
#include <QLineEdit>
#include <QListWidget>
#include <QTest>
#include <QTimer>
#include <dirent.h>
#include <sys/stat.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "Clipboard.h"
#include "ClipboardBackend.h"
#include "ColorNames.h"
#include "DragOut_p.h"
#include "MainFormFixture.h"
#include "PaletteExport.h"
#include "StoreFixture.h"
#include "test_dialogs_support.h"
#include "Controls_p.h"

namespace {

struct RecordingClipboard : IClipboardBackend {
  std::vector<String> copies;
  bool Open() override { return true; }
  bool SetText(const String& t) override {
    copies.push_back(t);
    return true;
  }
  String Text() override { return copies.empty() ? String() : copies.back(); }
  void Close() override {}
};

// The files of a folder, hidden ones too.
std::set<std::string> FilesIn(const std::string& folder) {
  std::set<std::string> out;
  if (DIR* d = ::opendir(folder.c_str())) {
    while (const dirent* e = ::readdir(d))
      if (std::string(e->d_name) != "." && std::string(e->d_name) != "..") out.insert(e->d_name);
    ::closedir(d);
  }
  return out;
}

// Answers the next modal window of its kind once it is up, by a function of
// the test's (the window before it may still be closing). Should none come
// up within five seconds, the test fails and whatever modal window is up
// is closed, so a broken answer cannot hang the run.
template <class Dialog>
void Answer(std::function<void(Dialog*)> act) {
  auto* poll = new QTimer;
  const QDeadlineTimer deadline(5000);
  QObject::connect(poll, &QTimer::timeout, [poll, deadline, act] {
    Dialog* d = nullptr;
    for (QWidget* top : QApplication::topLevelWidgets())
      if (auto* candidate = qobject_cast<Dialog*>(top); candidate && candidate->isVisible() && candidate->isModal())
        d = candidate;
    if (!d) {
      if (deadline.hasExpired()) {
        ADD_FAILURE() << "no " << Dialog::staticMetaObject.className() << " came up";
        std::fflush(stdout);
        if (QWidget* other = QApplication::activeModalWidget()) other->close();
        poll->stop();
        poll->deleteLater();
      }
      return;
    }
    poll->stop();
    poll->deleteLater();
    act(d);
  });
  poll->start(10);
}
// The name typed into the file dialog, as a user types it (the dialog's
// list of the folder fills in later), then the dialog's own accept
// (protected in QFileDialog, a public slot of every dialog).
void Name(QFileDialog* d, const std::string& path) {
  // Chosen in the folder's list where the list has it already (else the
  // file it opened on, the last one, would stay chosen), and typed.
  d->selectFile(QString::fromStdString(path));
  if (auto* name = d->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))) name->setText(QString::fromStdString(path));
}
void Accept(QFileDialog* d) { static_cast<QDialog*>(d)->accept(); }

void Type(const QString& text, QString* shownFirst = nullptr) {
  Answer<QInputDialog>([text, shownFirst](QInputDialog* d) {
    if (shownFirst) *shownFirst = d->textValue();
    d->setTextValue(text);
    d->accept();
  });
}
void Press(QMessageBox::StandardButton which, QString* text = nullptr) {
  Answer<QMessageBox>([which, text](QMessageBox* b) {
    if (text) *text = b->text();
    ASSERT_NE(b->button(which), nullptr) << b->text().toStdString();
    b->button(which)->click();
  });
}

struct HistoryWindow : MainFormFixture {
  THistoryForm* w = nullptr;
  RecordingClipboard* clipboard = nullptr;
  TestFolder files{"velmora-files"};

  // A modal window nobody answers (one the test did not expect) would hold
  // the test for ever: after eight seconds it fails and is sent away.
  std::unique_ptr<QTimer> watchdog;
  QPointer<QDialog> watched;
  QElapsedTimer watchedFor;

  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(MainFormFixture::SetUp());
    watchdog = std::make_unique<QTimer>();
    QObject::connect(watchdog.get(), &QTimer::timeout, [this] {
      auto* modal = qobject_cast<QDialog*>(QApplication::activeModalWidget());
      if (modal != watched) {
        watched = modal;
        watchedFor.restart();
      } else if (watched && watchedFor.elapsed() > 8000) {
        ADD_FAILURE() << "a " << watched->metaObject()->className() << " nobody answered";
        watched->reject();
      }
    });
    watchdog->start(500);
    auto c = std::make_unique<RecordingClipboard>();
    clipboard = c.get();
    SetClipboardBackend(std::move(c));
    std::int64_t t = 1;
    for (TColor c : {RGB(200, 0, 0), RGB(70, 130, 180), RGB(60, 120, 180)}) form->History().Add(c, t++);
    std::string problem;
    ASSERT_TRUE(form->Palettes().Create("Web page", problem)) << problem;
    for (auto [c, name] : {std::pair{RGB(60, 120, 180), "Header blue"}, std::pair{RGB(255, 140, 0), ""}}) {
      TPaletteChange add;
      add.Kind = TPaletteChange::AddColor;
      add.Color = c;
      add.Name = name;
      ASSERT_TRUE(form->Palettes().Change("Web page", add, nullptr, problem)) << problem;
    }
    form->StoresChanged();
    form->HistoryItemClick(form.get());
    w = form->HistoryForm;
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(WidgetOf(w)));
    // The keys go to the window the user works in.
    WidgetOf(w)->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(WidgetOf(w)));
  }
  void TearDown() override {
    watchdog.reset();
    SetClipboardBackend(nullptr);
    SetDragOutHandler(nullptr);
    MainFormFixture::TearDown();
  }
  std::vector<std::string> Texts(TListBox* box) const {
    std::vector<std::string> out;
    for (int i = 0; i < box->Count(); ++i) out.push_back(ToUtf8(box->Items(i).Text));
    return out;
  }
  TPalette Stored(const std::string& name) {
    TPalette p;
    std::string problem;
    EXPECT_TRUE(form->Palettes().Load(name, p, problem)) << problem;
    return p;
  }
  void ShowWebPage() {
    w->ShowList(1);
    ASSERT_EQ(w->PaletteShown(), "Web page");
  }
  // A key typed in the window, the keyboard brought back to it first (a
  // dialog that closed may have left it elsewhere on this platform).
  void Key(TWinControl* at, Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    WidgetOf(w)->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(WidgetOf(w)));
    at->SetFocus();
    ASSERT_TRUE(at->Focused());
    QTest::keyClick(QApplication::focusWidget(), key, mods);
  }
  // An item chosen as the user chooses it, by a click on it.
  void Choose(TListBox* box, int i) {
    auto* list = static_cast<QListWidget*>(WidgetOf(box));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(i)).center());
    ASSERT_EQ(box->ItemIndex(), i);
  }
  TColor Channels() const { return RGB(form->UpDownR->Position(), form->UpDownG->Position(), form->UpDownB->Position()); }
};

TEST_F(HistoryWindow, ListsTheHistoryThenThePalettesAndTheColorsOfTheOneChosen) {
  EXPECT_EQ(Texts(w->ListsBox), (std::vector<std::string>{"Recent colours", "Web page"}));
  EXPECT_TRUE(w->ShowingHistory());
  EXPECT_EQ(Texts(w->ColorsBox), (std::vector<std::string>{"#3C78B4  \u2248 steelblue", "#4682B4  steelblue",
                                                            "#C80000  " + ToUtf8(ColorNameText(RGB(200, 0, 0)))}));
  EXPECT_EQ(w->ColorsBox->Items(0).AccessibleName, u"Recent colour 1 of 3, #3C78B4, \u2248 steelblue");
  EXPECT_EQ(w->ColorsBox->Items(1).Swatch, RGB(70, 130, 180));
  // What a screen reader reads: the toolkit's list, named, its items by their full names.
  QAccessibleInterface* list = QAccessible::queryAccessibleInterface(WidgetOf(w->ColorsBox));
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->role(), QAccessible::List);
  EXPECT_EQ(list->text(QAccessible::Name), "Colours");
  bool heard = false;
  for (int i = 0; i < list->childCount(); ++i)
    heard |= list->child(i)->text(QAccessible::Name) == QString::fromUtf8("Recent colour 2 of 3, #4682B4, steelblue");
  EXPECT_TRUE(heard);
  EXPECT_EQ(QAccessible::queryAccessibleInterface(WidgetOf(w->ListsBox))->text(QAccessible::Name), "Palettes");

  // A palette chosen by the keys: its colours, each by its own name or the nearest CSS one.
  w->ListsBox->SetFocus();
  PressKey(WidgetOf(w), Qt::Key_Down);
  EXPECT_EQ(w->PaletteShown(), "Web page");
  EXPECT_EQ(Texts(w->ColorsBox), (std::vector<std::string>{"#3C78B4  Header blue", "#FF8C00  darkorange"}));
  EXPECT_EQ(w->ColorsBox->Items(0).AccessibleName, u"Colour 1 of 2, #3C78B4, Header blue");
  EXPECT_EQ(w->ColorsLabel->Caption(), u"Colours of \u201CWeb page\u201D:");
}

TEST_F(HistoryWindow, APaletteIsMadeRefusedABadNameRenamedAndDeletedAfterAsking) {
  // "history" is the history's own: refused, and asked again with what was typed.
  QString refusal, shownAgain;
  Answer<QInputDialog>([&](QInputDialog* d) {
    d->setTextValue("history");
    Press(QMessageBox::Ok, &refusal);
    Answer<QInputDialog>([&](QInputDialog* again) {
      shownAgain = again->textValue();
      again->setTextValue("Brand");
      again->accept();
    });
    d->accept();
  });
  ClickOn(w->NewButton);
  EXPECT_TRUE(refusal.contains("history")) << refusal.toStdString();
  EXPECT_EQ(shownAgain, "history");
  EXPECT_EQ(Texts(w->ListsBox), (std::vector<std::string>{"Recent colours", "Brand", "Web page"}));
  EXPECT_EQ(w->PaletteShown(), "Brand") << "the new palette is shown";
  EXPECT_TRUE(FilesIn(form->Palettes().FolderPath()).count("Brand.gpl"));

  Type("Brand colours");
  ClickOn(w->RenameButton);
  EXPECT_EQ(w->PaletteShown(), "Brand colours");
  EXPECT_EQ(form->Palettes().Names(), (std::vector<std::string>{"Brand colours", "Web page"}));

  // Deleting asks; No keeps it, Yes deletes it.
  QString question;
  Press(QMessageBox::No, &question);
  ClickOn(w->DeleteButton);
  EXPECT_TRUE(question.contains(QString::fromUtf8("\u201CBrand colours\u201D"))) << question.toStdString();
  EXPECT_EQ(form->Palettes().Names().size(), 2u);
  Press(QMessageBox::Yes);
  ClickOn(w->DeleteButton);
  EXPECT_EQ(form->Palettes().Names(), std::vector<std::string>{"Web page"});
  EXPECT_TRUE(w->ShowingHistory());
  // The history itself can be neither renamed nor deleted.
  EXPECT_FALSE(w->RenameButton->Enabled());
  EXPECT_FALSE(w->DeleteButton->Enabled());
}

TEST_F(HistoryWindow, ColorsAreAddedNamedMovedAndRemovedInThePaletteFile) {
  ShowWebPage();
  form->UpDownR->SetPosition(70);
  form->UpDownG->SetPosition(130);
  form->UpDownB->SetPosition(180);
  ClickOn(w->AddButton);
  ASSERT_EQ(Stored("Web page").Colors.size(), 3u);
  EXPECT_EQ(Stored("Web page").Colors[2].Color, RGB(70, 130, 180));
  EXPECT_EQ(w->ColorsBox->ItemIndex(), 2) << "the colour added is chosen";

  // Its name starts as the nearest CSS name.
  QString offered;
  Type("Link", &offered);
  ClickOn(w->NameButton);
  EXPECT_EQ(offered, "steelblue");
  EXPECT_EQ(Stored("Web page").Colors[2].Name, "Link");
  // An empty name gives the colour its nearest CSS name again, which its
  // palette file then holds as its name (GimpPalette.h).
  Choose(w->ColorsBox, 0);
  Type("");
  ClickOn(w->NameButton);
  EXPECT_EQ(Stored("Web page").Colors[0].Name, "steelblue");
  EXPECT_EQ(Texts(w->ColorsBox)[0], "#3C78B4  steelblue");

  // Moved by the buttons and by Ctrl with an arrow.
  Choose(w->ColorsBox, 2);
  ClickOn(w->UpButton);
  EXPECT_EQ(Stored("Web page").Colors[1].Color, RGB(70, 130, 180));
  EXPECT_EQ(w->ColorsBox->ItemIndex(), 1);
  Key(w->ColorsBox, Qt::Key_Up, Qt::ControlModifier);
  EXPECT_EQ(Stored("Web page").Colors[0].Color, RGB(70, 130, 180));
  EXPECT_FALSE(w->UpButton->Enabled()) << "at the top";
  ClickOn(w->DownButton);
  EXPECT_EQ(Stored("Web page").Colors[1].Color, RGB(70, 130, 180));

  // Removed by the button and by Delete.
  ClickOn(w->RemoveButton);
  EXPECT_EQ(Stored("Web page").Colors.size(), 2u);
  Key(w->ColorsBox, Qt::Key_Delete);
  EXPECT_EQ(Stored("Web page").Colors.size(), 1u);
  EXPECT_EQ(form->History().Entries().size(), 3u) << "a palette's colours are not the history's";
}

TEST_F(HistoryWindow, AColorIsUsedCopiedInEveryFormRemovedFromTheHistoryAndDraggedOut) {
  w->ColorsBox->SetItemIndex(1);  // #4682B4
  ClickOn(w->UseButton);
  EXPECT_EQ(Channels(), RGB(70, 130, 180));
  // Enter in the list uses the colour too; Enter in the palettes' list goes on to the colours.
  w->ColorsBox->SetItemIndex(2);
  w->ColorsBox->SetFocus();
  PressKey(WidgetOf(w), Qt::Key_Return);
  EXPECT_EQ(Channels(), RGB(200, 0, 0));
  w->ListsBox->SetFocus();
  PressKey(WidgetOf(w), Qt::Key_Return);
  EXPECT_TRUE(w->ColorsBox->Focused());

  // Copy as...: each form of the chosen colour, which then leads the history.
  ASSERT_EQ(w->CopyMenu->Count(), static_cast<int>(kColorForms.size()));
  for (size_t f = 0; f < kColorForms.size(); ++f) {
    w->ShowList(0);
    int at = -1;
    for (int i = 0; i < w->ColorsBox->Count(); ++i)
      if (w->ColorsBox->Items(i).Swatch == RGB(200, 0, 0)) at = i;
    ASSERT_GE(at, 0);
    w->ColorsBox->SetItemIndex(at);
    w->CopyMenu->Items(static_cast<int>(f))->Click();
    EXPECT_EQ(clipboard->copies.back(), ColorFormText(kColorForms[f].Form, 200, 0, 0)) << kColorForms[f].Name;
    EXPECT_EQ(form->History().Entries()[0].Color, RGB(200, 0, 0));
    EXPECT_EQ(w->ColorsBox->Items(0).Swatch, RGB(200, 0, 0)) << "the window follows the history";
  }
  EXPECT_EQ(form->RecentStrip->ItemColor(0), RGB(200, 0, 0)) << "so does the main window's strip";

  // Remove, from the history.
  w->ColorsBox->SetItemIndex(0);
  ClickOn(w->RemoveButton);
  EXPECT_EQ(form->History().Entries().size(), 2u);
  EXPECT_EQ(form->RecentStrip->ShownCount(), 2);

  // A colour dragged out of the list carries its text and itself.
  std::vector<TDragOutData> drags;
  SetDragOutHandler([&](TControl*, const TDragOutData& d) {
    drags.push_back(d);
    return true;
  });
  w->ColorsBox->SetItemIndex(1);
  TDragOutData data;
  ASSERT_TRUE(w->ColorsBox->OnDragOutItem(1, data));
  EXPECT_EQ(data.Text, u"#4682B4");
  EXPECT_EQ(data.Color, RGB(70, 130, 180));
}

TEST_F(HistoryWindow, ABadPaletteFileIsRefusedWithItsWrongLineAndNothingOfItIsKept) {
  const std::string bad = files / "bad.gpl";
  ASSERT_TRUE(WriteFile(bad, "GIMP Palette\nName: Half\n 10 20 30 First\n 10 2x 30 Second\n 40 50 60 Third\n"));
  const std::set<std::string> before = FilesIn(form->Palettes().FolderPath());
  QString said;
  Answer<QFileDialog>([&](QFileDialog* d) {
    Press(QMessageBox::Ok, &said);
    Name(d, bad);
    Accept(d);
  });
  ClickOn(w->ImportButton);
  EXPECT_TRUE(said.contains("line 4")) << said.toStdString();
  EXPECT_TRUE(said.contains("bad.gpl")) << said.toStdString();
  EXPECT_EQ(FilesIn(form->Palettes().FolderPath()), before) << "no palette, no part of one, no stray file";
  EXPECT_EQ(form->Palettes().Names(), std::vector<std::string>{"Web page"});

  // A good one is kept under its own name and shown.
  const std::string good = files / "tango.gpl";
  ASSERT_TRUE(WriteFile(good, "GIMP Palette\nName: Tango\n#\n252 233  79 Butter\n138 226  52\n"));
  Answer<QFileDialog>([&](QFileDialog* d) {
    Name(d, good);
    Accept(d);
  });
  ClickOn(w->ImportButton);
  EXPECT_EQ(w->PaletteShown(), "Tango");
  // The unnamed colour takes its nearest CSS name as its own, as the file keeps it.
  EXPECT_EQ(Texts(w->ColorsBox), (std::vector<std::string>{"#FCE94F  Butter", "#8AE234  yellowgreen"}));
}

TEST_F(HistoryWindow, EachExportIsWrittenWholeInTheKindChosenWithItsExtension) {
  ShowWebPage();
  const TPalette web = Stored("Web page");
  struct Kind {
    int filter;
    const char* extension;
    TPaletteFormat format;
  } kinds[] = {{1, "gpl", TPaletteFormat::Gpl}, {2, "css", TPaletteFormat::Css}, {3, "json", TPaletteFormat::Json},
               {4, "ase", TPaletteFormat::Ase}};
  const mode_t mask = ::umask(022);
  ::umask(mask);
  for (const Kind& k : kinds) {
    QString offered;
    Answer<QFileDialog>([&](QFileDialog* d) {
      offered = d->selectedFiles().value(0);
      // The user picks the kind, then types a name without an extension.
      const QString kind = d->nameFilters().at(k.filter - 1);
      d->selectNameFilter(kind);
      emit d->filterSelected(kind);
      Name(d, files / ("web-" + std::to_string(k.filter)));
      Accept(d);
    });
    ClickOn(w->ExportButton);
    const std::string written = files / ("web-" + std::to_string(k.filter) + "." + k.extension);
    if (ReadFile(written) == "<missing>")
      for (const std::string& f : FilesIn(files.Path())) ADD_FAILURE() << "in the folder: " << f;
    EXPECT_EQ(ReadFile(written), PaletteFileBytes(k.format, web)) << k.extension;
    EXPECT_EQ(Mode(written), 0666u & ~mask) << k.extension;
    EXPECT_TRUE(offered.endsWith("Web page.gpl") || offered.endsWith(QString("Web page.") + kinds[0].extension) ||
                offered.contains("Web page"))
        << offered.toStdString();
  }
  // The history too, and a name whose extension says another kind than the one chosen.
  w->ShowList(0);
  Answer<QFileDialog>([&](QFileDialog* d) {
    Name(d, files / "recent.json");
    Accept(d);
  });
  ClickOn(w->ExportButton);
  EXPECT_EQ(ReadFile(files / "recent.json"), PaletteFileBytes(TPaletteFormat::Json, HistoryPalette(form->History().Entries())));
  // Nothing but the exports in the folder: no temporary file stayed behind.
  EXPECT_EQ(FilesIn(files.Path()), (std::set<std::string>{"recent.json", "web-1.gpl", "web-2.css", "web-3.json", "web-4.ase"}));

}

TEST_F(HistoryWindow, AnExportThatCannotBeWrittenIsSaid) {
  ShowWebPage();
  // A folder no one may make a file in, the superuser included.
  const std::string path = "/proc/web.gpl";
  QString said;
  Answer<QFileDialog>([&](QFileDialog* d) {
    Press(QMessageBox::Ok, &said);
    Name(d, path);
    Accept(d);
  });
  ClickOn(w->ExportButton);
  EXPECT_TRUE(said.startsWith("Cannot export to '/proc/web.gpl': ")) << said.toStdString();
  EXPECT_EQ(ReadFile(path), "<missing>");
}

TEST_F(HistoryWindow, ClearHistoryAsksFirstAndNoKeepsEverything) {
  QString question;
  Press(QMessageBox::No, &question);
  ClickOn(w->ClearButton);
  EXPECT_EQ(question, "Remove all 3 colours from the history? This cannot be undone.");
  EXPECT_EQ(form->History().Entries().size(), 3u);
  Press(QMessageBox::Yes);
  ClickOn(w->ClearButton);
  EXPECT_TRUE(form->History().Entries().empty());
  EXPECT_EQ(w->ColorsBox->Count(), 0);
  EXPECT_FALSE(form->RecentStrip->Visible()) << "the main window is as it was without a history";
  EXPECT_FALSE(w->ClearButton->Enabled());
  EXPECT_EQ(form->Palettes().Names(), std::vector<std::string>{"Web page"}) << "the palettes stay";
}

TEST_F(HistoryWindow, EachListIsOneTabStopInTheWalkDownEachColumn) {
  // A colour in the middle of three can move up and down: every button is on.
  TPaletteChange add;
  add.Kind = TPaletteChange::AddColor;
  add.Color = RGB(1, 2, 3);
  std::string problem;
  ASSERT_TRUE(form->Palettes().Change("Web page", add, nullptr, problem)) << problem;
  w->Reload();
  ShowWebPage();
  Choose(w->ColorsBox, 1);
  w->ListsBox->SetFocus();
  std::vector<std::string> walk;
  for (int i = 0; i < 16; ++i) {
    PressKey(WidgetOf(w), Qt::Key_Tab);
    auto* focused = dynamic_cast<TWinControl*>(ControlOf(QApplication::focusWidget()));
    walk.push_back(focused ? focused->Name() : "?");
    if (focused == w->ListsBox) break;
  }
  EXPECT_EQ(walk, (std::vector<std::string>{"NewButton", "RenameButton", "DeleteButton", "ImportButton", "ExportButton",
                                            "ClearButton", "ColorsBox", "UseButton", "CopyButton", "UpButton",
                                            "NameButton", "AddButton", "DownButton", "RemoveButton", "CloseButton",
                                            "ListsBox"}));
  // Arrows stay inside a list.
  w->ColorsBox->SetFocus();
  PressKey(WidgetOf(w), Qt::Key_Up);
  EXPECT_TRUE(w->ColorsBox->Focused());
  EXPECT_EQ(w->ColorsBox->ItemIndex(), 0);
  // Escape closes the window.
  PressKey(WidgetOf(w), Qt::Key_Escape);
  EXPECT_FALSE(w->Visible());
}

}  // namespace
