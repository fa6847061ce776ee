/*
 * A non-modal, always-on-top window that edits the current page's Memo as the user types. Each
 * change in the box is converted from LF to CR LF line breaks and, if it stays within kMaxLength,
 * stored into eng.page.Memo at once, marking the worksheet modified. accepted_ keeps the last box
 * text that was allowed, so an edit that makes the text too long can be rolled back. lastStored_
 * and shownPage_ record what the box is showing: ShowMemo reloads only when the memo or the page
 * has changed, while PageChanged always reloads. Closing runs Form_Unload, which refuses to close
 * while the text is over the limit.
 */
#include "dialogs/Notes.h"

#include <algorithm>

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTextCursor>
#include <QVBoxLayout>

#include "engine/Engine.h"
#include "owner/Owner.h"
#include "owner/SharedState.h"
#include "owner/WindowSet.h"
#include "platform/ui/Prompt.h"
#include "platform/ui/Topmost.h"

namespace qv {

namespace {

// The limit is checked against the CR LF form of the text, so each line break counts as two
// characters.
constexpr const char* kTooLong = "Length of notes field cannot be longer than 256 characters";

// Memo keeps CR LF line breaks; the text box works with LF.
QString ToBox(const std::string& memo) {
  QString s = QString::fromStdString(memo);
  s.replace("\r\n", "\n");
  // The CR LF pairs are replaced first so each pair becomes a single LF. For example, "a\r\nb\rc"
  // becomes "a\nb\nc".
  s.replace('\r', '\n');
  return s;
}

}  // namespace


Notes::Notes(Engine& engine, Owner& theOwner) : QDialog(theOwner.MainWidget()), eng(engine), owner(theOwner) {
  setObjectName("Notes");
  setWindowTitle("Notes");
  // Closing deletes the window, so the destructor also runs after a normal close; unloaded_ then
  // makes it skip its work.
  setAttribute(Qt::WA_DeleteOnClose);
  setModal(false);
  auto* v = new QVBoxLayout(this);
  Text1 = new QPlainTextEdit(this);
  Text1->setObjectName("Text1");
  Text1->setTabChangesFocus(true);
  v->addWidget(Text1, 1);
  auto* row = new QHBoxLayout();
  Command2[0] = new QPushButton(" &Clear", this);
  Command2[1] = new QPushButton(" &OK", this);
  for (QPushButton* b : Command2) b->setAutoDefault(false);
  row->addStretch(1);
  row->addWidget(Command2[0]);
  row->addWidget(Command2[1]);
  row->addStretch(1);
  v->addLayout(row);
  resize(360, 240);
  for (int i = 0; i < 2; ++i) connect(Command2[i], &QPushButton::clicked, this, [this, i] { Command2_Click(i); });
  connect(Text1, &QPlainTextEdit::textChanged, this, [this] { Text1_Change(); });
  Form_Load();
}

Notes::~Notes() {
  // Unloaded without a close (the program ends): what can be kept is already in Memo.
  if (!unloaded_) {
    unloaded_ = true;
    owner.Shared().NotesOpen = 0;
  }
}

void Notes::Form_Load() {
  ui::SetStaysOnTop(*this, true);
  owner.Shared().NotesOpen = -1;
  SetBoxText(ToBox(eng.page.Memo));
  lastStored_ = eng.page.Memo;
  shownPage_ = eng.CurrentPage;
  // Opening the window alone marks the worksheet as modified.
  eng.WorksheetModified = -1;
}

std::string Notes::MemoText() const {
  QString s = Text1->toPlainText();
  s.replace("\n", "\r\n");
  return s.toStdString();
}

void Notes::SetBoxText(const QString& box) {
  // Signals are blocked so that loading text from code does not run Text1_Change and write it back
  // into Memo.
  QSignalBlocker block(Text1);
  Text1->setPlainText(box);
  accepted_ = box;
}

void Notes::Text1_Change() {
  if (refusing_) return;
  const std::string text = MemoText();
  const int length = QString::fromStdString(text).length();
  if (length > kMaxLength) {
    // An edit that makes the text longer than the page keeps is taken back whole (the
    // cursor where it was before), and the user is told.
    QString before = accepted_;
    before.replace("\n", "\r\n");
    // Only an edit that lengthens the text is refused. Shortening text that is still over the
    // limit is kept in the box but not stored into Memo.
    if (length > before.length()) {
      refusing_ = true;
      // The cursor position is clamped to the restored text's length before the old text is put
      // back.
      const int cursor = std::min(Text1->textCursor().position(), static_cast<int>(accepted_.length()));
      SetBoxText(accepted_);
      QTextCursor c = Text1->textCursor();
      c.setPosition(std::min(cursor, static_cast<int>(accepted_.length())));
      Text1->setTextCursor(c);
      ui::GetPrompt().MsgBox(kTooLong);
      refusing_ = false;
      return;
    }
    accepted_ = Text1->toPlainText();
    return;
  }
  accepted_ = Text1->toPlainText();
  if (text != eng.page.Memo) {
    eng.page.Memo = text;
    eng.WorksheetModified = -1;
  }
  lastStored_ = text;
  shownPage_ = eng.CurrentPage;
}

void Notes::ShowMemo() {
  if (eng.page.Memo == lastStored_ && eng.CurrentPage == shownPage_) return;
  SetBoxText(ToBox(eng.page.Memo));
  lastStored_ = eng.page.Memo;
  shownPage_ = eng.CurrentPage;
}

void Notes::PageChanged(const PageChange&) {
  SetBoxText(ToBox(eng.page.Memo));
  lastStored_ = eng.page.Memo;
  shownPage_ = eng.CurrentPage;
}

void Notes::Command2_Click(int Index) {
  // Clearing fires textChanged, so Memo becomes empty immediately.
  if (Index == 0) Text1->clear();
  else if (Index == 1) close();
}

void Notes::Form_Unload(int16_t& Cancel) {
  const std::string text = MemoText();
  if (QString::fromStdString(text).length() > kMaxLength) {
    ui::GetPrompt().MsgBox(kTooLong);
    // A nonzero Cancel makes closeEvent ignore the close, so the window stays open with the text
    // unsaved.
    Cancel = -1;
    return;
  }
  eng.page.Memo = text;
  owner.Shared().NotesOpen = 0;
  unloaded_ = true;
}

void Notes::closeEvent(QCloseEvent* e) {
  if (unloaded_) {
    e->accept();
    return;
  }
  int16_t Cancel = 0;
  Form_Unload(Cancel);
  if (Cancel) e->ignore();
  else e->accept();
}

void Notes::reject() { close(); }

}  // namespace qv
