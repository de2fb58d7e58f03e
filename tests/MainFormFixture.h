// The main window as the tests and benchmarks start it: made, shown and its
// first events handled; in the tests also waited for until the window system
// shows it, and closed and freed after each test.
#pragma once

#include <deque>
#include <memory>

#include "HistoryStore.h"
#include "WindowWait.h"
#include "OstrelMain.h"
#include "PaletteStore.h"
#include "TestFolder.h"

// The history and palettes of one window, in folders of its own: every
// window starts with an empty history, whatever an earlier test of the run
// copied or picked. They last to the end of the run (a window may outlive
// its test's fixture), and go with their folders then.
struct WindowStores {
  TestFolder folder{"velmora-window"};
  THistoryStore history{TXdgFolder{folder / "state/velmora", {}}};
  TPaletteStore palettes{TXdgFolder{folder / "data/velmora/palettes", {}}};
};
inline WindowStores& FreshWindowStores() {
  static std::deque<WindowStores> all;
  return all.emplace_back();
}

// Whether the window is also the application's main form: modal windows and
// message boxes then stand over it and the eyedropper captures the mouse
// through it, and closing it ends the application.
enum class MainFormRole { Window, ApplicationMain };

inline std::unique_ptr<TMainForm> OpenMainForm(MainFormRole role = MainFormRole::Window) {
  WindowStores& stores = FreshWindowStores();
  auto form = std::make_unique<TMainForm>(nullptr, stores.history, stores.palettes);
  if (role == MainFormRole::ApplicationMain) Application->SetMainForm(form.get());
  form->Show();
  Application->ProcessMessages();
  return form;
}

// Closes and frees the window (once more when a test closed it already); the
// application's main form is let go first, so its closing does not end the run.
inline void CloseMainForm(std::unique_ptr<TMainForm>& form) {
  if (!form) return;
  if (Application->MainForm() == form.get()) Application->SetMainForm(nullptr);
  form->Close();
  form.reset();
}

// The tests link QtTest and GoogleTest; the benchmarks link neither.
#if defined(QT_TESTLIB_LIB)
#include <gtest/gtest.h>

#include <QTest>

#include "Controls_p.h"

inline bool WaitExposed(const std::unique_ptr<TMainForm>& form) {
  return QTest::qWaitForWindowExposed(WidgetOf(form), kWindowWaitMs);
}

// A fixture of its own: a derived SetUp calls this one first, as
// ASSERT_NO_FATAL_FAILURE(MainFormFixture::SetUp()).
struct MainFormFixture : ::testing::Test {
  std::unique_ptr<TMainForm> form;

  explicit MainFormFixture(MainFormRole role = MainFormRole::Window) : role_(role) {}
  void SetUp() override {
    form = OpenMainForm(role_);
    ASSERT_TRUE(WaitExposed(form)) << "the main window was never shown";
  }
  void TearDown() override { CloseMainForm(form); }

 private:
  MainFormRole role_;
};
#endif
