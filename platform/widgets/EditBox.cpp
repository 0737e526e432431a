#include "EditBox.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMenu>
#include <QMouseEvent>
#include <algorithm>

namespace {

// True when QLineEdit would insert the key's text: printable text (or a
// formatting or private-use character, or a surrogate pair), not typed with
// Control alone (Control+Alt is AltGr on some keyboards).
bool InsertsText(const QKeyEvent& event) {
  const QString text = event.text();
  if (text.isEmpty()) return false;
  const QChar first = text.front();
  if (first.category() == QChar::Other_Format) return true;
  const Qt::KeyboardModifiers modifiers = event.modifiers() & ~Qt::KeypadModifier;
  if (modifiers == Qt::ControlModifier || modifiers == (Qt::ControlModifier | Qt::ShiftModifier))
    return false;
  if (first.isPrint() || first.category() == QChar::Other_PrivateUse) return true;
  return first.isHighSurrogate() && text.size() > 1 && text[1].isLowSurrogate();
}

// The standard context menu's Paste entry: its text is QLineEdit's own
// (translated) "&Paste", followed by the shortcut when menus show them.
QAction* FindPasteAction(const QMenu& menu) {
  const QString paste = QLineEdit::tr("&Paste");
  for (QAction* action : menu.actions()) {
    const QString text = action->text();
    if (text == paste || text.startsWith(paste + u'\t')) return action;
  }
  return nullptr;
}

}  // namespace

EditBox::EditBox(QWidget* parent) : QLineEdit(parent) {
  // Dropped text would bypass the limit; a plain edit box takes no drops.
  setAcceptDrops(false);
}

int EditBox::MaxTyped() const { return maxTyped_; }

void EditBox::SetMaxTyped(int limit) { maxTyped_ = std::max(0, limit); }

QString EditBox::Fit(const QString& input, int replaced) const {
  if (maxTyped_ == 0) return input;
  const int kept = static_cast<int>(text().size()) - replaced;
  const int room = std::max(0, maxTyped_ - kept);
  if (input.size() <= room) return input;
  QString fit = input.left(room);
  // Never leave half of a surrogate pair behind.
  if (!fit.isEmpty() && fit.back().isHighSurrogate()) fit.chop(1);
  return fit;
}

void EditBox::PasteLimited(QClipboard::Mode mode) {
  if (isReadOnly()) return;
  const QString clip = QGuiApplication::clipboard()->text(mode);
  if (clip.isEmpty() && !hasSelectedText()) return;
  insert(Fit(clip, static_cast<int>(selectedText().size())));
}

void EditBox::keyPressEvent(QKeyEvent* event) {
  if (maxTyped_ > 0 && !isReadOnly()) {
    if (event->matches(QKeySequence::Paste)) {
      PasteLimited();
      event->accept();
      return;
    }
    if (InsertsText(*event)) {
      const QString typed = event->text();
      const QString fit = Fit(typed, static_cast<int>(selectedText().size()));
      if (fit.size() != typed.size()) {
        // A full box without a selection stays as it is; otherwise the
        // selection goes, replaced by what fits.
        if (hasSelectedText() || !fit.isEmpty()) insert(fit);
        event->accept();
        return;
      }
    }
  }
  QLineEdit::keyPressEvent(event);
}

void EditBox::inputMethodEvent(QInputMethodEvent* event) {
  const QString commit = event->commitString();
  if (maxTyped_ > 0 && !isReadOnly() && !commit.isEmpty()) {
    const int replaced =
        static_cast<int>(selectedText().size()) + std::max(0, event->replacementLength());
    const QString fit = Fit(commit, replaced);
    if (fit.size() != commit.size()) {
      // QLineEdit keeps the selection when nothing is committed; input
      // replaces it, as a keystroke does.
      if (fit.isEmpty() && event->replacementLength() <= 0 && hasSelectedText()) del();
      QInputMethodEvent cut(event->preeditString(), event->attributes());
      cut.setCommitString(fit, event->replacementStart(), event->replacementLength());
      QLineEdit::inputMethodEvent(&cut);
      event->accept();
      return;
    }
  }
  QLineEdit::inputMethodEvent(event);
}

void EditBox::mouseReleaseEvent(QMouseEvent* event) {
  // Middle-click pastes the X11 selection: cut it like any paste.
  if (event->button() == Qt::MiddleButton && maxTyped_ > 0 && !isReadOnly() &&
      QGuiApplication::clipboard()->supportsSelection()) {
    deselect();
    PasteLimited(QClipboard::Selection);
    event->accept();
    return;
  }
  QLineEdit::mouseReleaseEvent(event);
}

void EditBox::contextMenuEvent(QContextMenuEvent* event) {
  QMenu* menu = createStandardContextMenu();
  if (!menu) return;
  menu->setAttribute(Qt::WA_DeleteOnClose);
  if (maxTyped_ > 0) {
    if (QAction* paste = FindPasteAction(*menu)) {
      QObject::disconnect(paste, &QAction::triggered, nullptr, nullptr);
      connect(paste, &QAction::triggered, this, [this] { PasteLimited(); });
    }
  }
  menu->popup(event->globalPos());
}
