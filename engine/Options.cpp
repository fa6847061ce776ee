// The current page's option grid and stepping through the pages with Page Up / Page Down.
#include <vector>

#include "engine/Engine.h"
#include "engine/PageStore.h"
#include "engine/Runtime.h"
#include "platform/ui/Prompt.h"

namespace qv {

namespace {
constexpr int kOptionsSheet = 2;
constexpr int kPageUpKey = 33;
constexpr int kPageDownKey = 34;
}  // namespace

void FillOptionList(grid::Sheet& list, const grid::Sheet& options, const std::vector<int>& rows) {
  list.ClearAll();
  int n = 0;
  for (int r : rows) {
    ++n;
    // A name from a file gets the rule of a typed one: a TAB becomes a blank.
    list.SetTextRC(n, 1, TabFreeText(options.TextRC(r, 2)));
    list.SetNumberRC(n, 2, options.NumberRC(r, 3));
    list.SetNumberRC(n, 3, options.NumberRC(r, 4));
    // The link back to the option's row in sheet "Options".
    list.SetNumberRC(n, 5, r);
  }
  // A page without options shows one empty row.
  list.SetMaxRow(n == 0 ? 1 : n);
  list.SetActiveCell(1, 1);
  list.SetSelection(1, 1, 1, 1);
}

void Engine::ShowPageOptions() {
  WKS.SetSheet(kOptionsSheet);
  const grid::Sheet& options = WKS.SheetAt(kOptionsSheet);
  std::vector<int> rows;
  for (int r = 1; r <= options.MaxRow(); ++r)
    if (options.NumberRC(r, 1) == CurrentPage) rows.push_back(r);
  FillOptionList(OptionList, options, rows);

  // The grid repaints and pending events run once; a handler running here sees the new
  // page's fields and items, not yet recalculated.
  if (host) host->OptionListShown();
  ui::GetPrompt().DoEvents();

  if (page.CustomerID != 0) {
    Label25Caption = page.CustomerName;
    lblCustIDCaption = StrNum(page.CustomerID);
  } else {
    Label25Caption.clear();
    lblCustIDCaption.clear();
  }
  // The customer labels changed as well.
  if (host) host->OptionListShown();
  // Sheet "Options" stays active.
}

void Engine::PageUpDown(int keyCode) {
  if (keyCode == kPageUpKey) {
    if (CurrentPage >= PageCount) return;
    StorePage();
    ++CurrentPage;
  } else if (keyCode == kPageDownKey) {
    if (CurrentPage < 2) return;
    StorePage();
    --CurrentPage;
  } else {
    return;
  }
  LoadPage();
  if (host) host->SetPageSelectorText(page.CarName);
}

}  // namespace qv
