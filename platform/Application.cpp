#include "Application.h"

#include <QChildEvent>
#include <QFileInfo>
#include <QPointer>
#include <QProxyStyle>
#include <QStyleOption>
#include <QFont>
#include <QStyle>
#include <QStyleFactory>
#include <QWidget>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <exception>

#include "ErrorBox.h"
#include "MessageDialog.h"

QString ApplicationTitle(const QString& executablePath) {
  QString name = executablePath;
  const qsizetype slash = std::max(name.lastIndexOf(QLatin1Char('/')), name.lastIndexOf(QLatin1Char('\\')));
  name = name.mid(slash + 1);
  const qsizetype dot = name.indexOf(QLatin1Char('.'));
  if (dot >= 0) name.truncate(dot);
  if (name.size() > 1) name = name.left(1) + name.mid(1).toLower();
  return name;
}

bool DisplayAvailable(const char* programPath) {
  auto set = [](const char* name) {
    const char* value = std::getenv(name);
    return value && *value;
  };
  if (set("QT_QPA_PLATFORM") || set("DISPLAY") || set("WAYLAND_DISPLAY")) return true;
  const QString path = QString::fromLocal8Bit(programPath && *programPath ? programPath : "Ledger");
  const QByteArray name = QFileInfo(path).fileName().toLocal8Bit();
  std::fprintf(stderr, "%s: no display found; run it under xvfb-run, e.g. xvfb-run -a %s\n", name.constData(),
               path.toLocal8Bit().constData());
  return false;
}

LedgerApplication::LedgerApplication(int& argc, char** argv) : QApplication(argc, argv) {
  // Not applicationDisplayName: Qt would append it to every window caption.
  title_ = ApplicationTitle(argc > 0 && argv[0] ? QString::fromLocal8Bit(argv[0]) : applicationFilePath());
  setApplicationName(title_);
  if (QStyle* fusion = QStyleFactory::create(QStringLiteral("Fusion"))) setStyle(fusion);
  // A sans-serif face with Cyrillic glyphs at the windows' usual 11 px.
  QFont font(QStringLiteral("Liberation Sans"));
  font.setStyleHint(QFont::SansSerif);
  font.setPixelSize(11);
  setFont(font);
  InstallMessageDialogs(title_);
}

QString LedgerApplication::Title() const { return title_; }

bool LedgerApplication::notify(QObject* receiver, QEvent* event) {
  // The handlers catch their own errors; this is the last net, since an
  // exception must never unwind through the event loop.
  try {
    return QApplication::notify(receiver, event);
  } catch (...) {
    ShowErrorBox(std::current_exception());
    return false;
  }
}

namespace {

// The style of the widgets that keep their look while disabled: it draws
// them with the options of an enabled widget. Styles draw more than colours
// differently when disabled (Fusion lightens frames), so a palette alone does
// not do it.
class KeepLookStyle : public QProxyStyle {
 public:
  explicit KeepLookStyle(QStyle* base) : QProxyStyle(base) {}

  void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override {
    AsEnabled guard(option, widget);
    QProxyStyle::drawPrimitive(element, option, painter, widget);
  }
  void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                   const QWidget* widget) const override {
    AsEnabled guard(option, widget);
    QProxyStyle::drawControl(element, option, painter, widget);
  }
  void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                          const QWidget* widget) const override {
    AsEnabled guard(option, widget);
    QProxyStyle::drawComplexControl(control, option, painter, widget);
  }

 private:
  // Marks the caller's option enabled for one drawing call. The option
  // stays the caller's object, so that the style still sees its real type.
  class AsEnabled {
   public:
    AsEnabled(const QStyleOption* option, const QWidget* widget)
        : option_(widget && !widget->isEnabled() && option ? const_cast<QStyleOption*>(option) : nullptr) {
      if (!option_) return;
      state_ = option_->state;
      group_ = option_->palette.currentColorGroup();
      option_->state |= QStyle::State_Enabled;
      option_->palette.setCurrentColorGroup(QPalette::Active);
    }
    ~AsEnabled() {
      if (!option_) return;
      option_->state = state_;
      option_->palette.setCurrentColorGroup(group_);
    }
    AsEnabled(const AsEnabled&) = delete;
    AsEnabled& operator=(const AsEnabled&) = delete;

   private:
    QStyleOption* option_;
    QStyle::State state_;
    QPalette::ColorGroup group_ = QPalette::Active;
  };
};

// Gives kept widgets, and children added to them later, the kept style.
class KeepLookFilter : public QObject {
 public:
  explicit KeepLookFilter(QObject* parent) : QObject(parent) {}

  void Keep(QWidget* widget) {
    if (!style_ || style_->baseStyle()->name() != QApplication::style()->name()) {
      style_ = new KeepLookStyle(QStyleFactory::create(QApplication::style()->name()));
      style_->setParent(this);
    }
    widget->setStyle(style_);
    widget->installEventFilter(this);
    for (QWidget* child : widget->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) Keep(child);
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::ChildAdded) {
      QObject* child = static_cast<QChildEvent*>(event)->child();
      if (child->isWidgetType() && watched->isWidgetType()) Keep(static_cast<QWidget*>(child));
    }
    return false;
  }

 private:
  QPointer<KeepLookStyle> style_;
};

}  // namespace

void KeepLookWhenDisabled(QWidget* widget) {
  QPalette palette = widget->palette();
  for (int role = 0; role < QPalette::NColorRoles; ++role) {
    const auto r = static_cast<QPalette::ColorRole>(role);
    if (r == QPalette::NoRole) continue;
    palette.setBrush(QPalette::Disabled, r, palette.brush(QPalette::Active, r));
  }
  widget->setPalette(palette);
  static QPointer<KeepLookFilter> filter;
  if (!filter) filter = new KeepLookFilter(QCoreApplication::instance());
  filter->Keep(widget);
}
