// The trade window: allowance and payoff boxes, the trade equity and its placement.
#include "dialogs/Trade.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "engine/NumText.h"
#include "engine/PageStore.h"
#include "engine/Runtime.h"
#include "owner/FiniteEntry.h"
#include "owner/SharedState.h"
#include "owner/WindowSet.h"
#include "platform/ui/FitText.h"
#include "platform/ui/QtText.h"

namespace qv {



// Builds the controls first, because Form_Load writes the page's trade amounts into the boxes and
// the equity label.
Trade::Trade(Engine& engine, Owner& theOwner) : ui::QvDialog(theOwner.MainWidget()), eng(engine), owner(theOwner) {
  setObjectName("Trade");
  Build();
  Form_Load();
}

// Form_Unload runs here only when Finish has not already run it, so the unload happens once
// however the window goes away.
Trade::~Trade() {
  ui::ReleaseEntryBoxFilters(this);
  if (!finished_) Form_Unload();
}

bool Trade::ShowModalAndWait(Owner& owner) { return owner.Windows().ShowModalAndClearDone<Trade>(); }

void Trade::Build() {
  setWindowTitle("Trade");
  auto* top = new QVBoxLayout(this);
  auto* g = new QGridLayout;
  Label2 = new QLabel("Trade Allowance:", this);
  Label1 = new QLabel("Trade Payoff:", this);
  Label3 = new QLabel("Trade Equity:", this);
  for (int i = 0; i < 2; ++i) {
    Text1[i] = new QLineEdit(this);
    Text1[i]->setObjectName(QString("Text1_%1").arg(i));
    Text1[i]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    Text1[i]->setMinimumWidth(ui::AmountWidth(Text1[i]->font(), 14));
    // Each box's focus-in, focus-out and key events reach the handlers with that box's index.
    filters_[i] = new ui::EntryBoxFilter(
        this, [this, i] { Text1_GotFocus(i); }, [this, i] { Text1_LostFocus(i); },
        [this, i](int& k) { Text1_KeyPress(i, k); });
    Text1[i]->installEventFilter(filters_[i]);
  }
  lblTradeEquity = new QLabel(this);
  lblTradeEquity->setObjectName("lblTradeEquity");
  lblTradeEquity->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  lblTradeEquity->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  lblTradeEquity->setMinimumHeight(Text1[0]->sizeHint().height());
  g->addWidget(Label2, 0, 0);
  g->addWidget(Text1[0], 0, 1);
  g->addWidget(Label1, 1, 0);
  g->addWidget(Text1[1], 1, 1);
  g->addWidget(Label3, 2, 0);
  g->addWidget(lblTradeEquity, 2, 1);
  g->setColumnStretch(1, 1);
  top->addLayout(g);

  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  Command1 = new QPushButton("OK", this);
  // Enter in a box is handled by Text1_KeyPress, which moves the focus, so OK must not be pressed
  // by it.
  Command1->setAutoDefault(false);
  buttons->addWidget(Command1);
  top->addLayout(buttons);
  connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
}

void Trade::Form_Load() { UpdateTradeEquity(); }

// A zero amount shows as a blank box, and a negative equity shows in parentheses. The equity is
// placed before its cash and capitalized parts are summed.
void Trade::UpdateTradeEquity() {
  PageItems& it = eng.items;
  Text1[0]->setText(Q(PadRight(Format(it.TradeAllowance, "$#,###.00;; "), 10)));
  Text1[1]->setText(Q(PadRight(Format(it.TradePayoff, "$#,###.00;; "), 10)));
  eng.PlaceTypedTradeEquity();
  const StartUpItem& te = it.TradeEquity;
  lblTradeEquity->setText(Q(PadRight(Format(te.Cap + te.Cash, "$#,###.00;($#,###.00); "), 10)));
}

void Trade::Text1_GotFocus(int Index) {
  if (Index < 0 || Index > 1) return;
  Text1[Index]->selectAll();
}

void Trade::Text1_KeyPress(int Index, int& KeyAscii) {
  // Enter (13) is swallowed. It moves the focus from the allowance to the payoff, and from the
  // payoff to OK, which fires Text1_LostFocus on the box being left.
  if (KeyAscii != 13 || Index < 0 || Index > 1) return;
  KeyAscii = 0;
  if (Index == 0)
    Text1[1]->setFocus(Qt::TabFocusReason);
  else
    Command1->setFocus(Qt::TabFocusReason);
}

void Trade::Text1_LostFocus(int Index) {
  if (Index < 0 || Index > 1) return;
  double v = 0;
  if (!ReadEntryAmount(S(Text1[Index]->text()), v)) {
    // The boxes show the page's amounts again.
    UpdateTradeEquity();
    return;
  }
  // The entry check is opened before the field is written. Accept then judges the typed amount.
  FiniteEntry entry(eng);
  double& field = Index == 0 ? eng.items.TradeAllowance : eng.items.TradePayoff;
  // Taken as the worksheet keeps it, to three decimals, and the equity worked out from that.
  const double kept = KeptValue(v, StoredForm::ThreeDecimals);
  // The worksheet is marked modified only when the kept amount differs, so retyping the same
  // amount leaves it unmodified.
  if (field != kept) eng.WorksheetModified = -1;
  field = kept;
  UpdateTradeEquity();
  // A refused amount: the boxes show the page's amounts again.
  if (!entry.Accept({v})) UpdateTradeEquity();
}

void Trade::Command1_Click() {
  // The window closes only when the box being edited is taken.
  if (ui::CommitFocusedEntry(Command1)) Finish();
}

void Trade::Finish() {
  // Finish can be reached from OK and from reject, but only its first call acts.
  if (finished_) return;
  // A box still being edited when the window closes keeps what was typed.
  for (int i = 0; i < 2; ++i)
    if (Text1[i]->hasFocus()) Text1_LostFocus(i);
  // The filters are released only after any box still being edited has been taken. From then on,
  // focus changes while closing no longer reach the handlers.
  ui::ReleaseEntryBoxFilters(this);
  finished_ = true;
  Form_Unload();
  QDialog::done(QDialog::Accepted);
}

void Trade::Form_Unload() {
  eng.DialogDone = -1;
  // The page calculation owns the placement again.
  if (eng.items.TradeEquity.ManualSplit != 0) eng.WorksheetModified = -1;
  eng.items.TradeEquity.ManualSplit = 0;
}

void Trade::reject() {
  // The first Escape or close-box press closes through Finish, as OK does, keeping the typed
  // amounts.
  if (!finished_) {
    Finish();
    return;
  }
  QDialog::reject();
}

}  // namespace qv
