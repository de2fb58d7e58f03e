// The system colours, from the desktop's palette.
#include "SystemColors.h"

#include <QApplication>
#include <QPalette>


// The palette is fetched on each call, so a changed theme shows at the next one. Before the
// application object exists there is no palette, and the answer is 0.
DWORD GetSysColor(int index) {
  if (!qApp) return 0;
  const QPalette pal = QApplication::palette();
  // Roles come from the active group unless a case names another, as the inactive captions and the
  // grey text do.
  auto role = [&](QPalette::ColorRole r, QPalette::ColorGroup g = QPalette::Active) {
    return pal.color(g, r);
  };
  QColor c;
  switch (index) {
    case COLOR_SCROLLBAR: c = role(QPalette::Mid); break;
    case COLOR_BACKGROUND: case COLOR_APPWORKSPACE: c = role(QPalette::Dark); break;
    case COLOR_ACTIVECAPTION: case COLOR_GRADIENTACTIVECAPTION: case COLOR_HIGHLIGHT:
    case COLOR_MENUHILIGHT: case COLOR_HOTLIGHT: c = role(QPalette::Highlight); break;
    case COLOR_INACTIVECAPTION: case COLOR_GRADIENTINACTIVECAPTION:
      c = role(QPalette::Highlight, QPalette::Inactive); break;
    case COLOR_MENU: case COLOR_MENUBAR: case COLOR_BTNFACE: case COLOR_ACTIVEBORDER:
    case COLOR_INACTIVEBORDER: c = role(QPalette::Button); break;
    case COLOR_WINDOW: c = role(QPalette::Base); break;
    case COLOR_WINDOWFRAME: case COLOR_3DDKSHADOW: c = role(QPalette::Shadow); break;
    case COLOR_MENUTEXT: case COLOR_WINDOWTEXT: c = role(QPalette::WindowText); break;
    case COLOR_CAPTIONTEXT: case COLOR_HIGHLIGHTTEXT: c = role(QPalette::HighlightedText); break;
    // DrawEdge builds its rings from this shade, COLOR_3DDKSHADOW, COLOR_BTNHIGHLIGHT and
    // COLOR_3DLIGHT.
    case COLOR_BTNSHADOW: c = role(QPalette::Dark); break;
    case COLOR_GRAYTEXT: c = role(QPalette::Text, QPalette::Disabled); break;
    case COLOR_BTNTEXT: c = role(QPalette::ButtonText); break;
    case COLOR_INACTIVECAPTIONTEXT: c = role(QPalette::HighlightedText, QPalette::Inactive); break;
    case COLOR_BTNHIGHLIGHT: c = role(QPalette::Light); break;
    case COLOR_3DLIGHT: c = role(QPalette::Midlight); break;
    case COLOR_INFOTEXT: c = role(QPalette::ToolTipText); break;
    case COLOR_INFOBK: c = role(QPalette::ToolTipBase); break;
    // Black is 0 too, so a caller cannot tell an unknown index from a black colour.
    default: return 0;
  }
  return static_cast<DWORD>(RGB(c.red(), c.green(), c.blue()));
}

// A set top bit makes the value negative, and its low byte is then the index: 0x8000000F asks
// GetSysColor for index 15. A plain colour such as 0x00FF8000 is not negative and comes back as it
// is.
TColor ColorToRGB(TColor c) {
  if (c < 0) return static_cast<TColor>(GetSysColor(c & 0xFF));
  return c;
}
