// The worksheet open sequence (start-up with a file on the command line, Open, a recent
// file) and the save that shut-down offers.
#include <filesystem>
#include <QComboBox>
#include <QLineEdit>
#include <QSignalBlocker>

#include "engine/Engine.h"
#include "engine/PageStore.h"
#include "engine/Runtime.h"
#include "platform/ui/Prompt.h"
#include "worksheet/QV.h"

namespace qv {

bool QV::OpenWorksheetSequence(const std::string& path, std::string& error) {
  // Read, checked and page 1 loaded and calculated by the engine; a file refused changes
  // nothing.
  if (!ReadWorksheet(eng, path, error)) return false;

  {
    QSignalBlocker block(Combo2);
    Combo2->clear();
    eng.WKS.SetSheet(1);
    for (int r = 1; r <= eng.WKS.MaxRow(); ++r) Combo2->addItem(QString::fromStdString(eng.WKS.TextRC(r, 2)));
    Combo2->setEditText(QString::fromStdString(eng.page.CarName));
    Shared().PageListBusy = true;
    Combo2->setCurrentIndex(0);
    Shared().PageListBusy = false;
  }
  eng.ShowPageOptions();
  eng.WKS.SetSheet(1);
  lblpagenum->setText(QString::fromStdString("Page" + StrNum(eng.CurrentPage) + " of" + StrNum(eng.PageCount)));
  SetWorksheetCaption(path);
  eng.RecalcPage();
  return true;
}

QV::SaveResult QV::SaveWorksheet(bool saveAs) {
  ui::Prompt& prompt = ui::GetPrompt();
  WorksheetFileType = 5;
  // An untitled worksheet is saved under a name the user chooses. The caption decides; the
  // start-up name also counts as untitled, since a caption rewritten after deleting the
  // only page no longer shows it in capitals.
  if (!saveAs && (windowTitle().contains("UNTITLED") || eng.WorksheetFileName == "Untitled.vts")) saveAs = true;
  std::string path = eng.WorksheetFileName;
  if (saveAs) {
    ui::FileDialogRequest req;
    req.title = "Save As";
    req.filter = "Quorvant (*.QVX)|*.QVX";
    req.filterIndex = 0;
    req.initialDir = CMDialog1InitialDir;
    req.confirmOverwrite = true;
    std::optional<std::string> chosen = prompt.SaveFile(req);
    if (!chosen) {
      Shared().SaveAbandoned = -1;
      return SaveResult::Cancelled;
    }
    path = *chosen;
    // The extension is judged on the file name alone: a dot in a folder's name ("j.smith")
    // does not make a name without one a name with an extension.
    if (std::filesystem::path(path).filename().string().find('.') == std::string::npos) path += ".QVX";
  }
  std::string error;
  ui::BusyCursor busy;
  // Stores the current page and writes only a worksheet that opens again.
  const bool ok = WriteWorksheet(eng, path, error);
  busy.release();
  if (!ok) {
    prompt.MsgBox(error, ui::Buttons::OK, ui::Icon::Exclamation);
    return SaveResult::Failed;
  }
  if (saveAs) {
    eng.WorksheetFileName = path;
    SetWorksheetCaption(path);
    AddRecentFile(path);
  }
  eng.WorksheetModified = 0;
  return SaveResult::Saved;
}

}  // namespace qv
