#pragma once
// How a window learns that the main window shows another page. A window that shows or
// changes the current page (its figures, a target it applies to the page, a list of the
// worksheet's pages) derives from PageFollower besides its Qt class and overrides what it
// needs; the window set tells every open window (WindowSet::TellPageChanged and
// TellPageRecalculated), so nothing else has to know the window is there.
//
// Whoever makes another page current or changes the worksheet's pages tells the set once it
// is done: the page loaded, calculated and shown, the page selector refilled. The main
// window does so for its page selector, PageUp / PageDown, the toolbar's add, copy, delete
// and erase, a new worksheet and an opened one; the price guide for the page it adds.

namespace qv {

// What happened to the worksheet's pages. In every case the current page (Engine::CurrentPage)
// is loaded, calculated and shown.
struct PageChange {
  enum class Kind {
    Chosen,    // another page of the same worksheet became current; the pages are as they were
    Added,     // a page was added at the end (blank, a copy, a vehicle from the price guide)
    Deleted,   // page `page` was deleted; the pages after it moved up by one
    Replaced,  // the worksheet was replaced (opened, erased, a new one): no page known before is left
  };
  Kind kind = Kind::Chosen;
  int page = 0;  // Deleted: the number the deleted page had

  // The number, after the change, of the page that had number `before` (1-based); 0 when that
  // page is gone.
  int Renumbered(int before) const {
    if (before < 1) return 0;
    switch (kind) {
      case Kind::Deleted:
        if (before == page) return 0;
        return before > page ? before - 1 : before;
      case Kind::Replaced:
        return 0;
      default:
        return before;
    }
  }
};

class PageFollower {
 public:
  // Another page is current, or the worksheet's pages changed: the window shows the current
  // page and what it does from now on acts on it.
  virtual void PageChanged(const PageChange& change) = 0;
  // The current page was calculated again and the main window shows its results. A window
  // that shows any of the page's figures shows them again here, whatever the calculation
  // came from (a typed entry, a solve, a start-up item, a tax setting, another window's OK):
  // a figure shown only on PageChanged stays behind after every change of the same page. A
  // page change tells PageRecalculated first (the new page is calculated and shown) and
  // PageChanged after it, so page numbers a window keeps are renumbered only in
  // PageChanged: here they may still be the numbers from before a page was deleted.
  virtual void PageRecalculated() {}

 protected:
  ~PageFollower() = default;
};

}  // namespace qv
