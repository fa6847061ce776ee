#pragma once
// Helpers of the page store that other writers and readers of the worksheet workbook share.
#include <string>
#include <string_view>
#include <vector>

#include "platform/grid/Workbook.h"

namespace qv {

class Engine;
struct PageItems;
struct PageInputs;

// The most pages a worksheet holds: page numbers and the page count are 16-bit.
inline constexpr int kMaxPages = 32767;

// What a worksheet file may hold: at most 256 MB (the program writes a worksheet of
// kMaxPages pages in about 120 MB), kMaxPages rows in every sheet, 4,000,000 cells (a page
// fills about 80) and 10 sheets (a worksheet has five). A
// file beyond them is refused before it is read, or as soon as a count passes its limit.
grid::ReadLimits WorksheetReadLimits();

// True when a workbook read from a worksheet file fits what a worksheet holds: no more
// rows on the sheets of one row per page ("Worksht", "StartUps", "Adjustments",
// "EOLFees") than kMaxPages. Otherwise `why` says what is too large. The workbook is
// known to have the five worksheet sheets.
bool FitsWorksheet(const grid::Workbook& wb, std::string& why);

// How a page value is written in its worksheet cell. A number cell keeps the double itself
// (the page fields, the option prices); the parts of the start-up items and the trade values
// are written to three decimals (pattern "#.###"; an amount below 0.0005 that is not 0 with
// the digits that give it back, so that the part holding it stays the one that does, and a
// zero of minus sign, the side of an item whose amount is 0, as "-."); the
// adjustments, the end-of-lease fees and their totals to fifteen significant digits.
enum class StoredForm { Exact, ThreeDecimals, FifteenDigits };

// The value the page gives back for `v` once it is stored in `form` and loaded again (so
// 99999999.9996 in three decimals gives 100000000).
double StoredValue(double v, StoredForm form);

// The one rule of the values a deal can hold, applied to a value as the worksheet stores
// it: `v` and the value it reads back as (StoredValue) are both values a deal can hold
// (IsDealValue). So nothing is taken that a saved worksheet would give back as the limit.
bool IsStoredDealValue(double v, StoredForm form);

// A value as the page holds it once taken into a cell of `form`: StoredValue for a value a
// deal can hold (IsDealValue), any other as it is, for the checks to refuse.
double KeptValue(double v, StoredForm form);

// Puts the values of a page's lists that its worksheet cells keep in a lossy form into the
// form they keep (StoredValue): both parts of every start-up item and the trade values to
// three decimals; the adjustments, the end-of-lease fees and their totals to fifteen
// significant digits. A page holds these values as its file keeps them from the moment they
// are taken (an entry, a split, a value worked out into an item, a load), so the page in
// memory and the page read back from its file are calculated from the same numbers and give
// the same figures. A value no deal can hold (IsDealValue) is left as it is, for the checks
// to refuse. The form is kept by a second pass: each value comes back as it is.
void KeepStoredForm(PageItems& items);
// The same for the values that differ from `before` only, what an entry changed: an entry
// that changes nothing leaves the page as it was.
void KeepStoredForm(PageItems& items, const PageItems& before);

// The first number of `in` that is no value a deal can have as its worksheet cell keeps it
// (the rule of Engine::CheckDealInputs), named and shown as the file would keep it:
// "registration fee, capitalised part: 100,000,000.000". Empty when there is none.
std::string ValueBeyondDeal(const PageInputs& in);

// True when every page of a worksheet workbook holds values a deal can have, by the rule of
// what is typed (Engine::CheckDealInputs; option prices by IsDealValue), both as it is read
// and once its calculation has run (the first payment, the taxes and the other amounts the
// calculation writes into the page are saved with it), with the tax setting and settings of
// `program` (a new engine's when null). So a page that opens is saved into a file that opens
// again. Otherwise `why` names the first page that does not, the value and what it holds
// ("page 2 holds an amount too large for a deal (trade allowance: 100,000,000.000)"). The
// workbook is lent to a scratch engine for the check and given back as it was read (no copy
// of it is made).
bool HoldsDealValues(grid::Workbook& wb, std::string& why, const Engine* program = nullptr);

// True when the worksheet of `program` would be saved into a file that opens again under its
// tax setting as it now stands: every page, the current one as it stands and every stored
// one, holds values a deal can have once calculated with that setting (HoldsDealValues). The
// current page is stored into the workbook first, as a save stores it; its inputs and
// results are not touched. A change of the tax setting asks it before it is taken, since the
// reader calculates every page with the program's setting.
bool WorksheetHoldsDealValues(Engine& program, std::string& why);

// The worksheet open sequence's reading: reads the worksheet file `path` and checks it as a
// worksheet (Engine::IsWorksheetWorkbook, FitsWorksheet, HoldsDealValues under the tax
// setting of `eng`); a file refused changes nothing and `error` names it and says why.
// Taken, it becomes the worksheet of `eng`: WorksheetFileName is `path`, page 1 is loaded and
// calculated, PageCount is the number of pages.
bool ReadWorksheet(Engine& eng, const std::string& path, std::string& error);

// The worksheet save: stores the current page and writes the workbook to `path` through a
// temporary file renamed over the old one. The writer writes only a worksheet its reader
// opens: one with a value the open would refuse (HoldsDealValues under the tax setting of
// `eng`) is not written, and `error` names the page and the value. On every failure the old
// file stays as it was.
bool WriteWorksheet(Engine& eng, const std::string& path, std::string& error);

// Fills a page's option grid from the rows `rows` of sheet "Options" `options`: name,
// invoice, MSRP and the link back to the row; a page without options gets one empty row.
void FillOptionList(grid::Sheet& list, const grid::Sheet& options, const std::vector<int>& rows);

// A text as it may be stored in a worksheet cell: each TAB becomes a blank. Cells are read
// back split at TABs, so a TAB kept inside a description or a text field would move every
// later field one place on.
std::string TabFreeText(std::string_view text);

}  // namespace qv
