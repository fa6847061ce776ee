// The Lease view's two slide-out panels: the payment calculations (Picture3) and the cash
// required at signing (Picture5) with its cash-due grid. A panel slides in twelve steps
// from its place behind the cash box over the deal fields and back; pending events run
// between the steps so the window repaints and stays responsive.
//
// The panels keep their position in the twips of the old window layout (PanelLeft,
// PanelWidth); PlaceSlidePanels maps them onto the view area: 510 twips is the left edge of
// the deal fields, 6240 twips the left edge of the cash box.
#include <QAction>
#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>

#include <algorithm>

#include "engine/Engine.h"
#include "engine/Runtime.h"
#include "platform/grid/GridWidget.h"
#include "platform/ui/Prompt.h"
#include "platform/ui/Window.h"
#include "worksheet/About.h"
#include "worksheet/DealerNet.h"
#include "worksheet/QV.h"

namespace qv {

namespace {

constexpr float kBackLeft = 6240.0f;
constexpr float kBackWidth = 3145.0f;
constexpr float kOutLeft[2] = {510.0f, 2805.0f};
constexpr float kOutWidth[2] = {5745.0f, 3435.0f};
constexpr int kSteps = 12;

// Re-places the panels when the view area changes size. It lives on the view area and
// knows it by address, so it never reads the window while the window is being destroyed.
class PanelWatcher : public QObject {
 public:
  PanelWatcher(QV* w, QWidget* host) : QObject(host), w_(w), host_(host) {}
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched == host_ && event->type() == QEvent::Resize) w_->PlaceSlidePanels();
    return QObject::eventFilter(watched, event);
  }

 private:
  QV* w_;
  QObject* host_;
};

// One start-up item of the cash-due list: its label and its cash part.
struct CashRow {
  const char* label;
  StartUpItem PageItems::*item;
};

}  // namespace

void QV::ConnectPanels() {
  // The figures stand beside their captions; the panel's spare width stays at the right.
  if (auto* grid = qobject_cast<QGridLayout*>(Picture3->layout())) {
    grid->setColumnStretch(2, 1);
    grid->setHorizontalSpacing(24);
    // The buttons keep to the panel's right edge.
    if (QLayoutItem* buttons = grid->itemAtPosition(21, 0)) {
      grid->removeItem(buttons);
      grid->addItem(buttons, 21, 0, 1, 3);
    }
    grid->setRowMinimumHeight(20, 8);
  }
  // The monthly payment stands out.
  for (QLabel* l : {lblDescrip[14], lblValue[15]}) {
    QFont f = l->font();
    f.setBold(true);
    l->setFont(f);
  }
  QWidget* host = Picture3->parentWidget();
  host->installEventFilter(new PanelWatcher(this, host));
  for (int i = 0; i < 2; ++i) {
    connect(Command5[i], &QPushButton::clicked, this, [this, i] { Command5_Click(i); });
    MarkReady(Command5[i]);
    connect(Command6[i], &QPushButton::clicked, this, [this, i] { Command6_Click(i); });
    connect(Command7[i], &QPushButton::clicked, this, [this, i] { Command7_Click(i); });
  }
  // "&Print" is made ready by whoever sets its PanelReportCommands entry.
  MarkReady(Command6[1]);
  MarkReady(Command7[1]);
  connect(cmdDealerNetwork, &QPushButton::clicked, this, [this] { cmdDealerNetwork_Click(); });
  MarkReady(cmdDealerNetwork);
  connect(mnuAbout[0], &QAction::triggered, this, [this] { ShowAbout(windows_); });
  MarkReady(mnuAbout[0]);
}

bool QV::PaymentPanelOut() const { return PanelLeft[0] == kOutLeft[0] && !Picture3->isHidden(); }

bool QV::CashPanelOut() const { return PanelLeft[1] == kOutLeft[1] && !Picture5->isHidden(); }

void QV::PlaceSlidePanels() {
  QWidget* host = Picture3->parentWidget();
  const QRect fields = viewStack->geometry();
  const int a = fields.left();
  const int b = std::max(cashBoxStack->geometry().left(), a + 1);
  const double scale = (b - a) / static_cast<double>(kBackLeft - kOutLeft[0]);
  for (int i = 0; i < 2; ++i) {
    QFrame* panel = i == 0 ? Picture3 : Picture5;
    const int x = a + static_cast<int>((PanelLeft[i] - kOutLeft[0]) * scale + 0.5);
    const int w = std::max(1, static_cast<int>(PanelWidth[i] * scale + 0.5));
    const int top = fields.top();
    const int room = std::max(1, host->height() - top - 4);
    const int h = std::min(std::max(panel->sizeHint().height(), fields.height()), room);
    panel->setGeometry(x, top, w, h);
  }
}

namespace {

// Moves panel `which` (0 Picture3, 1 Picture5) of the window in twelve steps.
void Slide(QV& w, int which, int Direction) {
  QFrame* panel = which == 0 ? w.Picture3 : w.Picture5;
  const bool out = Direction == 0;
  if (out && panel->isHidden()) {
    // A panel that is in starts behind the cash box.
    w.PanelLeft[which] = kBackLeft;
    w.PanelWidth[which] = kBackWidth;
  }
  const float startLeft = out ? kBackLeft : kOutLeft[which];
  const float endLeft = out ? kOutLeft[which] : kBackLeft;
  const float startWidth = out ? kBackWidth : kOutWidth[which];
  const float endWidth = out ? kOutWidth[which] : kBackWidth;
  if (out) {
    panel->show();
    panel->raise();
  }
  for (int k = 1; k <= kSteps; ++k) {
    // The fractions carry over from step to step; the last step lands on the end values.
    w.PanelWidth[which] = k == kSteps ? endWidth : startWidth + (endWidth - startWidth) * k / kSteps;
    w.PanelLeft[which] = k == kSteps ? endLeft : startLeft + (endLeft - startLeft) * k / kSteps;
    w.PlaceSlidePanels();
    ui::GetPrompt().DoEvents();
  }
  // Back behind the cash box, the panel is out of sight.
  if (!out) panel->hide();
}

}  // namespace

void QV::SlidePaymentPanel(int Direction) { Slide(*this, 0, Direction); }

void QV::SlideCashPanel(int Direction) { Slide(*this, 1, Direction); }

void QV::Command5_Click(int Index) {
  if (Index != 0 && Index != 1) return;
  QFrame* panel = Index == 0 ? Picture3 : Picture5;
  const bool out = Index == 0 ? PaymentPanelOut() : CashPanelOut();
  if (out) {
    if (Index == 0) SlidePaymentPanel(1);
    else SlideCashPanel(1);
    return;
  }
  // One panel at a time: the other one covers the same deal fields and has buttons with the
  // same letters ("&Print", "C&lose"), so it slides back first.
  QFrame* other = Index == 0 ? Picture5 : Picture3;
  if (!other->isHidden()) {
    if (Index == 0) SlideCashPanel(1);
    else SlidePaymentPanel(1);
  }
  panel->hide();
  panel->raise();
  panel->show();
  if (Index == 0) {
    ShowPaymentBreakdown();
    SlidePaymentPanel(0);
  } else {
    FillCashDueGrid();
    SlideCashPanel(0);
  }
}

void QV::Command6_Click(int Index) {
  if (Index == 0) {
    if (PanelReportCommands[0]) PanelReportCommands[0]();
  } else if (Index == 1) {
    SlidePaymentPanel(1);
  }
}

void QV::Command7_Click(int Index) {
  if (Index == 0) {
    if (PanelReportCommands[1]) PanelReportCommands[1]();
  } else if (Index == 1) {
    SlideCashPanel(1);
  }
}

void QV::cmdDealerNetwork_Click() {
  windows_.ShowModalAndUnload<frmDealerNetwork>();
}

void QV::FillCashDueGrid() {
  Picture5->show();
  static const CashRow rows[15] = {
      {"First Payment", &PageItems::FirstPayment},
      {"Security Deposit", &PageItems::Security},
      {"Registration", &PageItems::Registration},
      {"Title Fee", &PageItems::Title},
      {"Document Fee", &PageItems::DocumentFee},
      {nullptr, &PageItems::STaxSumPmt},  // labelled by the tax method
      {"Tax on Cap Reduction", &PageItems::CapRedTax},
      {"Tax on Rebate", &PageItems::RebateTax},
      {"Luxury Tax", &PageItems::LuxuryTax},
      {"Less Trade Equity", &PageItems::TradeEquity},
      {"Acquisition Fee", &PageItems::Acquisition},
      {"Less Rebate", &PageItems::LeaseRebate},
      {"Pre-Paid Miles", &PageItems::PrePaidMileFee},
      {"Other", &PageItems::OtherFee},
      {"Tax on Fees & Taxes", &PageItems::STaxOnFeesTaxes},
  };
  grid::Sheet& g = CashSheetData;
  // The rows of the previous fill go; the list is written anew, items then totals.
  g.ClearAll();
  g.SetMaxRow(1);
  int n = 0;
  for (const CashRow& row : rows) {
    const double cash = (eng.items.*row.item).Cash;
    if (cash == 0) continue;
    ++n;
    const char* label =
        row.label ? row.label : (eng.tax.TaxMethod == 1 ? "Tax on Purchase Price" : "Tax on Sum of Pmts");
    g.SetTextRC(n, 1, label);
    g.SetNumberRC(n, 2, cash);
  }
  const std::pair<const char*, double> totals[4] = {
      {"Total Cash Start-Ups", eng.res.TotalStartUps.Cash},
      {"Cap Reduction Cash", eng.page.CapRd},
      {"Cash Adjustments", eng.items.TotalAdjust.Cash},
      {"Total Cash Required", eng.res.LCashReqd},
  };
  for (int k = 0; k < 4; ++k) {
    g.SetTextRC(n + 1 + k, 1, totals[k].first);
    g.SetNumberRC(n + 1 + k, 2, totals[k].second);
  }
  g.SetMaxRow(n + 4);
  g.SetMaxCol(2);
  // The total the customer pays stands out.
  grid::CellFont bold;
  bold.bold = true;
  g.SetFontRC(n + 4, 1, bold);
  g.SetFontRC(n + 4, 2, bold);
}

// Every figure comes from the page's own calculation: the parts of the payment CalcLease
// recorded, in the cents the lines show (they add up to the payment of the main window).
// The rent lines say how the page's lease method charges its rent.
void QV::ShowPaymentBreakdown() {
  const PageRecord& p = eng.page;
  const PaymentParts& parts = eng.res.Payment;
  const PaymentLines lines = eng.ShownPaymentLines();
  const double cap = parts.Cap;
  const char* money = "$#,###.00;; ";
  const char* factorPattern = ".000000;; ";
  auto put = [](QLabel* l, const std::string& text) { l->setText(QString::fromStdString(text)); };

  // A capitalised luxury tax repaid without rent charge is left out of the cap the method
  // works on and has a line of its own.
  const bool luxuryApart = parts.LuxuryTax != 0;
  const char* capCaption = luxuryApart ? "Cap Cost less Luxury Tax:" : "Adjusted Cap Cost:";

  put(lblDescrip[0], capCaption);
  put(lblValue[0], Format(cap, money));
  put(lblValue[1], Format(p.Residual, money));
  put(lblValue[2], Format(cap - p.Residual, money));
  put(lblValue[3], Format(p.Months, "##.00;; "));
  put(lblValue[4], Format(lines.Depreciation, money));

  put(lblDescrip[5], capCaption);
  put(lblValue[5], Format(cap, money));
  put(lblValue[6], Format(p.Residual, money));
  switch (p.LType) {
    case 1:  // rent on the cap cost alone
      put(lblDescrip[7], "Cap Cost Only:");
      put(lblValue[7], Format(cap, money));
      put(lblDescrip[8], "Times Money Factor:");
      put(lblValue[8], Format(parts.Factor, factorPattern));
      put(lblDescrip[9], "Monthly Rent Charge:");
      break;
    case 2:  // cap x factor less residual x second factor; the rent is what exceeds the depreciation
      put(lblDescrip[7], "Cap x " + Format(lines.Factor, factorPattern) + " - Res x " +
                             Format(p.Factor2, factorPattern) + ":");
      put(lblValue[7], Format(lines.MethodPayment, money));
      put(lblDescrip[8], "Less Depreciation:");
      put(lblValue[8], Format(lines.Depreciation, money));
      put(lblDescrip[9], "Monthly Rent Charge:");
      break;
    default:  // constant yield and the APR method (its factor is the one the APR gives)
      put(lblDescrip[7], "Cap Cost + Residual:");
      put(lblValue[7], Format(cap + p.Residual, money));
      put(lblDescrip[8], "Times Money Factor:");
      put(lblValue[8], Format(parts.Factor, factorPattern));
      put(lblDescrip[9], "Monthly Rent Charge:");
      break;
  }
  put(lblValue[9], Format(lines.RentCharge, money));

  put(lblValue[10], Format(lines.Depreciation, money));
  put(lblValue[11], Format(lines.RentCharge, money));
  put(lblLuxuryValue, Format(lines.LuxuryTax, money));
  lblLuxuryDescrip->setVisible(luxuryApart);
  lblLuxuryValue->setVisible(luxuryApart);
  put(lblValue[12], Format(lines.Base, money));
  if (p.LType == 3) {
    put(lblDescrip[15], "Ford Admin Fee: (" + Format(p.FordAdminFactor, ".00000;; ") + " x " + Format(cap, money) + ")");
    put(lblValue[13], Format(lines.AdminFee, money));
  } else {
    put(lblDescrip[15], "Ford Admin Fee:");
    put(lblValue[13], "N/A ");
  }
  // The tax rate as a fraction, taken in single precision; the amount it is charged on leaves
  // out a luxury tax that carries its own up-front tax.
  const float rate = eng.tax.LeaseTaxRate / 100.0f;
  const bool taxedMonthly = eng.tax.TaxMethod == 0;
  put(lblDescrip[11], "Sales Tax: (" + Format(static_cast<double>(rate), ".0000") + " x " +
                          Format(taxedMonthly ? lines.Taxed : lines.Base, money) + ")");
  put(lblValue[14], taxedMonthly ? Format(lines.Tax, money) : std::string("N/A "));
  put(lblValue[15], Format(lines.PaymentWT, money));
  // The totals are the count times the figure shown beside it, as the customer pays it; the
  // total rent is the figure of the main window's box.
  put(lblValue[16], Format(p.Months, "##.00") + " x " + Format(lines.PaymentWT, money) + " = " +
                        Format(lines.TotalPayments, money));
  put(lblValue[17], Format(p.Months, "##.00") + " x " + Format(lines.RentCharge, money) + " = " +
                        Format(lines.TotalRent, money));
}

}  // namespace qv
