// The about box: the program's name and version, its credits, a link to the
// project's source page and the rights notice.
#pragma once

#include "Forms.h"
#include "StdCtrls.h"

class TAboutBox : public TForm {
 public:
  explicit TAboutBox(TComponent* AOwner);

  TLabel* Label1 = nullptr;
  TLabel* Label2 = nullptr;
  TLabel* Label3 = nullptr;
  TLinkLabel* Label4 = nullptr;
  TLabel* Label5 = nullptr;
  TButton* Button1 = nullptr;

  // Opens the project's source page; the box stays open.
  void Label4Click(TObject* Sender);
};

// The source page that "Original Source" opens: the build's setting
// VELMORA_SOURCE_PAGE. Empty, or anything but a web address, opens nothing.
extern String SourcePageAddress;
